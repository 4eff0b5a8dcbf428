#include "platform/settings/ScreenFit.h"

#include <algorithm>

namespace ScreenFit {

QRect FitInside(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || !frame.isValid())
        return frame;
    return MoveInside(QRect(frame.topLeft(),
                          QSize(std::min(frame.width(), available.width()),
                              std::min(frame.height(), available.height()))),
        available);
}

QRect MoveInside(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || !frame.isValid())
        return frame;
    QRect moved = frame;
    // Right and bottom first, then left and top, so a frame as large as the
    // area (or larger) ends at the area's top-left corner.
    if (moved.right() > available.right())
        moved.moveRight(available.right());
    if (moved.bottom() > available.bottom())
        moved.moveBottom(available.bottom());
    if (moved.left() < available.left())
        moved.moveLeft(available.left());
    if (moved.top() < available.top())
        moved.moveTop(available.top());
    return moved;
}

} // namespace ScreenFit
