#include "platform/media/VideoPlayer.h"

#include "platform/media/VideoDisplay.h"

struct VideoPlayer::Core
{
};

VideoPlayer::VideoPlayer(QObject *parent)
    : QObject(parent)
    , m_core(std::make_unique<Core>())
{
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetDisplay(VideoDisplay *display)
{
    m_display = display;
}
void VideoPlayer::Start()
{
    throw EVideoPlayerError(QStringLiteral("The video player is not built yet."));
}
void VideoPlayer::Stop() { }
void VideoPlayer::Close() { }
void VideoPlayer::Pause()
{
    m_paused = true;
}
void VideoPlayer::Resume()
{
    m_paused = false;
}
void VideoPlayer::SetPaused(bool paused)
{
    m_paused = paused;
}
std::int64_t VideoPlayer::CurrentFrame() const
{
    return 0;
}
void VideoPlayer::SetCurrentFrame(std::int64_t) { }
std::int64_t VideoPlayer::FramesCount() const
{
    return 0;
}
std::int64_t VideoPlayer::CurrentTime() const
{
    return 0;
}
std::int64_t VideoPlayer::DurationTime() const
{
    return 0;
}
QString VideoPlayer::AudioOutput()
{
    return qEnvironmentVariable("PENWICK_AUDIO_OUTPUT");
}
