#include "platform/media/VideoPlayer.h"

#include "platform/app/Application.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MpvLibrary.h"
#include "platform/media/VideoDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How long a start waits for the first picture of a file that neither shows
// one nor moves on without one, and how long work waits for mpv to close a
// file, before either gives up.
constexpr int kStartTimeoutMs = 10000;
constexpr int kCloseTimeoutMs = 10000;

// The hook mpv runs once a file is opened and its tracks are known, before
// any decoder is made.
constexpr const char *kPreloadedHook = "on_preloaded";

// The containers a video file is read as, by ffmpeg's names for them: MP4
// and QuickTime, Matroska and WebM, AVI, MPEG transport and program streams,
// Flash video, Ogg and Windows Media. Each holds its pictures in the file
// itself. Everything else ffmpeg reads is left out because a file of it names
// other files to play in its place (concat lists, HLS and DASH manifests,
// image sequences, playlists), or is no video container at all.
constexpr const char *kVideoContainers = "mov,matroska,avi,mpegts,mpeg,flv,ogg,asf";

enum PropertyId : std::uint64_t { kTimePos = 1, kEofReached = 2, kWidth = 3, kHeight = 4 };

const char *scalerName(DisplayRenderMode mode)
{
    switch (mode) {
    case rmSuper:
        return "lanczos";
    case rmCubic:
        return "bicubic";
    case rmFast:
        return "fast-bilinear";
    }
    return "bicubic";
}

} // namespace

struct VideoPlayer::Core
{
    mpv_handle *mpv = nullptr;
    mpv_render_context *render = nullptr;
    // Set while a drain or a render is posted, so callbacks post once.
    std::atomic<bool> wakeupPending { false };
    std::atomic<bool> renderPending { false };
    // Counts starts; every event carries the run it belongs to.
    quint64 run = 0;
    // The run whose start outcome is still to be delivered; 0 for none.
    quint64 outcomeRun = 0;
    // The start in progress: the playlist entry of its file (-1: none),
    // whether mpv has loaded it, and what was read of it then.
    std::int64_t startEntry = -1;
    bool startLoaded = false;
    double startFps = 0;
    QSize startSize;
    QTimer startLimit;
    // The entry mpv began last, and the entry that plays.
    std::int64_t currentEntry = -1;
    std::int64_t entryId = -1;
    bool progressPending = false;
    bool draining = false;
    // Files mpv has begun and not yet ended: it holds them open.
    int filesOpen = 0;
    // Work posted once no file is open, in order.
    std::vector<std::function<void()>> whenClosed;
    QTimer closeLimit;
    double fps = 0;
    QSize pictureSize;
    // A tiny aligned target for frames that are skipped (no display to show them).
    alignas(64) unsigned char skipTarget[64] = {};
};

