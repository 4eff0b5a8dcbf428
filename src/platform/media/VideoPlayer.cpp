#include "platform/media/VideoPlayer.h"

#include "platform/app/Application.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MpvLibrary.h"
#include "platform/media/VideoDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How long Start waits for the first picture, and Stop for mpv to close the
// file, before either gives up.
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 10000;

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
    // Counts successful starts; a stop or reset event of an older run is dropped.
    quint64 run = 0;
    std::int64_t entryId = -1;
    bool progressPending = false;
    // Files given to mpv whose end it has not reported yet: it holds them open.
    int filesOpen = 0;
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

// The shown picture size of the file's first moving-picture track (neither
// a still image nor an album cover); an empty size when it has none.
QSize videoTrackSize(mpv_handle *mpv)
{
    const std::int64_t count = readInt(mpv, "track-list/count");
    for (std::int64_t i = 0; i < count; ++i) {
        const QByteArray track = "track-list/" + QByteArray::number(i) + '/';
        if (readString(mpv, track + "type") != QLatin1String("video"))
            continue;
        if (readString(mpv, track + "albumart") == QLatin1String("yes"))
            continue;
        if (readString(mpv, track + "image") == QLatin1String("yes"))
            continue;
        // Shown size: the stored width widened by the pixels' aspect when known.
        const double pixelAspect = readDouble(mpv, (track + "demux-par").constData());
        const double width = double(readInt(mpv, track + "demux-w"));
        const QSize size(int(std::lround(pixelAspect > 0 ? width * pixelAspect : width)),
            int(readInt(mpv, track + "demux-h")));
        return size.isEmpty() ? QSize(1, 1) : size;
    }
    return QSize();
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

void VideoPlayer::failStart(const QString &reason)
{
    stopMedia();
    const QString media = m_mediaName.isEmpty()
        ? QStringLiteral("The video \"%1\"").arg(QDir::toNativeSeparators(m_fileName))
        : m_mediaName;
    throw EVideoPlayerError(QStringLiteral("%1 cannot be played: %2").arg(media, reason));
}

void VideoPlayer::Start()
{
    mpv_handle *mpv = m_core->mpv;
    if (m_fileName.isEmpty())
        throw EVideoPlayerError(QStringLiteral("No video file is given to the player."));
    if (!QFileInfo(m_fileName).isFile())
        failStart(QStringLiteral("the file does not exist."));
    if (m_running)
        stopMedia();
    m_core->pictureSize = QSize();

    int pause = m_paused ? 1 : 0;
    Mpv().mpv_set_property(mpv, "pause", MPV_FORMAT_FLAG, &pause);
    const QByteArray path = QFileInfo(m_fileName).absoluteFilePath().toUtf8();
    const char *command[] = { "loadfile", path.constData(), "replace", nullptr };
    if (Mpv().mpv_command(mpv, command) < 0)
        failStart(QStringLiteral("the file cannot be opened."));
    ++m_core->filesOpen;

    // Wait, bounded, for the first decoded picture of this file or its end.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    std::int64_t entry = -1;
    bool loaded = false;
    double fps = 0;
    QSize size;
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            failStart(QStringLiteral("it does not start."));
        const mpv_event *event = nextEvent(double(left) / 1000.0);
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            entry = static_cast<mpv_event_start_file *>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            if (entry < 0 || end->playlist_entry_id != entry)
                break;
            failStart(end->reason == MPV_END_FILE_REASON_ERROR
                    ? reasonOf(end->error)
                    : QStringLiteral("it holds no picture."));
        }
        case MPV_EVENT_FILE_LOADED: {
            if (entry < 0)
                break;
            // Everything Start needs is read now: once the first picture is
            // on its way, a read would wait for mpv's core.
            const QSize stored = videoTrackSize(mpv);
            if (stored.isEmpty())
                failStart(QStringLiteral("it is not a video."));
            loaded = true;
            fps = readDouble(mpv, "container-fps");
            if (!(fps > 0))
                fps = 25.0;
            size = stored;
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            // With keep-open a file whose pictures cannot be decoded stays
            // open at its end: that end before a first picture is a failure.
            const auto *property = static_cast<mpv_event_property *>(event->data);
            if (loaded && event->reply_userdata == kEofReached
                && property->format == MPV_FORMAT_FLAG && *static_cast<int *>(property->data))
                failStart(QStringLiteral("it holds no picture that can be shown."));
            break;
        }
        case MPV_EVENT_VIDEO_RECONFIG:
            if (!loaded)
                break;
            // The first picture is decoded. Later changes of the shown size
            // arrive as property changes.
            m_core->entryId = entry;
            m_core->fps = fps;
            m_core->pictureSize = size;
            if (m_display)
                m_display->setPictureSize(size);
            ++m_core->run;
            m_running = true;
            return;
        default:
            handleEvent(*event);
            break;
        }
    }
}

void VideoPlayer::stopMedia()
{
    m_running = false;
    m_core->entryId = -1;
    m_core->progressPending = false;
    const char *command[] = { "stop", nullptr };
    Mpv().mpv_command(m_core->mpv, command);
    waitUntilClosed();
}

void VideoPlayer::waitUntilClosed()
{
    // "stop" only asks mpv's core to end the file; the core reports the end
    // once it has taken the file's demuxer down and closed the file. Events
    // arriving meanwhile belong to the run just stopped and are taken here.
    const QDeadlineTimer deadline(kStopTimeoutMs);
    while (m_core->filesOpen > 0) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            // Given up: a report that never comes must not hold every later
            // stop as well.
            m_core->filesOpen = 0;
            return;
        }
        handleEvent(*nextEvent(double(left) / 1000.0));
    }
}

void VideoPlayer::Stop()
{
    if (!m_running)
        return;
    stopMedia();
    post(EventKind::Stop);
}

void VideoPlayer::Close()
{
    // Stop closes the media too, so nothing is left open after it.
    Stop();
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
    m_core->wakeupPending = false;
    for (;;) {
        const mpv_event *event = nextEvent(0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

const mpv_event *VideoPlayer::nextEvent(double timeout)
{
    const mpv_event *event = Mpv().mpv_wait_event(m_core->mpv, timeout);
    // Each file given to mpv ends with one end-of-file event, sent once mpv
    // has closed it.
    if (event->event_id == MPV_EVENT_END_FILE && m_core->filesOpen > 0)
        --m_core->filesOpen;
    return event;
}

void VideoPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<mpv_event_property *>(event.data);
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
        else if (event.reply_userdata == kEofReached && property->format == MPV_FORMAT_FLAG
            && *static_cast<int *>(property->data))
            reachedEnd();
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        // A seek has landed (also while paused): the position changed.
        if (m_running)
            post(EventKind::Progress);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (!m_running || end->playlist_entry_id != m_core->entryId)
            break;
        if (end->reason == MPV_END_FILE_REASON_EOF)
            reachedEnd();
        else if (end->reason == MPV_END_FILE_REASON_ERROR) {
            stopMedia();
            post(EventKind::Stop);
        }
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
    post(EventKind::Stop);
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

void VideoPlayer::renderUpdate()
{
    m_core->renderPending = false;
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
