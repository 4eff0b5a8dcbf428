#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/report/ReportFonts.h"
#include "platform/shell/UrlOpener.h"
#include "platform/widgets/UrlLabel.h"
#include "shell/ApplicationInfo.h"
#include "shell/TfrmAbout.h"
#include "shell/WebPages.h"

#include "support/CaseName.h"
#include "support/FakeLauncher.h"
#include "support/Ink.h"
#include "support/LiteralText.h"
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct PlaceCase
{
    const char *name;
    QRect main; // outer corner, client size
    QPoint expected;
};

class AboutPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

// Centred on a rectangle of the main window's client size at its outer corner,
// halves truncated toward zero, with no adjustment to the screen.
TEST_P(AboutPlacement, CentresOnTheMainWindowsClientSize)
{
    const PlaceCase &c = GetParam();
    QWidget main;
    main.setGeometry(c.main);
    TfrmAbout about(&main);
    about.FormShow();
    EXPECT_EQ(about.pos(), c.expected);
}

// The box is 416 by 378. In Designed, (944-416)/2 = 264 and (600-378)/2 = 111, which added to
// 100,50 gives 364,161. OddDifferences halves 545 and 223 down to 272 and 111. SmallerThanTheBox
// halves -5 to -2 on each axis, giving 8,18. PartlyOffScreen keeps -236,-189 without pulling the
// box back onto the screen.
INSTANTIATE_TEST_SUITE_P(Geometries, AboutPlacement,
    ::testing::Values(PlaceCase { "Designed", QRect(100, 50, 944, 600), QPoint(364, 161) },
        PlaceCase { "OddDifferences", QRect(0, 0, 961, 601), QPoint(272, 111) },
        PlaceCase { "SmallerThanTheBox", QRect(10, 20, 411, 373), QPoint(8, 18) },
        PlaceCase { "PartlyOffScreen", QRect(-500, -300, 944, 600), QPoint(-236, -189) }),
    CaseName());

TEST(AboutBox, EachShowingRecentresAndRefreshesTheCopyright)
{
    TAppInfo::Initialize();
    QWidget main;
    main.setGeometry(0, 0, 944, 600);
    TfrmAbout about(&main);
    about.show();
    EXPECT_EQ(about.pos(), QPoint(264, 111));
    auto *logo = about.findChild<QLabel *>("Image1");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(400, 196)) << "the logo is there when the box shows";
    about.hide();

    main.move(200, 100); // the outer corner
    about.show();
    EXPECT_EQ(about.pos(), QPoint(464, 211));
    auto *copyright = about.findChild<QLabel *>("txtCopyright");
    EXPECT_EQ(copyright->text(), TAppInfo::Copyright());
    EXPECT_EQ(copyright->width(), about.width());
    about.hide();
}

// A main window's client area lies below its menu bar.
TEST(AboutBox, LeavesTheMainWindowsMenuBarOutOfItsClientHeight)
{
    QMainWindow main;
    main.menuBar()->addMenu("Chapters");
    const int menuHeight = main.menuBar()->sizeHint().height();
    // The window is made taller by the menu's height so that the client area stays 944 by 600.
    // That gives the same 264,111 offset as the designed case, now from the corner at 40,30.
    main.setGeometry(0, 0, 944, 600 + menuHeight);
    main.move(40, 30);
    TfrmAbout about(&main);
    about.FormShow();
    EXPECT_EQ(about.pos(), QPoint(40 + 264, 30 + 111));
}

TEST(AboutBox, CloseEndsTheModalShowingWithCancelAndKeepsTheBox)
{
    TfrmAbout about;
    // The zero-delay shot fires once exec's event loop is running and clicks the close button. The
    // box ends hidden, not destroyed, and keeps its 416 by 378 size.
    QTimer::singleShot(0, &about, [&] { about.findChild<QPushButton *>("RzButton1")->click(); });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
    EXPECT_TRUE(about.isHidden());
    EXPECT_EQ(about.size(), QSize(416, 378));
}