namespace {

double readDouble(mpv_handle *mpv, const char *name)
{
    double value = 0;
    if (Mpv().mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return 0;
    return value;
}

std::int64_t readInt(mpv_handle *mpv, const char *name)
{
    std::int64_t value = 0;
    if (Mpv().mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) < 0)
        return 0;
    return value;
}

std::int64_t readInt(mpv_handle *mpv, const QByteArray &name)
{
    return readInt(mpv, name.constData());
}

QString readString(mpv_handle *mpv, const QByteArray &name)
{
    char *value = Mpv().mpv_get_property_string(mpv, name.constData());
    const QString text = value ? QString::fromUtf8(value) : QString();
    Mpv().mpv_free(value);
    return text;
}

// The track-list prefix of the file's first moving-picture track (neither a
// still image nor an album cover); empty when it has none.
QByteArray videoTrack(mpv_handle *mpv)
{
    const std::int64_t count = readInt(mpv, "track-list/count");
    for (std::int64_t i = 0; i < count; ++i) {
        const QByteArray track = "track-list/" + QByteArray::number(i) + '/';
        if (readString(mpv, track + "type") == QLatin1String("video")
            && readString(mpv, track + "albumart") != QLatin1String("yes")
            && readString(mpv, track + "image") != QLatin1String("yes"))
            return track;
    }
    return QByteArray();
}

// The picture size a track's header declares.
QSize storedSize(mpv_handle *mpv, const QByteArray &track)
{
    return QSize(int(readInt(mpv, track + "demux-w")), int(readInt(mpv, track + "demux-h")));
}

// The shown picture size of a track: the stored width widened by the
// pixels' aspect when known.
QSize shownSize(mpv_handle *mpv, const QByteArray &track)
{
    const double pixelAspect = readDouble(mpv, (track + "demux-par").constData());
    const QSize stored = storedSize(mpv, track);
    const QSize size(
        int(std::lround(pixelAspect > 0 ? stored.width() * pixelAspect : stored.width())),
        stored.height());
    return size.isEmpty() ? QSize(1, 1) : size;
}

// Whether pictures of `size` are within the largest played, either way round.
bool playableSize(QSize size)
{
    const QSize largest(VideoPlayer::MaxPictureWidth, VideoPlayer::MaxPictureHeight);
    return size.boundedTo(largest) == size
        || size.transposed().boundedTo(largest) == size.transposed();
}

// Why a file did not open, in words for the user.
QString reasonOf(int error)
{
    switch (error) {
    case MPV_ERROR_UNKNOWN_FORMAT:
        return QStringLiteral("it is not a video file of a known format.");
    case MPV_ERROR_LOADING_FAILED:
        return QStringLiteral("it cannot be read as a video.");
    case MPV_ERROR_NOTHING_TO_PLAY:
        return QStringLiteral("it holds no picture.");
    default:
        return QString::fromUtf8(Mpv().mpv_error_string(error)) + QLatin1Char('.');
    }
}

} // namespace

void VideoPlayer::wakeupCallback(void *context)
{
    // No mpv call here: only schedule the drain on the user-interface thread.
    auto *player = static_cast<VideoPlayer *>(context);
    if (!player->m_core->wakeupPending.exchange(true))
        QMetaObject::invokeMethod(
            player, [player] { player->drainEvents(); }, Qt::QueuedConnection);
}

void VideoPlayer::renderCallback(void *context)
{
    auto *player = static_cast<VideoPlayer *>(context);
    if (!player->m_core->renderPending.exchange(true))
        QMetaObject::invokeMethod(
            player, [player] { player->renderUpdate(); }, Qt::QueuedConnection);
}

