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
// All calls are made on the user-interface thread. libmpv works on threads of
// its own; its callbacks only post work to this object, which reads mpv's
// events here and turns them into the three events below. Each event is
// posted and runs later from the event loop (or a processEvents), never inside
// the call that caused it. An event runs the handler that is set when it is
// delivered: a handler cleared before delivery never runs, even for an event
// already queued. A stop or reset event of a run that was followed by a new
// Start is dropped, so it never acts on the new run; a progress event that
// arrives after the player stopped is dropped too.
//
// Times are 64-bit counts of 100 ns; frames are 64-bit frame numbers from the
// frame rate (frame n starts at n / fps seconds).
class VideoPlayer : public QObject
{
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject *sender)>;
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

    // Plays FileName from its beginning, opening it first; paused when Paused
    // is set. Returns once the first picture is decoded. Only that file is
    // opened, read as one of a few video containers: a file that names other
    // files to play (a list, a manifest) is refused. A file that cannot be
    // opened, holds no video or does not start within a bounded time throws
    // EVideoPlayerError with a message naming the media and the reason; the
    // player then does not run, has let go of the file and raises no event. On a running player it
    // starts over from the beginning without a stop event.
    void Start();
    // A running player (also paused) stops, closes its media and posts the
    // stop event; it returns once mpv has let go of the file (bounded, as the
    // start is), so the file may be deleted and its space is free. On a
    // player that does not run: nothing, no event.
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
    // True while media is open.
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

    ProgressEvent OnProgress;
    NotifyEvent OnStop;
    NotifyEvent OnReset;

    // The audio output used by new players: the environment variable
    // PENWICK_AUDIO_OUTPUT when set (tests and end-to-end runs use "null"),
    // else the system's; with no working output the video plays silently.
    static QString AudioOutput();

private:
    enum class EventKind { Progress, Stop, Reset };
    struct Core;

    // mpv's callbacks, on mpv's threads: they only post the two below.
    static void wakeupCallback(void *context);
    static void renderCallback(void *context);
    // Posted by mpv's callbacks; both run on the user-interface thread.
    void drainEvents();
    // The next event of mpv's queue (waiting up to `timeout` seconds); every
    // event is taken through here.
    const struct mpv_event *nextEvent(double timeout);
    void renderUpdate();
    void handleEvent(const struct mpv_event &event);
    // Renders the current picture into the display (or skips it without one).
    void renderPicture();
    void applyRenderMode();
    // The end of the media: back to the start with Loop, else a stop.
    void reachedEnd();
    // Stops mpv, marks the player stopped and returns once mpv has closed
    // the file (bounded); posts nothing.
    void stopMedia();
    void waitUntilClosed();
    void post(EventKind kind);
    void deliver(EventKind kind, quint64 run);
    [[noreturn]] void failStart(const QString &reason);

    std::unique_ptr<Core> m_core;
    VideoDisplay *m_display = nullptr;
    QString m_fileName;
    QString m_mediaName;
    bool m_running = false;
    bool m_paused = false;
    bool m_loop = false;

    friend class VideoDisplay;
};
