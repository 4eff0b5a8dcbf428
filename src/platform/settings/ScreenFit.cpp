#include "platform/settings/ScreenFit.h"

namespace ScreenFit {

QRect FitInside(const QRect &frame, const QRect &available, const QSize &minimum)
{
    if (available.isEmpty())
        return frame;
    // A side of no length, or less, takes the minimum's, as the window does.
    const QSize size
        = frame.size().expandedTo(QSize(0, 0)).boundedTo(available.size()).expandedTo(minimum);
    const QRect sized(frame.topLeft(), size);
    return sized.isValid() ? MoveInside(sized, available) : frame;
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