VideoPlayer::VideoPlayer(QObject *parent)
    : QObject(parent)
    , m_core(std::make_unique<Core>())
{
#ifdef __GLIBC__
    // Every chapter brings new decoder threads whose picture buffers (a few
    // hundred KB each) glibc places in per-thread arenas once its mmap
    // threshold has grown past them, and an arena keeps the top of its heap
    // when they are freed: the process then grows by several MB with many a
    // chapter. A fixed threshold (glibc's own initial one) gives large
    // blocks back to the system when they are freed.
    static const bool bounded = ::mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    Q_UNUSED(bounded);
#endif
    // mpv refuses to start unless numbers are read the C way; QApplication
    // has set the user's locale by now.
    std::setlocale(LC_NUMERIC, "C");

    mpv_handle *mpv = Mpv().mpv_create();
    if (!mpv)
        throw EVideoPlayerError(QStringLiteral("The video player cannot be created."));
    m_core->mpv = mpv;

    const QByteArray audio = AudioOutput().toUtf8();
    const QByteArray formatOptions
        = QByteArray("protocol_whitelist=file,format_whitelist=[") + kVideoContainers + ']';
    const QByteArray decoderOptions
        = "max_pixels=" + QByteArray::number(qint64(MaxPictureWidth) * MaxPictureHeight);
    const std::pair<const char *, const char *> options[] = {
        { "config", "no" },
        { "terminal", "no" },
        { "vo", "libmpv" },
        { "idle", "yes" },
        { "keep-open", "yes" },
        { "keep-open-pause", "no" },
        { "audio-fallback-to-null", "yes" },
        { "audio-display", "no" },
        { "hwdec", "no" },
        { "keepaspect", "no" },
        { "sws-allow-zimg", "no" },
        { "sws-scaler", scalerName(rmSuper) },
        { "input-default-bindings", "no" },
        { "input-vo-keyboard", "no" },
        { "load-scripts", "no" },
        { "load-stats-overlay", "no" },
        { "load-osd-console", "no" },
        { "load-auto-profiles", "no" },
        { "ytdl", "no" },
        // A chapter file is one video: never a list or a reference that
        // opens other files or network addresses.
        { "access-references", "no" },
        // Only ffmpeg reads the file: mpv's own readers include playlists,
        // edit lists, cue sheets and Matroska's linked segments, which open
        // other files.
        { "demuxer", "lavf" },
        // ffmpeg reads it only as one of the video containers, and opens no
        // network address: a list of other files (a concat list opens local
        // files past access-references) or a session description (network
        // ports) is refused. The brackets keep the list's commas in one value.
        { "demuxer-lavf-o", formatOptions.constData() },
        // The decoder refuses a picture of more pixels than the largest
        // played, also one whose size the file's header understates.
        { "vd-lavc-o", decoderOptions.constData() },
        { "osd-level", "0" },
        // Nothing is loaded from beside the chapter file: the temporary
        // folder is shared, and a picture or sound planted there must never
        // be opened with a chapter.
        { "autoload-files", "no" },
        { "cover-art-auto", "no" },
        { "sub-auto", "no" },
        { "audio-file-auto", "no" },
    };
    for (const auto &[name, value] : options)
        Mpv().mpv_set_option_string(mpv, name, value);
    if (!audio.isEmpty())
        Mpv().mpv_set_option_string(mpv, "ao", audio.constData());

    if (Mpv().mpv_initialize(mpv) < 0) {
        Mpv().mpv_terminate_destroy(mpv);
        m_core->mpv = nullptr;
        throw EVideoPlayerError(QStringLiteral("The video player cannot be started."));
    }
    Mpv().mpv_observe_property(mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    Mpv().mpv_observe_property(mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    Mpv().mpv_observe_property(mpv, kWidth, "dwidth", MPV_FORMAT_INT64);
    Mpv().mpv_observe_property(mpv, kHeight, "dheight", MPV_FORMAT_INT64);
    // The declared picture size is checked before anything is decoded.
    Mpv().mpv_hook_add(mpv, 0, kPreloadedHook, 0);

    m_core->startLimit.setSingleShot(true);
    connect(&m_core->startLimit, &QTimer::timeout, this, [this] {
        if (starting())
            failStart(QStringLiteral("it does not start."));
    });
    m_core->closeLimit.setSingleShot(true);
    connect(&m_core->closeLimit, &QTimer::timeout, this, [this] {
        // Given up: a report that never comes must not hold every later
        // piece of work as well.
        m_core->filesOpen = 0;
        closed();
    });

    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        { MPV_RENDER_PARAM_API_TYPE, apiType },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    if (Mpv().mpv_render_context_create(&m_core->render, mpv, params) < 0) {
        Mpv().mpv_terminate_destroy(mpv);
        m_core->mpv = nullptr;
        throw EVideoPlayerError(QStringLiteral("The video display cannot be created."));
    }
    Mpv().mpv_render_context_set_update_callback(m_core->render, renderCallback, this);
    Mpv().mpv_set_wakeup_callback(mpv, wakeupCallback, this);
}

VideoPlayer::~VideoPlayer()
{
    if (m_display)
        m_display->setPlayer(nullptr);
    if (!m_core->mpv)
        return;
    // Both setters wait for a callback in progress, so none runs after them.
    Mpv().mpv_set_wakeup_callback(m_core->mpv, nullptr, nullptr);
    Mpv().mpv_render_context_set_update_callback(m_core->render, nullptr, nullptr);
    Mpv().mpv_render_context_free(m_core->render);
    Mpv().mpv_terminate_destroy(m_core->mpv);
}

void VideoPlayer::SetDisplay(VideoDisplay *display)
{
    if (m_display == display)
        return;
    if (m_display)
        m_display->setPlayer(nullptr);
    m_display = display;
    if (m_display) {
        if (m_display->m_player && m_display->m_player != this)
            m_display->m_player->m_display = nullptr;
        m_display->setPlayer(this);
        if (m_core->pictureSize.isValid())
            m_display->setPictureSize(m_core->pictureSize);
        applyRenderMode();
    }
}

QString VideoPlayer::AudioOutput()
{
    return qEnvironmentVariable("PENWICK_AUDIO_OUTPUT");
}

void VideoPlayer::SetFileName(const QString &fileName, const QString &mediaName)
{
    m_fileName = fileName;
    m_mediaName = mediaName;
}

QString VideoPlayer::mediaName() const
{
    return m_mediaName.isEmpty()
        ? QStringLiteral("The video \"%1\"").arg(QDir::toNativeSeparators(m_fileName))
        : m_mediaName;
}

void VideoPlayer::Start()
{
    if (m_fileName.isEmpty())
        throw EVideoPlayerError(QStringLiteral("No video file is given to the player."));
    // Whatever ran or started before is given up with its events.
    m_running = false;
    m_core->entryId = -1;
    m_core->progressPending = false;
    m_core->pictureSize = QSize();
    endStart();
    m_core->outcomeRun = ++m_core->run;
    if (!QFileInfo(m_fileName).isFile()) {
        failStart(QStringLiteral("the file does not exist."));
        return;
    }

    int pause = m_paused ? 1 : 0;
    Mpv().mpv_set_property(m_core->mpv, "pause", MPV_FORMAT_FLAG, &pause);
    const QByteArray path = QFileInfo(m_fileName).absoluteFilePath().toUtf8();
    const char *command[] = { "loadfile", path.constData(), "replace", nullptr };
    mpv_node result {};
    const int loaded = Mpv().mpv_command_ret(m_core->mpv, command, &result);
    std::int64_t entry = -1;
    if (loaded >= 0 && result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            const mpv_node &value = result.u.list->values[i];
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                && value.format == MPV_FORMAT_INT64)
                entry = value.u.int64;
        }
    }
    Mpv().mpv_free_node_contents(&result);
    if (entry < 0) {
        failStart(QStringLiteral("the file cannot be opened."));
        return;
    }
    // What follows comes as mpv's events: the file begun, opened with its
    // tracks known (the hook), loaded, and its first picture or its end.
    m_core->startEntry = entry;
    m_core->startLimit.start(kStartTimeoutMs);
}

