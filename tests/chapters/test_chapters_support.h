#pragma once

// The chapter frame on a real installation with short clips made by ffmpeg,
// playing through the video layer with no sound output.
#include "chapters/ChapterMath.h"
#include "chapters/TfmeChapters.h"
#include "platform/app/Application.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "platform/test_db_support.h"
#include "platform/widgets/TrackBar.h"
#include "support/TestVideos.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <memory>

// Chapter 1 is long enough to seek in; 3 and 8 end soon (continuous play);
// 5 is no video at all.
constexpr double LongSeconds = 4.0;
constexpr double ShortSeconds = 0.6;

class ChaptersFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("PENWICK_AUDIO_OUTPUT", "null");
        s_clips = std::make_unique<QTemporaryDir>();
        s_long = TestVideos::Make(
            s_clips->path(), QStringLiteral("long.mp4"), { LongSeconds, 160, 120, 25, false });
        s_short = TestVideos::Make(
            s_clips->path(), QStringLiteral("short.mp4"), { ShortSeconds, 160, 120, 25, false });
    }

    static void TearDownTestSuite() { s_clips.reset(); }

    ChaptersFrame()
        : c((makeInstallation(), install))
    {
        c.engine.SetActive(true);
    }

    void makeInstallation()
    {
        ASSERT_FALSE(s_long.isEmpty());
        ASSERT_FALSE(s_short.isEmpty());
        for (int i = 0; i < 8; ++i) {
            const QString target = install.chapters[i].FileName;
            QFile::remove(target);
            if (i == 4)
                TestVideos::Write(QFileInfo(target).path(), QFileInfo(target).fileName(),
                    TestVideos::Garbage(50000));
            else
                ASSERT_TRUE(QFile::copy(i == 0 ? s_long : s_short, target));
        }
        install.Build();
    }

    void SetUp() override
    {
        Application::setErrorSink(
            [this](const QString &, const QString &message) { errors << message; });
        loop.setCheckable(true);
        for (int i = 0; i < 8; ++i) {
            actions[i] = std::make_unique<QAction>(QStringLiteral("%1.  Chapter").arg(i + 1));
            host.chapters[i] = actions[i].get();
        }
        frame = std::make_unique<TfmeChapters>(host);
        frame->resize(796, 592);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->Init();
        player = frame->VLDSVideoPlayer1;
        // Every stop handled is noted with whether the player ran then: one
        // that finds a running player acts on a chapter started after it.
        auto stop = player->OnStop;
        player->OnStop = [this, stop](QObject *sender) {
            stopsWhileRunning += player->Enabled() ? 1 : 0;
            ++stops;
            stop(sender);
        };
    }

    void TearDown() override
    {
        frame.reset();
        Application::setErrorSink(nullptr);
    }

    // Lets the event loop run until `done` holds, for at most `ms`.
    template <typename Done> bool waitFor(Done done, int ms = 10000)
    {
        return QTest::qWaitFor(done, ms);
    }

    // Chooses `chapter` on `on` (the fixture's frame unless given) and lets
    // the event loop run until it plays or its failure is reported: true
    // when it plays.
    bool play(int chapter, TfmeChapters *on = nullptr)
    {
        TfmeChapters &chosen = on ? *on : *frame;
        VideoPlayer &its = *chosen.VLDSVideoPlayer1;
        const QString before = its.FileName();
        const qsizetype failures = errors.size();
        Application::guard([&] { chosen.PlayChapter(chapter); });
        const auto plays = [&] {
            return its.FileName() != before && its.Enabled()
                && chosen.btnMagic->text() == QLatin1String("Pause");
        };
        if (!waitFor([&] { return plays() || errors.size() > failures; }))
            ADD_FAILURE() << "chapter " << chapter << " neither plays nor fails";
        return plays();
    }

    // Lets the event loop run until a failure is reported: true when one is.
    bool refused(qsizetype failuresBefore = 0)
    {
        return waitFor([&] { return errors.size() > failuresBefore; });
    }

    QString caption() const { return frame->btnMagic->text(); }
    QStringList chapterFiles() const
    {
        return QDir(install.TempPath()).entryList({ QStringLiteral("*.pnk") }, QDir::Files);
    }

    TestInstallation install;
    TestComponents c;
    QLabel pane;
    QAction loop;
    std::array<std::unique_ptr<QAction>, 8> actions;
    TfmeChapters::Host host { c.query, install.TempPath(), &pane, &loop, {}, QIcon() };
    std::unique_ptr<TfmeChapters> frame;
    VideoPlayer *player = nullptr;
    QStringList errors;
    int stops = 0;
    int stopsWhileRunning = 0;

    static inline std::unique_ptr<QTemporaryDir> s_clips;
    static inline QString s_long;
    static inline QString s_short;
};
