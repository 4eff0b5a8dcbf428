#pragma once

#include "platform/app/Exception.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class VideoDisplay;

// The player's own failures: a file that cannot be opened or holds no picture.
PENWICK_DECLARE_EXCEPTION(EVideoPlayerError, Exception)

// Plays one video file through libmpv and hands its pictures to a VideoDisplay.
//
// All calls are made on the user-interface thread, and none of them waits
// for a file to open or close. libmpv works on threads of its own; its
// callbacks only post work to this object, which reads mpv's events here and
// turns them into the events below. Opening a file up to its first picture,
// and closing it, take mpv from milliseconds to seconds; a wait for either
// here would hold the whole window still, and a wait that ran the event loop
// inside it would run a second start, or the window's close, inside the
// first. So Start and Stop only begin them, and their outcomes arrive as
// events while the window goes on painting and taking input.
//
// Each event is posted and runs later from the event loop (or a
// processEvents), never inside the call that caused it. An event runs the
// handler that is set when it is delivered: a handler cleared before delivery
// never runs, even for an event already queued. Every event belongs to the
// run of the Start before it, and an event of a run that a new Start has
// replaced is dropped, so it never acts on the new run. The outcome of a
// start (the started or the start-failed event) is dropped as well once
// Stop or Close follows it; a progress event that arrives after the player
// stopped is dropped too.
//
// Times are 64-bit counts of 100 ns; frames are 64-bit frame numbers from the
// frame rate (frame n starts at n / fps seconds).
class VideoPlayer : public QObject
{
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject *sender)>;
    using FailureEvent = std::function<void(QObject *sender, const EVideoPlayerError &error)>;
    // StartSample 0, EndSample FramesCount, CurrentSample CurrentFrame.
    using ProgressEvent = std::function<void(QObject *sender, std::int64_t startSample,
        std::int64_t endSample, std::int64_t currentSample)>;

    // Sets LC_NUMERIC to "C" (libmpv needs it), then creates the mpv core.
    // Throws EVideoPlayerError when libmpv cannot be set up.
    explicit VideoPlayer(QObject *parent = nullptr);
    ~VideoPlayer() override;

    // The display that shows the pictures (nullptr: none).
    void SetDisplay(VideoDisplay *display);
    VideoDisplay *Display() const { return m_display; }

    QString FileName() const { return m_fileName; }
    // `mediaName` is what failure messages call the file, for example
    // "Chapter 3 "Title""; without one they name the file itself.
    void SetFileName(const QString &fileName, const QString &mediaName = QString());

    // The largest picture played, either way round: cinema 4K. The program
    // draws every picture in software, and pictures this size are decoded
    // and drawn in time on a two-core machine; far larger ones take seconds
    // each and gigabytes of memory before a first one shows. A file whose
    // header declares larger pictures is refused before any is decoded, and
    // the decoder takes no picture of more pixels, whatever the header says.
    static constexpr int MaxPictureWidth = 4096;
    static constexpr int MaxPictureHeight = 2160;

    // Begins to play FileName from its beginning, paused when Paused is set,
    // and returns at once. Only that file is opened, read as one of a few
    // video containers: a file that names other files to play (a list, a
    // manifest) is refused. Once the first picture is decoded the player
    // runs and the started event follows. A file is refused when it cannot
    // be opened or holds no video, when its pictures are larger than the
    // largest above, when its playback moves on with no picture, or when no
    // picture comes within a bounded time: then the start-failed event
    // follows, once mpv has let go of the file, with an EVideoPlayerError
    // whose message names the media and the reason; the player does not
    // run. On a running or starting player it starts over from the
    // beginning without a stop event. Throws EVideoPlayerError when no file
    // is given.
    void Start();
    // A running player (also paused) stops and closes its media; the stop
    // event follows once mpv has let go of the file (bounded), so the file
    // may then be deleted and its space is free. A start in progress is
    // given up without an event. On a player that neither runs nor starts:
    // nothing, no event.
    void Stop();
    // Stop, then closes any media still open. On a closed player: nothing.
    void Close();
    // Holds playback at the current position / continues from there. On a
    // player that does not run they only set Paused for the next Start.
    void Pause();
    void Resume();

    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);
    // True while the player runs: started and not stopped.
    bool Enabled() const { return m_running; }
    // True while media is open and started (not during a start).
    bool Open() const { return m_running; }
    // On: the end of the media goes back to its beginning and posts the reset
    // event; off: the end stops the player and posts the stop event.
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // The frame shown; 0 when nothing is open.
    std::int64_t CurrentFrame() const;
    // Seeks exactly to the start of `frame` (clamped to 0..FramesCount - 1).
    void SetCurrentFrame(std::int64_t frame);
    // Duration times frame rate, rounded; 0 when nothing is open.
    std::int64_t FramesCount() const;
    std::int64_t CurrentTime() const;
    std::int64_t DurationTime() const;

    // Runs `next` on this thread once mpv has let go of every file it was
    // given (bounded, as a stop is), after every event posted before: the
    // stop event of a Stop just made runs first. Never inside this call.
    void WhenClosed(std::function<void()> next);

    NotifyEvent OnStarted;
    FailureEvent OnStartFailed;
    ProgressEvent OnProgress;
    NotifyEvent OnStop;
    NotifyEvent OnReset;

    // The audio output used by new players: the environment variable
    // PENWICK_AUDIO_OUTPUT when set (tests and end-to-end runs use "null"),
    // else the system's; with no working output the video plays silently.
    static QString AudioOutput();

private:
    enum class EventKind { Started, Progress, Stop, Reset };
    struct Core;

    // mpv's callbacks, on mpv's threads: they only post the two below.
    static void wakeupCallback(void *context);
    static void renderCallback(void *context);
    // Posted by mpv's callbacks; both run on the user-interface thread.
    // Every event of mpv's queue is taken by drainEvents.
    void drainEvents();
    void renderUpdate();
    void handleEvent(const struct mpv_event &event);
    // Steps of a start, as mpv reports them.
    void startPreloaded();
    void startLoaded();
    void startShowsPicture();
    void failStart(const QString &reason);
    bool starting() const;
    void endStart();
    // Renders the current picture into the display (or skips it without one).
    void renderPicture();
    void applyRenderMode();
    // The end of the media: back to the start with Loop, else a stop.
    void reachedEnd();
    // Stops mpv and marks the player stopped; posts nothing.
    void stopMedia();
    void post(EventKind kind);
    // Posts `work` once mpv has let go of every file it has opened.
    void postWhenClosed(std::function<void()> work);
    // The stop event, posted once mpv has let go of the file.
    void postStopEvent();
    void closed();
    void deliver(EventKind kind, quint64 run);
    void deliverFailure(const EVideoPlayerError &error, quint64 run);
    QString mediaName() const;

    std::unique_ptr<Core> m_core;
    VideoDisplay *m_display = nullptr;
    QString m_fileName;
    QString m_mediaName;
    bool m_running = false;
    bool m_paused = false;
    bool m_loop = false;

    friend class VideoDisplay;
};
