#pragma once

#include <cstdint>

// The player's arithmetic between mpv's seconds and the 100 ns times and frame
// numbers its callers see. Frame n starts at n / fps seconds.
namespace MediaTime {

// Seconds to 100 ns units, to the nearest unit; 0 for a negative or unknown time.
std::int64_t ToHundredNs(double seconds);
// The frame shown at `seconds`: the nearest frame start, so a picture's own
// start time maps back to its number despite rounding; 0 below zero.
std::int64_t FrameAt(double seconds, double fps);
// The start time of `frame` in seconds.
double FrameStart(std::int64_t frame, double fps);
// Frames in a duration: duration times frame rate, to the nearest frame.
std::int64_t FrameCount(double durationSeconds, double fps);

} // namespace MediaTime
