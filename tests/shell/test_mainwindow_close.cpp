#include "test_mainwindow_support.h"

#include <QDir>
#include <QTest>

namespace {

using MainWindowClose = MainWindowTest;

// Where each section line stands in the file, in file order.
QList<QByteArray> sectionLines(const QByteArray &text)
{
    QList<QByteArray> sections;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('['))
            sections << line.trimmed();
    }
    return sections;
}

TEST_F(MainWindowClose, AFirstRunWritesTheFourSectionsInOrderThirtyTimes)
{
    useFakeChapters();
    create();
    window->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(writes(), 0);

    window->mnuClose->trigger();

    EXPECT_EQ(writes(), 30);
    EXPECT_EQ(sectionLines(settingsText()),
        (QList<QByteArray> {
            "[MainForm]", "[102070]", "[MinimumPaymentCalculator]", "[MainFormFlags]" }));
    EXPECT_TRUE(settingsText().contains("[102070]\r\nHeight=800\r\nWidth=914\r\nLeft=10\r\n"
                                        "Top=10\r\n\r\n"));
    EXPECT_TRUE(settingsText().contains(
        "[MainFormFlags]\r\nmnuToolbar.Checked=True\r\ntbarMain.Visible=True\r\n"
        "mnuSidePanel.Checked=True\r\npnlSidePanel.Visible=True\r\ngrpChapters.Opened=True\r\n"
        "mnuLoopChapter.Checked=True\r\ngrpResources.Opened=True\r\npnlSidePanel.Width=274\r\n"));
    EXPECT_EQ(framesMade, 0) << "a frame never needed is not made for the close";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowClose, TheChapterFrameClosesDownAfterTheLastWrite)
{
    useFakeChapters();
    create();
    window->ShowMainWindow();
    window->actChapter[0]->trigger();
    window->close();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "closedown @tabChapters");
    EXPECT_EQ(writes(), 30);
}

TEST_F(MainWindowClose, TheBudgetGeometryIsWrittenBackCrossed)
{
    writeSettings("[102070]\r\nHeight=700\r\nWidth=0x392\r\nLeft=40\r\nTop=120\r\n\r\n");
    create();
    EXPECT_EQ(window->F102070Width, 914);
    EXPECT_EQ(window->F102070Top, 40);
    EXPECT_EQ(window->F102070Left, 120);
    window->close();
    EXPECT_TRUE(settingsText().contains("Height=700\r\nWidth=914\r\nLeft=40\r\nTop=120\r\n"));
}

TEST_F(MainWindowClose, AnUnwritableSettingsFileIsReportedOnceAndTheCloseGoesOn)
{
    useFakeChapters();
    create();
    window->ShowMainWindow();
    window->actChapter[0]->trigger();
    ASSERT_EQ(writes(), 0);
    // A folder where the file goes: every write of the close fails.
    ASSERT_TRUE(QDir().mkdir(iniPath()));

    window->close();

    EXPECT_EQ(errors.size(), 1) << errors.join(QStringLiteral(" | ")).toStdString();
    // Every step still ran: each got as far as its first write, which the
    // in-memory copy holds, and the chapter frame closed down.
    for (const auto &[section, key] :
        { std::pair { "MainForm", "Maximized" }, std::pair { "102070", "Height" },
            std::pair { "MinimumPaymentCalculator", "edtBalance.Value" },
            std::pair { "MainFormFlags", "mnuToolbar.Checked" } }) {
        EXPECT_TRUE(dataModule->RzRegIniFile1.ValueExists(
            QString::fromLatin1(section), QString::fromLatin1(key)))
            << section;
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "closedown @tabChapters");
    EXPECT_FALSE(window->isVisible());
}

using MainWindowStart = MainWindowTest;

TEST_F(MainWindowStart, AnUnreadableSettingsFileSkipsTheCreateStepAndIsReadAgainLater)
{
    // A folder where the file goes: it exists but cannot be read.
    ASSERT_TRUE(QDir().mkdir(iniPath()));
    create();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window->FResourceFrame, nullptr) << "the create handler is skipped";
    EXPECT_EQ(window->F102070Width, 914);

    // The next use of the settings reads the file again.
    ASSERT_TRUE(QDir().rmdir(iniPath()));
    writeSettings("[MainForm]\r\nLeft=100\r\nTop=80\r\nRight=1100\r\nBottom=780\r\n\r\n");
    window->ShowMainWindow();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(window->isVisible());
    // The stored corner was read, so the program placed the window itself
    // (here fitted into the small test screen) instead of the window manager.
    EXPECT_TRUE(window->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(dataModule->RzRegIniFile1.ReadInteger(
                  QStringLiteral("MainForm"), QStringLiteral("Left"), -1),
        100);
}

} // namespace
