#include "platform/app/DesignFont.h"
#include "platform/report/ReportFonts.h"

#include "support/CaseName.h"
#include "support/Ink.h"
#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Minimum Payment Calculator");
constexpr int kTitlePixels = 17;

// A label as it shows on screen, sized to its text.
QImage shown(QLabel &label)
{
    label.adjustSize();
    return label.grab().toImage();
}

// A bold Tahoma asked for one way, drawn. `regular` is the design font at
// the title's size.
struct BoldCase
{
    const char *name;
    std::function<QImage(const QFont &regular)> draw;
};

class BoldTahoma : public ::testing::TestWithParam<BoldCase>
{
};

// Wine's own bold face is light with wide advances: text set in it leaves
// about the ink of the regular face. Every bold Tahoma, on screen and on
// paper, is the regular face emboldened instead, as heavy as the report's.
TEST_P(BoldTahoma, IsAsHeavyAsTheReportsBoldAndClearlyHeavierThanRegular)
{
    const QFont regular = DesignFont(kTitlePixels);
    QFont bold = regular;
    bold.setBold(true);
    const int reportInk = Ink::DarkPixels(Ink::Text(ReportFont(bold), kTitle));
    const int regularInk = Ink::DarkPixels(Ink::Text(regular, kTitle));
    ASSERT_GT(regularInk, 0);
    ASSERT_GE(reportInk, regularInk * 13 / 10) << "the report's bold is emboldened";

    const int ink = Ink::DarkPixels(GetParam().draw(regular));
    EXPECT_GE(ink, regularInk * 13 / 10) << ink << " against regular " << regularInk;
    EXPECT_NEAR(ink, reportInk, reportInk / 10) << ink << " against the report's " << reportInk;
}

INSTANTIATE_TEST_SUITE_P(Requests, BoldTahoma,
    ::testing::Values(BoldCase { "DesignFont",
                          [](const QFont &) {
                              QLabel label(kTitle);
                              label.setFont(DesignFont(kTitlePixels, true));
                              return shown(label);
                          } },
        BoldCase { "BoldWidgetFont",
            [](const QFont &regular) {
                QLabel label(kTitle);
                QFont font = regular;
                font.setBold(true);
                label.setFont(font);
                return shown(label);
            } },
        BoldCase { "RichText",
            [](const QFont &regular) {
                QLabel label(QStringLiteral("<b>%1</b>").arg(kTitle));
                label.setTextFormat(Qt::RichText);
                label.setFont(regular);
                return shown(label);
            } },
        BoldCase { "StyleSheet",
            [](const QFont &regular) {
                QLabel label(kTitle);
                label.setFont(regular);
                label.setStyleSheet(QStringLiteral("font-weight: bold"));
                return shown(label);
            } },
        BoldCase { "ReportDemiBold",
            [](const QFont &regular) {
                QFont font = regular;
                font.setWeight(QFont::DemiBold);
                return Ink::Text(ReportFont(font), kTitle);
            } },
        BoldCase { "ReportRichTextWeight600",
            [](const QFont &regular) {
                // The weight Qt Designer's rich-text editor long wrote for bold.
                QTextDocument document;
                document.setDefaultFont(regular);
                document.setHtml(
                    QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(kTitle));
                UseReportFonts(document);
                QImage image(document.size().toSize(), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                document.drawContents(&painter);
                return image;
            } }),
    CaseName());

} // namespace
