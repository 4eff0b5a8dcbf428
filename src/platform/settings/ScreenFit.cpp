#include "platform/settings/ScreenFit.h"

#include <algorithm>

namespace ScreenFit {

QRect FitInside(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || !frame.isValid())
        return frame;
    QRect fitted(frame.topLeft(),
        QSize(std::min(frame.width(), available.width()),
            std::min(frame.height(), available.height())));
    // Right and bottom first, then left and top, so a frame as large as the
    // area ends at the area's corner.
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

} // namespace ScreenFit
