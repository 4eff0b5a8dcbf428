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

#include <QDeadlineTimer>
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
    // Lets the event loop run until the chosen chapter plays or its failure
    // is reported: true when it plays.
    bool playing()
    {
        const auto plays = [&] {
            return frame() && frame()->VLDSVideoPlayer1->Enabled()
                && frame()->btnMagic->text() == QLatin1String("Pause");
        };
        if (!QTest::qWaitFor([&] { return plays() || !errors.isEmpty(); }, 10000))
            ADD_FAILURE() << "the chapter neither plays nor fails";
        return plays();
    }
    // Chapter 5 holds a video track without pictures and 30 s of sound.
    void chapter5WithoutPictures()
    {
        const QString pictureless
            = TestVideos::MakePictureless(s_clips->path(), QStringLiteral("pictureless.mkv"));
        ASSERT_FALSE(pictureless.isEmpty());
        ChangeContent(TAppInfo::CommonDataPath(),
            "UPDATE Chapters SET RawData = ? WHERE Chapter = 5",
            TestVideos::Head(pictureless, 1 << 30));
    }
    // Chapter 5 chosen, runs the event loop one pass at a time until its file
    // is fetched and given to the player: a click made then lands while the
    // player opens the file, before it can answer.
    void untilChapter5Opens()
    {
        QDeadlineTimer deadline(10000);
        while (pane() != "Chapter 5:  Clip 5" && errors.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_EQ(pane(), "Chapter 5:  Clip 5");
    }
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
    EXPECT_TRUE(playing());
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
    EXPECT_TRUE(playing());
    EXPECT_EQ(page(), "tabChapters");
    EXPECT_EQ(pane(), "Chapter 8:  Clip 8");
    EXPECT_EQ(frame()->Chapter(), 8);
}

TEST_F(MainWindowChapters, ClosingWhileAChapterPlaysLeavesNoChapterFile)
{
    window->actChapter[0]->trigger();
    ASSERT_TRUE(playing());
    ASSERT_EQ(chapterFiles().size(), 1);
    TfmeChapters *played = frame();
    window->close();
    EXPECT_TRUE(chapterFiles().isEmpty());
    played->RzLabel1->setText(QStringLiteral("closed"));
    QTest::qWait(200);
    EXPECT_EQ(played->RzLabel1->text(), "closed") << "no progress after the close";
    EXPECT_EQ(played->btnMagic->text(), "Pause") << "no stop handler after the close";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// While a chapter without pictures starts, the window takes clicks, at once
// after the choice or while the player opens the chapter's file, and each
// ends in a sound state with nothing said of the chapter that was starting:
// another chapter plays, the calculator shows, the stop button stops.
TEST_F(MainWindowChapters, WhatIsClickedDuringAStartIsDoneAndNothingIsSaidOfTheStart)
{
    ASSERT_NO_FATAL_FAILURE(chapter5WithoutPictures());

    enum class Click { OtherChapter, Calculator, StopButton };
    const struct
    {
        const char *name;
        bool opening;
        Click click;
    } cases[] = {
        { "another chapter at once", false, Click::OtherChapter },
        { "another chapter while the file opens", true, Click::OtherChapter },
        { "the calculator at once", false, Click::Calculator },
        { "the calculator while the file opens", true, Click::Calculator },
        { "the stop button at once", false, Click::StopButton },
        { "the stop button while the file opens", true, Click::StopButton },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // The pane then tells when chapter 5 is fetched.
        window->sbarChapterTitle->clear();
        QTest::mouseClick(window->btnChapter[4], Qt::LeftButton);
        if (c.opening) {
            ASSERT_NO_FATAL_FAILURE(untilChapter5Opens());
        }
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        switch (c.click) {
        case Click::OtherChapter:
            QTest::mouseClick(window->btnChapter[0], Qt::LeftButton);
            EXPECT_TRUE(playing()) << errors.join('\n').toStdString();
            break;
        case Click::Calculator:
            window->actMinPmtCalc->trigger();
            break;
        case Click::StopButton:
            QTest::mouseClick(frame()->btnStop, Qt::LeftButton);
            break;
        }
        // Long enough for the refusal of the chapter without pictures.
        QTest::qWait(2500);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const bool other = c.click == Click::OtherChapter;
        EXPECT_EQ(frame()->VLDSVideoPlayer1->Enabled(), other);
        EXPECT_EQ(frame()->btnMagic->text(), other ? "Pause" : "Play");
        EXPECT_EQ(frame()->VLImageDisplay1->HasPicture(), other);
        switch (c.click) {
        case Click::OtherChapter:
            EXPECT_EQ(frame()->Chapter(), 1);
            EXPECT_EQ(pane(), "Chapter 1:  Clip 1");
            EXPECT_EQ(chapterFiles().size(), 1);
            break;
        case Click::Calculator:
            EXPECT_EQ(page(), "tabCalculators");
            EXPECT_EQ(pane(), "Minimum Payment Calculator");
            break;
        case Click::StopButton:
            // Stopped before it was fetched, the chapter is not shown.
            EXPECT_EQ(page(), "tabChapters");
            EXPECT_EQ(pane(), c.opening ? "Chapter 5:  Clip 5" : "");
            break;
        }
    }
}

// Closing the window while a chapter starts ends the start: no handler of
// the player runs afterwards, nothing is said and no chapter file stays.
TEST_F(MainWindowChapters, ClosingDuringAStartEndsItQuietly)
{
    ASSERT_NO_FATAL_FAILURE(chapter5WithoutPictures());
    QTest::mouseClick(window->btnChapter[4], Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(untilChapter5Opens());
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    TfmeChapters *starting = frame();
    window->close();
    EXPECT_TRUE(chapterFiles().isEmpty());
    starting->RzLabel1->setText(QStringLiteral("closed"));
    QTest::qWait(2500);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(starting->RzLabel1->text(), "closed") << "a handler ran after the close";
    EXPECT_EQ(starting->btnMagic->text(), "Play");
    EXPECT_FALSE(starting->VLDSVideoPlayer1->Enabled());
    EXPECT_TRUE(chapterFiles().isEmpty());
}

// A chapter's title comes from the content database: markup in it is shown
// as written.
TEST_F(MainWindowChapters, ATitleIsShownAsWrittenInTheStatusPane)
{
    const QString title = LiteralText::Hostile(s_clips->path());
    ChangeContent(
        TAppInfo::CommonDataPath(), "UPDATE Chapters SET Title = ? WHERE Chapter = 4", title);
    window->actChapter[3]->trigger();
    EXPECT_TRUE(playing());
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
    EXPECT_TRUE(playing());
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
