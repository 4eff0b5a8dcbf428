#include "platform/settings/ScreenFit.h"

namespace ScreenFit {

QRect FitInside(const QRect &frame, const QRect &available, const QSize &minimum)
{
    if (available.isEmpty() || !frame.isValid())
        return frame;
    const QSize size = frame.size().boundedTo(available.size()).expandedTo(minimum);
    return MoveInside(QRect(frame.topLeft(), size), available);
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