bool VideoPlayer::starting() const
{
    return m_core->startEntry >= 0;
}

void VideoPlayer::endStart()
{
    m_core->startEntry = -1;
    m_core->startLoaded = false;
    m_core->startLimit.stop();
}

void VideoPlayer::failStart(const QString &reason)
{
    const quint64 run = m_core->run;
    const EVideoPlayerError error(
        QStringLiteral("%1 cannot be played: %2").arg(mediaName(), reason));
    endStart();
    stopMedia();
    postWhenClosed([this, error, run] { deliverFailure(error, run); });
}

void VideoPlayer::startPreloaded()
{
    // The file is open and its tracks are known; nothing is decoded yet.
    const QByteArray track = videoTrack(m_core->mpv);
    if (track.isEmpty())
        return; // refused once loaded, as having no video
    const QSize stored = storedSize(m_core->mpv, track);
    if (!playableSize(stored)) {
        // No-break spaces keep a size on one line of a message.
        failStart(QStringLiteral("its pictures, %1\u00A0x\u00A0%2, are larger than "
                                 "%3\u00A0x\u00A0%4.")
                      .arg(stored.width())
                      .arg(stored.height())
                      .arg(MaxPictureWidth)
                      .arg(MaxPictureHeight));
    }
}

void VideoPlayer::startLoaded()
{
    // Everything the start needs is read now: once the first picture is on
    // its way, a read would wait for mpv's core.
    const QByteArray track = videoTrack(m_core->mpv);
    if (track.isEmpty()) {
        failStart(QStringLiteral("it is not a video."));
        return;
    }
    m_core->startLoaded = true;
    m_core->startSize = shownSize(m_core->mpv, track);
    m_core->startFps = readDouble(m_core->mpv, "container-fps");
    if (!(m_core->startFps > 0))
        m_core->startFps = 25.0;
}

