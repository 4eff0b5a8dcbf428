/*
 * Tests the link label: a click passes its address to UrlOpener, and the label takes the visited
 * colour only when the open succeeds. A failed open gives one application-level message that ends
 * in a blank line and the address. The fixture installs a recording handler that answers with the
 * succeed flag, and TearDown removes it and the error sink so later tests get the default
 * behaviour. One test clears the handler so clicks reach the launcher that FakeLauncher controls,
 * whose outcome arrives only after Release.
 */
#include "platform/app/Application.h"
#include "platform/shell/UrlOpener.h"
#include "platform/widgets/UrlLabel.h"

#include "support/FakeLauncher.h"
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A URL label whose clicks go to a recording opener that succeeds or fails
// as the test says.
class UrlLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler reads succeed each time it is called, so a test can flip the outcome between
        // clicks.
        UrlOpener::SetHandler([this](const QUrl &url) {
            opened.append(url.toString());
            return succeed;
        });
        Application::setErrorSink(
            [this](const QString &, const QString &message) { shown.append(message); });
        label.setText("Caption");
        // The font colour set here is the unvisited colour that the tests compare textColor
        // against.
        label.SetFontColor(QColor(68, 132, 178));
        label.adjustSize();
        label.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    }
    void TearDown() override
    {
        UrlOpener::SetHandler(nullptr);
        Application::setErrorSink({});
    }

    // Press and release both land at the label's centre, so this counts as a complete click inside
    // it.
    void click() { QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center()); }
    // The label shows its current colour through the palette's WindowText role, so this reads what
    // is actually drawn.
    QColor textColor() const { return label.palette().color(QPalette::WindowText); }

    UrlLabel label;
    QStringList opened;
    QStringList shown; // messages of the application-level handler
    bool succeed = true;
};

TEST_F(UrlLabelTest, TurnsToTheVisitedColourOnlyAfterASuccessfulOpen)
{
    label.SetURL("http://www.penwick.example?pnk");
    succeed = false;
    click();
    EXPECT_EQ(opened, QStringList { "http://www.penwick.example?pnk" });
    EXPECT_FALSE(label.Visited());
    EXPECT_EQ(textColor(), QColor(68, 132, 178));
    ASSERT_EQ(shown.size(), 1) << "one message for the failed open";
    EXPECT_TRUE(shown[0].endsWith("\n\nhttp://www.penwick.example?pnk")) << shown[0].toStdString();

    succeed = true;
    click();
    EXPECT_TRUE(label.Visited());
    EXPECT_EQ(textColor(), label.VisitedColor());

    // Visited stays, even after a later failure.
    succeed = false;
    // Once visited, a later failed open does not reset the flag.
    click();
    EXPECT_TRUE(label.Visited());
}

// With the desktop's own launcher: the label turns visited only once the
// launcher has opened the address, and a launcher that fails gives one
// message per click and leaves the label as it was.
TEST_F(UrlLabelTest, TurnsVisitedOnlyWhenTheLauncherSucceeds)
{
    // With no handler the click goes to the launcher, and FakeLauncher sets its exit status and
    // holds it back until Release.
    UrlOpener::SetHandler(nullptr);
    label.SetURL("http://www.penwick.example?pnk");
    {
        SCOPED_TRACE("no browser it can use (status 3)");
        const FakeLauncher launcher(3);
        click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.Calls().size() == 1; }));
        EXPECT_TRUE(shown.isEmpty()) << "the click returned before the launcher ended";
        launcher.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }));
        click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }));
        QTest::qWait(100); // room for a further message, which must not come
        EXPECT_EQ(shown.size(), 2) << "one message per click";
        EXPECT_TRUE(shown[1].endsWith("\n\nhttp://www.penwick.example?pnk"))
            << shown[1].toStdString();
        EXPECT_FALSE(label.Visited());
        EXPECT_EQ(textColor(), QColor(68, 132, 178));
    }
    {
        SCOPED_TRACE("opened");
        const FakeLauncher launcher(0);
        click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.Calls().size() == 1; }));
        EXPECT_FALSE(label.Visited()) << "not before the launcher has succeeded";
        launcher.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return label.Visited(); }));
        EXPECT_EQ(textColor(), label.VisitedColor());
        // The two messages from the failing block are still present, and the successful open adds
        // none.
        EXPECT_EQ(shown.size(), 2);
    }
}

TEST_F(UrlLabelTest, ABlankAddressOpensTheCaption)
{
    // An address made only of spaces counts as blank, so the label opens its caption text instead.
    label.SetURL("   ");
    click();
    EXPECT_EQ(opened, QStringList { "Caption" });
}

TEST_F(UrlLabelTest, KeepsItsUnderlineWhenTheFontIsReplaced)
{
    QFont plain("Tahoma");
    plain.setPixelSize(12);
    label.setFont(plain);
    // The underline survives setFont replacing the whole font with a plain one.
    EXPECT_TRUE(label.font().underline());
}

TEST_F(UrlLabelTest, APressThatLeavesTheLabelOpensNothing)
{
    QTest::mousePress(&label, Qt::LeftButton, {}, label.rect().center());
    // Because the release lands outside the label, the click is cancelled.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
