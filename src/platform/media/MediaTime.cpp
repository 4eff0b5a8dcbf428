/*
 * Converts seconds to 100 ns units, and between seconds and frame numbers at a given rate, each by
 * rounding to the nearest whole unit. A time or rate that is zero, negative or NaN gives 0; the
 * negated comparisons also catch NaN.
 */
#include "platform/media/MediaTime.h"

#include <cmath>

namespace MediaTime {

std::int64_t ToHundredNs(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return std::llround(seconds * 1e7);
}

std::int64_t FrameAt(double seconds, double fps)
{
    if (!(seconds > 0) || !(fps > 0))
        return 0;
    return std::llround(seconds * fps);
}

double FrameStart(std::int64_t frame, double fps)
{
    if (frame <= 0 || !(fps > 0))
        return 0.0;
    return double(frame) / fps;
}

std::int64_t FrameCount(double durationSeconds, double fps)
{
    if (!(durationSeconds > 0) || !(fps > 0))
        return 0;
    return std::llround(durationSeconds * fps);
}

} // namespace MediaTime
