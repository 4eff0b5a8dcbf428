/*
 * Prints a sample report to PDF and inspects the file with the poppler tools pdfinfo, pdftotext
 * and pdffonts. The report is loaded from an inline JSON layout with a picture, labels, a line, a
 * shape, a chart, rich text and a page number. The fixture saves the picture to a temporary folder
 * and puts its path into the layout. It feeds the three records of the "rows" pipeline from a
 * counter, so the printed amounts are known in advance. Other tests cover landscape paper, the
 * measures taken without a printer, repeated painting of a page, and failed jobs leaving no file.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportMargins.h"

#include "support/FixedSeparators.h"
#include "support/WithoutPrinters.h"
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs a poppler tool and returns its standard output.
QString runTool(const QString &program, const QStringList &arguments)
{
    // A tool that fails to start, runs over 30 seconds or exits non-zero yields its error output
    // in angle brackets instead. The checks that follow then fail and print that output.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportPdfTest : public FixedSeparators
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs before anything else here.
        FixedSeparators::SetUp();
        ASSERT_TRUE(dir.isValid());
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        picturePath = dir.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(picture.save(picturePath));
        QString layout = QString::fromLatin1(R"json({
          "name": "Sample",
          "page": { "margins": { "top": 6.35, "bottom": 6.35, "left": 6.35, "right": 6.35 } },
          "dataPipeline": "rows",
          "pipelines": [ { "name": "rows", "kind": "jit", "recordCount": 3,
                           "fields": [ { "name": "Amount", "type": "extended" } ] } ],
          "bands": [
            { "name": "header", "kind": "header", "height": 40, "elements": [
              { "name": "logo", "kind": "picture", "picture": "PICTURE", "left": 0, "top": 0,
                "width": 70.908, "height": 19.579, "maintainAspectRatio": true },
              { "name": "heading", "kind": "label", "caption": "Sample Heading",
                "font": { "family": "Tahoma", "size": 16, "bold": true },
                "left": 80, "top": 5, "width": 100, "height": 8, "alignment": "right" },
              { "name": "rule", "kind": "line", "weight": 2.25, "color": [58, 132, 189],
                "left": 0, "top": 20.902, "width": 203.2, "height": 3.44 },
              { "name": "box", "kind": "shape", "brush": [231, 231, 231], "pen": null,
                "left": 25.4, "top": 26, "width": 152.4, "height": 10 },
              { "name": "caption", "kind": "label", "caption": "Amount Column",
                "font": { "family": "Arial", "size": 9, "bold": true },
                "left": 30, "top": 28, "width": 40, "height": 4 } ] },
            { "name": "detail", "kind": "detail", "height": 6, "elements": [
              { "name": "amount", "kind": "dataText", "pipeline": "rows", "field": "Amount",
                "displayFormat": "#,0.00;(#,0.00)", "font": { "family": "Arial", "size": 9 },
                "left": 30, "top": 1, "width": 40, "height": 4, "alignment": "right" } ] },
            { "name": "footer", "kind": "footer", "height": 100, "elements": [
              { "name": "pie", "kind": "chart", "left": 55, "top": 0, "width": 92.6, "height": 52.9,
                "chart": { "points": [ { "value": 2100, "label": "Balance", "color": [79, 121, 151] },
                                       { "value": 539, "label": "Interest", "color": [179, 8, 14] } ] } },
              { "name": "notes", "kind": "richText", "left": 10, "top": 60, "width": 80, "height": 20,
                "font": { "family": "Tahoma", "size": 10 },
                "html": "<p align=center><b>Start Now</b></p><p>Rich paragraph text.</p>" },
              { "name": "page", "kind": "systemVariable", "variable": "pageNumber",
                "font": { "family": "Tahoma", "size": 8 },
                "left": 190, "top": 90, "width": 10, "height": 4, "alignment": "right" } ] }
          ] })json");
        // The layout names the picture by the placeholder PICTURE; replacing it before loading
        // points the logo element at the file just saved.
        layout.replace(QStringLiteral("PICTURE"), picturePath);
        ReportLayout::LoadFromData(report, layout.toUtf8(), QStringLiteral("sample.json"));
        // Each field request returns the next multiple of 1234.5, so the three records read
        // 1234.5, 2469 and 3703.5. Under "#,0.00;(#,0.00)" these print as 1,234.50, 2,469.00 and
        // 3,703.50, provided there is one request per record.
        report.JITPipelineNamed(QStringLiteral("rows"))->OnGetFieldValue
            = [this](const QString &, QVariant &value) { value = 1234.5 * ++calls; };
    }

    QTemporaryDir dir;
    QString picturePath;
    Report report;
    // Counts field requests. It restarts at 0 in every test because each test builds a new
    // fixture.
    int calls = 0;
};

TEST_F(ReportPdfTest, WritesALetterPdfWithTextAndEmbeddedFonts)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    report.PrintToFile(pdf);

    const QString info = runTool(QStringLiteral("pdfinfo"), { pdf });
    // The trailing newline stops a page count such as 10 from matching. The 612 x 792 points are
    // 8.5 x 11 inches at 72 points an inch.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();

    const QString text = runTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    for (const char *expected : { "Sample Heading", "Amount Column", "1,234.50", "2,469.00",
             "3,703.50", "Start Now", "Rich paragraph text." })
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();

    const QString fonts = runTool(QStringLiteral("pdffonts"), { pdf });
    // The first two lines of pdffonts output are its column header and the rule under it.
    for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // name type encoding emb sub uni object ID: the third-to-last-but-two is emb.
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // Counting from the end keeps the index right when a font's type contains a space. The
        // object ID takes two columns, so emb is the fifth column from the last.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
    EXPECT_TRUE(fonts.contains(QStringLiteral("Tahoma"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    // Bold Tahoma (a label and a rich text's heading) is the emboldened
    // regular face, not Wine's light bold one.
    EXPECT_TRUE(fonts.contains(QStringLiteral("Tahoma-Bold"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("WineTahomaBold"))) << fonts.toStdString();
}

TEST_F(ReportPdfTest, LandscapeGivesALandscapeLetterSheet)
{
    report.PrinterSetup.PageOrientation = ReportPageSetup::Landscape;
    const QString pdf = dir.filePath(QStringLiteral("landscape.pdf"));
    report.PrintToFile(pdf);
    const QString info = runTool(QStringLiteral("pdfinfo"), { pdf });
    // In landscape the same Letter sheet reads with width and height swapped.
    EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts"))) << info.toStdString();
}

TEST(ReportPrinterMeasures, WithoutAPrinterThePdfDeviceMeasuresALetterSheet)
{
    RUN_WITHOUT_PRINTERS();
    // With no printer available, the measures come from the PDF device for a default page set-up.
    const PrinterMeasures m = CurrentPrinterMeasures(ReportPageSetup());
    ASSERT_GT(m.dx, 0);
    ASSERT_GT(m.dy, 0);
    // The printable area and its offsets lie within the 8.5 x 11 inch sheet.
    EXPECT_GE(m.ox, 0);
    EXPECT_GE(m.oy, 0);
    // Sheet width in dots, less the left offset and the printable width, is the right-hand strip.
    // It must match the left offset within 2 dots, so the printable area is centred across; the
    // next check does the same down the 11 inches.
    EXPECT_NEAR(double(m.dx * 8.5L - m.ox - m.w), double(m.ox), 2);
    EXPECT_NEAR(double(m.dy * 11 - m.oy - m.h), double(m.oy), 2);
}

TEST_F(ReportPdfTest, PaintsTheSamePageEveryTime)
{
    // Generate lays out the single page once, and render then paints that same page twice with no
    // new job in between.
    report.Generate();
    ASSERT_EQ(report.PageCount(), 1);
    auto render = [this] {
        // 816 x 1056 pixels is the Letter sheet at 96 dpi.
        QImage image(816, 1056, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        report.PaintPage(0, painter);
        return image;
    };
    // Equal images mean a second paint of the generated page draws exactly the same pixels. For
    // the probe that follows: 1056, less the 24-pixel bottom margin (6.35 mm) and the 378-pixel
    // footer (100 mm), puts the footer's top at 654. Going 60 pixels further down gives y 714,
    // inside the pie, which spans about 200 pixels (52.9 mm) of the footer.
    const QImage first = render();
    EXPECT_EQ(first, render());
    // Something was painted where the pie stands (footer at the page's foot).
    EXPECT_NE(first.pixelColor(first.width() / 2, 1056 - 24 - 378 + 60), QColor(Qt::white));
}

TEST_F(ReportPdfTest, AFailedJobLeavesNoFile)
{
    const QString pdf = dir.filePath(QStringLiteral("failed.pdf"));
    // Throwing from the footer's OnBeforePrint stops the job partway through. PrintToFile must
    // pass on the EReportError and leave no partial file.
    report.Band(QStringLiteral("footer"))->OnBeforePrint
        = [] { throw EReportError(QStringLiteral("no")); };
    EXPECT_THROW(report.PrintToFile(pdf), EReportError);
    EXPECT_FALSE(QFile::exists(pdf));

    // The handler is cleared first, so the second job can fail only because of the missing folder.
    report.Band(QStringLiteral("footer"))->OnBeforePrint = nullptr;
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    EXPECT_THROW(report.PrintToFile(unwritable), EReportError);
    EXPECT_FALSE(QFile::exists(unwritable));
}

} // namespace
