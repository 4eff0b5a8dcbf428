#pragma once

#include <QPixmap>

class QImage;
class QLabel;
class QSize;

// Pictures painted for the screen that shows them. A screen of device pixel
// ratio r gives a room of w x h logical pixels w·r x h·r device pixels; a
// picture made with those pixels and marked with r is drawn pixel for pixel,
// as sharp as its source allows, where one of w x h pixels would be enlarged.
namespace ScreenPicture {

// `source` scaled to fit `room` (logical pixels) at `ratio`, proportions
// kept, marked with `ratio`; at ratio 1 the pixels of `source` fitted to
// `room`.
QPixmap Fitted(const QImage &source, QSize room, qreal ratio);

// True when `label` shows a picture made for another ratio than its screen
// has now: its window went to another screen.
bool MadeForAnotherRatio(const QLabel &label);

} // namespace ScreenPicture
