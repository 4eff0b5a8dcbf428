#pragma once

#include <QRect>

// Where a window goes so that it lies wholly in a screen's available area.
// Pure geometry: callers pass the window's outer rectangle (title bar and
// borders included) and the area; nothing here touches a window.
namespace ScreenFit {

// `frame` limited to the size of `available`, but never below `minimum` (the
// window's smallest outer size), then moved as MoveInside moves it; a side
// stored as zero or less takes the minimum's length. A frame already inside
// comes back as it is; an empty `available` (no screen known), or a frame
// with no valid size even at the minimum, leaves `frame` unchanged.
QRect FitInside(const QRect &frame, const QRect &available, const QSize &minimum = QSize());

// `frame` moved the least distance that puts it inside `available`, keeping
// its size; where it is larger than the area, its left or top edge goes to
// the area's, so the title bar and the left edge stay reachable. An empty
// `available` leaves `frame` unchanged.
QRect MoveInside(const QRect &frame, const QRect &available);

} // namespace ScreenFit