void VideoPlayer::startShowsPicture()
{
    // The first picture is decoded. Later changes of the shown size arrive
    // as property changes.
    m_core->entryId = m_core->startEntry;
    m_core->fps = m_core->startFps;
    m_core->pictureSize = m_core->startSize;
    endStart();
    if (m_display)
        m_display->setPictureSize(m_core->pictureSize);
    m_running = true;
    post(EventKind::Started);
}

void VideoPlayer::stopMedia()
{
    m_running = false;
    m_core->entryId = -1;
    m_core->progressPending = false;
    const char *command[] = { "stop", nullptr };
    Mpv().mpv_command(m_core->mpv, command);
}

void VideoPlayer::Stop()
{
    // A start outcome still to come, or already queued, is dropped.
    m_core->outcomeRun = 0;
    const bool running = m_running;
    if (!running && !starting())
        return;
    endStart();
    stopMedia();
    // mpv has run the stop when the command returns; the files it began
    // before are in its queue now and are counted, so none is missed.
    drainEvents();
    if (running)
        postStopEvent();
}

void VideoPlayer::Close()
{
    // Stop closes the media too, so nothing is left open after it.
    Stop();
}

void VideoPlayer::WhenClosed(std::function<void()> next)
{
    postWhenClosed(std::move(next));
}

void VideoPlayer::postWhenClosed(std::function<void()> work)
{
    if (m_core->filesOpen == 0) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
        return;
    }
    m_core->whenClosed.push_back(std::move(work));
    if (!m_core->closeLimit.isActive())
        m_core->closeLimit.start(kCloseTimeoutMs);
}

void VideoPlayer::postStopEvent()
{
    postWhenClosed([this, run = m_core->run] { deliver(EventKind::Stop, run); });
}

void VideoPlayer::closed()
{
    m_core->closeLimit.stop();
    std::vector<std::function<void()>> work;
    work.swap(m_core->whenClosed);
    for (std::function<void()> &next : work)
        QMetaObject::invokeMethod(this, std::move(next), Qt::QueuedConnection);
}

void VideoPlayer::Pause()
{
    SetPaused(true);
}

void VideoPlayer::Resume()
{
    SetPaused(false);
}

