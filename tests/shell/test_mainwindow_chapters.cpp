// The main window with the chapter player on an installation of short clips:
// choosing a chapter plays it, leaving the page stops it, closing the window
// closes the player down.
#include "chapters/TfmeChapters.h"
#include "platform/app/DesignFont.h"
#include "platform/db/ContentBuilder.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "platform/test_db_support.h"
#include "platform/widgets/TrackBar.h"
#include "support/LiteralText.h"
#include "support/TestVideos.h"
#include "test_mainwindow_support.h"

#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

class MainWindowChapters : public MainWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("PENWICK_AUDIO_OUTPUT", "null");
        s_clips = std::make_unique<QTemporaryDir>();
        s_clip = TestVideos::Make(
            s_clips->path(), QStringLiteral("clip.mp4"), { 3.0, 160, 120, 25, false });
    }

    static void TearDownTestSuite() { s_clips.reset(); }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_FALSE(s_clip.isEmpty());
        QDir(TAppInfo::CommonDataPath()).removeRecursively();
        QList<ContentBuilder::Chapter> chapters;
        for (int i = 1; i <= 8; ++i)
            chapters.append({ s_clip, QStringLiteral("Clip %1").arg(i) });
        ContentBuilder().Build(TAppInfo::CommonDataPath(), chapters);
        create();
        window->ShowMainWindow();
    }

    TfmeChapters *frame() const { return dynamic_cast<TfmeChapters *>(window->FChaptersFrame); }
    QStringList chapterFiles() const
    {
        return QDir(TAppInfo::TempPath())
            .entryList({ QStringLiteral("*.pnk") }, QDir::AllEntries | QDir::Hidden);
    }

    static inline std::unique_ptr<QTemporaryDir> s_clips;
    static inline QString s_clip;
};

TEST_F(MainWindowChapters, AChapterPlaysAndTheCalculatorStopsIt)
{
    window->actChapter[2]->trigger();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(page(), "tabChapters");
    EXPECT_EQ(pane(), "Chapter 3:  Clip 3");
    EXPECT_EQ(frame()->btnMagic->text(), "Pause");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame()->VLImageDisplay1->HasPicture(); }, 5000));

    window->actMinPmtCalc->trigger();
    EXPECT_EQ(page(), "tabCalculators");
    EXPECT_EQ(pane(), "Minimum Payment Calculator");
    EXPECT_EQ(frame()->btnMagic->text(), "Play");
    EXPECT_FALSE(frame()->VLDSVideoPlayer1->Enabled());
    EXPECT_FALSE(frame()->VLImageDisplay1->HasPicture());
    EXPECT_FALSE(frame()->TrackBar1->isEnabled());
    EXPECT_EQ(chapterFiles().size(), 1);
}

TEST_F(MainWindowChapters, ContinuousPlayReachesThePlayerAndChaptersFollow)
{
    const bool before = window->mnuLoopChapter->isChecked();
    window->mnuLoopChapter->trigger();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(page(), "tabSplashScreen") << "the frame is made on its hidden page";
    EXPECT_EQ(frame()->VLDSVideoPlayer1->Loop(), !before);
    window->mnuLoopChapter->trigger();
    EXPECT_EQ(frame()->VLDSVideoPlayer1->Loop(), before);

    // The pop-up's items are the window's chapter actions.
    frame()->mnuPopup->actions().at(7)->trigger();
    EXPECT_EQ(page(), "tabChapters");
    EXPECT_EQ(pane(), "Chapter 8:  Clip 8");
    EXPECT_EQ(frame()->Chapter(), 8);
}

TEST_F(MainWindowChapters, ClosingWhileAChapterPlaysLeavesNoChapterFile)
{
    window->actChapter[0]->trigger();
    ASSERT_EQ(chapterFiles().size(), 1);
    TfmeChapters *playing = frame();
    window->close();
    EXPECT_TRUE(chapterFiles().isEmpty());
    playing->RzLabel1->setText(QStringLiteral("closed"));
    QTest::qWait(200);
    EXPECT_EQ(playing->RzLabel1->text(), "closed") << "no progress after the close";
    EXPECT_EQ(playing->btnMagic->text(), "Pause") << "no stop handler after the close";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A chapter's title comes from the content database: markup in it is shown
// as written.
TEST_F(MainWindowChapters, ATitleIsShownAsWrittenInTheStatusPane)
{
    const QString title = LiteralText::Hostile(s_clips->path());
    ChangeContent(
        TAppInfo::CommonDataPath(), "UPDATE Chapters SET Title = ? WHERE Chapter = 4", title);
    window->actChapter[3]->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(pane(), QStringLiteral("Chapter 4:  ") + title);
    EXPECT_TRUE(LiteralText::ShowsAsWritten(*window->sbarChapterTitle));
}

// Every widget of the window and of the chapter player draws in the design
// font, also one that a parent's font does not reach: Tahoma, and bold text
// (the calculator's title) in the emboldened Tahoma.
TEST_F(MainWindowChapters, EveryWidgetDrawsInTheDesignFont)
{
    window->actChapter[0]->trigger();
    ASSERT_NE(frame(), nullptr);
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const QFont font = widget->font();
        const bool emboldened = font.family() == EmboldenedTahomaFamily();
        EXPECT_EQ(QFontInfo(font).family(),
            emboldened ? EmboldenedTahomaFamily() : QStringLiteral("Tahoma"))
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        EXPECT_FALSE(font.bold()) << "bold Tahoma is the emboldened face at normal weight: "
                                  << widget->metaObject()->className() << " "
                                  << widget->objectName().toStdString();
    }
}

} // namespace