// Whatever a text of the box holds, it is shown as written.
TEST(AboutBox, EveryTextIsShownAsWritten)
{
    QTemporaryDir folder;
    const QString hostile = LiteralText::Hostile(folder.path());
    TfrmAbout about;
    const QList<QLabel *> labels = about.findChildren<QLabel *>();
    ASSERT_GE(labels.size(), 5);
    for (QLabel *label : labels) {
        // Image1 holds the logo pixmap, so setting text on it would replace the picture.
        if (label->objectName() == QLatin1String("Image1"))
            continue; // the logo
        label->setText(hostile);
        EXPECT_TRUE(LiteralText::ShowsAsWritten(*label));
    }
}

// "Other Products" is bold Tahoma in the face the report prints bold Tahoma
// with, as heavy as the report draws it.
TEST(AboutBox, HeadingIsInTheReportsBoldTahoma)
{
    TfrmAbout about;
    auto *heading = about.findChild<QLabel *>("StaticText1");
    ASSERT_NE(heading, nullptr);
    QFont bold = DesignFont(13);
    bold.setBold(true);
    const QFont report = ReportFont(bold);
    EXPECT_EQ(QFontInfo(heading->font()).family().toStdString(),
        QFontInfo(report).family().toStdString());
    EXPECT_EQ(QFontInfo(heading->font()).pixelSize(), 13);

    const int ink = Ink::DarkPixels(heading->grab().toImage());
    const int reportInk = Ink::DarkPixels(Ink::Text(report, heading->text()));
    const int regularInk = Ink::DarkPixels(Ink::Text(DesignFont(13), heading->text()));
    // The heading must carry at least 1.3 times the ink of regular Tahoma, and be within a tenth
    // of the report's own bold rendering.
    EXPECT_GE(ink, regularInk * 13 / 10) << ink << " against regular " << regularInk;
    EXPECT_NEAR(ink, reportInk, reportInk / 10) << ink << " against the report's " << reportInk;
}

TEST(AboutBox, LinksCarryTheProductTagAndTheLinkLook)
{
    QStringList opened;
    // The handler always reports success, so each Open must leave its link visited.
    UrlOpener::SetHandler([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    TfrmAbout about;
    for (UrlLabel *link : { about.RzURLLabel2, about.RzURLLabel4, about.RzURLLabel1 }) {
        EXPECT_EQ(link->FontColor(), QColor(68, 132, 178));
        EXPECT_TRUE(link->font().underline());
        link->Open();
        EXPECT_TRUE(link->Visited());
    }
    UrlOpener::SetHandler(nullptr);
    // The order of the addresses follows the loop, which opens labels 2, 4 and then 1.
    EXPECT_EQ(opened,
        (QStringList { "http://www.penwick.example/marrowby-standard.asp?pnk",
            "http://www.penwick.example/orvelline.asp?pnk", "http://www.penwick.example?pnk" }));
    EXPECT_EQ(about.RzURLLabel1->text(), MakerWebHost);
    EXPECT_EQ(about.RzURLLabel2->toolTip(), "Goto Marrowby Standard webpage");
    EXPECT_EQ(about.RzURLLabel4->toolTip(), "Goto Orvelline webpage");
    EXPECT_EQ(about.RzURLLabel1->toolTip(), "Goto website");
}

// A link whose launcher finds no browser (status 3) shows its address once
// and keeps the colour of a link not yet visited.
TEST(AboutBox, ALinkWhoseLauncherFailsShowsItsAddressAndStaysUnvisited)
{
    QStringList messages;
    Application::setErrorSink(
        [&](const QString &, const QString &message) { messages << message; });
    UrlOpener::SetHandler(nullptr);
    const FakeLauncher launcher(3);
    // The launcher is released before the box exists, so it ends as soon as it is called. The
    // single message and the unchanged colour show the failure path.
    launcher.Release();
    TfrmAbout about;
    about.RzURLLabel2->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }));
    QTest::qWait(100); // room for a further message, which must not come
    Application::setErrorSink({});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("\n\nhttp://www.penwick.example/marrowby-standard.asp?pnk"))
        << messages[0].toStdString();
    EXPECT_FALSE(about.RzURLLabel2->Visited());
    EXPECT_EQ(about.RzURLLabel2->palette().color(QPalette::WindowText), QColor(68, 132, 178));
}

} // namespace