void VideoPlayer::SetPaused(bool paused)
{
    m_paused = paused;
    if (!m_running)
        return;
    int flag = paused ? 1 : 0;
    Mpv().mpv_set_property(m_core->mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

std::int64_t VideoPlayer::CurrentFrame() const
{
    if (!m_running)
        return 0;
    return MediaTime::FrameAt(readDouble(m_core->mpv, "time-pos"), m_core->fps);
}

void VideoPlayer::SetCurrentFrame(std::int64_t frame)
{
    if (!m_running)
        return;
    // Frames are 0 .. FramesCount - 1: a seek past the last shows the last,
    // rather than ending the media under a held seek bar.
    const std::int64_t target
        = std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(FramesCount() - 1, 0));
    const QByteArray seconds
        = QByteArray::number(MediaTime::FrameStart(target, m_core->fps), 'f', 6);
    const char *command[] = { "seek", seconds.constData(), "absolute+exact", nullptr };
    Mpv().mpv_command(m_core->mpv, command);
}

std::int64_t VideoPlayer::FramesCount() const
{
    if (!m_running)
        return 0;
    return MediaTime::FrameCount(readDouble(m_core->mpv, "duration"), m_core->fps);
}

std::int64_t VideoPlayer::CurrentTime() const
{
    if (!m_running)
        return 0;
    return MediaTime::ToHundredNs(readDouble(m_core->mpv, "time-pos"));
}

std::int64_t VideoPlayer::DurationTime() const
{
    if (!m_running)
        return 0;
    return MediaTime::ToHundredNs(readDouble(m_core->mpv, "duration"));
}

void VideoPlayer::drainEvents()
{
    // An event's data lasts only until the next event is taken, so a drain
    // never runs inside another.
    if (m_core->draining)
        return;
    m_core->draining = true;
    m_core->wakeupPending = false;
    for (;;) {
        const mpv_event *event = Mpv().mpv_wait_event(m_core->mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    m_core->draining = false;
}

void VideoPlayer::handleEvent(const mpv_event &event)
{
    const bool loadedStart = starting() && m_core->startLoaded;
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        ++m_core->filesOpen;
        m_core->currentEntry = static_cast<mpv_event_start_file *>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_HOOK:
        // mpv waits for every hook to be continued, also one of a file
        // given up meanwhile.
        if (starting() && !m_core->startLoaded && m_core->currentEntry == m_core->startEntry)
            startPreloaded();
        Mpv().mpv_hook_continue(m_core->mpv, static_cast<mpv_event_hook *>(event.data)->id);
        break;
    case MPV_EVENT_FILE_LOADED:
        if (starting() && m_core->currentEntry == m_core->startEntry)
            startLoaded();
        break;
    case MPV_EVENT_VIDEO_RECONFIG:
        if (loadedStart)
            startShowsPicture();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Playback of a start sets off once every track is ready: without a
        // picture it moves on with none.
        if (loadedStart)
            failStart(QStringLiteral("it holds no picture that can be shown."));
        // Otherwise a seek has landed (also while paused): the position changed.
        else if (m_running)
            post(EventKind::Progress);
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<mpv_event_property *>(event.data);
        const bool atEnd = event.reply_userdata == kEofReached
            && property->format == MPV_FORMAT_FLAG && *static_cast<int *>(property->data);
        // With keep-open a file whose pictures cannot be decoded stays open
        // at its end: that end before a first picture is a failure.
        if (loadedStart && atEnd) {
            failStart(QStringLiteral("it holds no picture that can be shown."));
            break;
        }
        if (!m_running)
            break;
        if (event.reply_userdata == kWidth || event.reply_userdata == kHeight) {
            if (property->format != MPV_FORMAT_INT64)
                break;
            const int value = int(*static_cast<std::int64_t *>(property->data));
            QSize size = m_core->pictureSize;
            (event.reply_userdata == kWidth ? size.rwidth() : size.rheight()) = value;
            if (!size.isEmpty() && size != m_core->pictureSize) {
                m_core->pictureSize = size;
                if (m_display)
                    m_display->setPictureSize(size);
            }
            break;
        }
        if (event.reply_userdata == kTimePos && property->format == MPV_FORMAT_DOUBLE)
            post(EventKind::Progress);
        else if (atEnd)
            reachedEnd();
        break;
    }
    case MPV_EVENT_END_FILE: {
        // Each file mpv begins ends with one end-of-file event, sent once
        // mpv has closed it.
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (m_core->filesOpen > 0)
            --m_core->filesOpen;
        if (starting() && end->playlist_entry_id == m_core->startEntry) {
            failStart(end->reason == MPV_END_FILE_REASON_ERROR
                    ? reasonOf(end->error)
                    : QStringLiteral("it holds no picture."));
        } else if (m_running && end->playlist_entry_id == m_core->entryId) {
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                reachedEnd();
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                stopMedia();
                postStopEvent();
            }
        }
        if (m_core->filesOpen == 0)
            closed();
        break;
    }
    default:
        break;
    }
}

