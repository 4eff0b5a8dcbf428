#pragma once

#include <QRect>

// Where a window goes so that it lies wholly in a screen's available area.
// Pure geometry: callers pass the window's outer rectangle (title bar and
// borders included) and the area; nothing here touches a window.
namespace ScreenFit {

// `frame` limited to the size of `available`, then moved the least distance
// that puts it inside `available`. A frame already inside comes back as it is;
// an empty `available` (no screen known) leaves `frame` unchanged.
QRect FitInside(const QRect &frame, const QRect &available);

} // namespace ScreenFit