void VideoPlayer::reachedEnd()
{
    if (!m_running)
        return;
    if (m_loop) {
        const char *command[] = { "seek", "0", "absolute+exact", nullptr };
        Mpv().mpv_command(m_core->mpv, command);
        post(EventKind::Reset);
        return;
    }
    stopMedia();
    postStopEvent();
}

void VideoPlayer::post(EventKind kind)
{
    if (kind == EventKind::Progress) {
        if (m_core->progressPending)
            return;
        m_core->progressPending = true;
    }
    const quint64 run = m_core->run;
    QMetaObject::invokeMethod(
        this, [this, kind, run] { deliver(kind, run); }, Qt::QueuedConnection);
}

void VideoPlayer::deliver(EventKind kind, quint64 run)
{
    // The handler set now is the one that runs: a cleared handler never runs.
    switch (kind) {
    case EventKind::Started: {
        if (!m_running || run != m_core->run || run != m_core->outcomeRun)
            return;
        m_core->outcomeRun = 0;
        if (!OnStarted)
            return;
        const NotifyEvent handler = OnStarted;
        Application::guard([&] { handler(this); });
        return;
    }
    case EventKind::Progress: {
        m_core->progressPending = false;
        if (!m_running || run != m_core->run || !OnProgress)
            return;
        const ProgressEvent handler = OnProgress;
        Application::guard([&] { handler(this, 0, FramesCount(), CurrentFrame()); });
        return;
    }
    case EventKind::Stop: {
        if (run != m_core->run || !OnStop)
            return;
        const NotifyEvent handler = OnStop;
        Application::guard([&] { handler(this); });
        return;
    }
    case EventKind::Reset: {
        if (!m_running || run != m_core->run || !OnReset)
            return;
        const NotifyEvent handler = OnReset;
        Application::guard([&] { handler(this); });
        return;
    }
    }
}

void VideoPlayer::deliverFailure(const EVideoPlayerError &error, quint64 run)
{
    if (run != m_core->run || run != m_core->outcomeRun)
        return;
    m_core->outcomeRun = 0;
    if (!OnStartFailed)
        return;
    const FailureEvent handler = OnStartFailed;
    Application::guard([&] { handler(this, error); });
}

void VideoPlayer::renderUpdate()
{
    m_core->renderPending = false;
    // The first picture of a start may come before the news that it is
    // decoded; the news is taken first, so the picture is drawn.
    if (starting())
        drainEvents();
    if (Mpv().mpv_render_context_update(m_core->render) & MPV_RENDER_UPDATE_FRAME)
        renderPicture();
}

void VideoPlayer::renderPicture()
{
    int skip = 1;
    int blockForTargetTime = 0;
    char format[] = "bgr0";
    int size[2] = { 1, 1 };
    std::size_t stride = 64;
    void *target = m_core->skipTarget;
    QSize drawn;
    if (m_display && m_running && m_core->pictureSize.isValid()) {
        drawn = m_display->ImageRect().size();
        if (!drawn.isEmpty()) {
            skip = 0;
            size[0] = drawn.width();
            size[1] = drawn.height();
            stride = m_display->prepareBuffer(drawn);
            target = m_display->bufferData();
        }
    }
    mpv_render_param params[] = {
        { MPV_RENDER_PARAM_SW_SIZE, size },
        { MPV_RENDER_PARAM_SW_FORMAT, format },
        { MPV_RENDER_PARAM_SW_STRIDE, &stride },
        { MPV_RENDER_PARAM_SW_POINTER, target },
        { MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime },
        { MPV_RENDER_PARAM_SKIP_RENDERING, &skip },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    if (Mpv().mpv_render_context_render(m_core->render, params) >= 0 && !skip)
        m_display->pictureRendered(drawn);
}

void VideoPlayer::applyRenderMode()
{
    if (!m_display)
        return;
    Mpv().mpv_set_property_string(m_core->mpv, "sws-scaler", scalerName(m_display->RenderMode()));
}
