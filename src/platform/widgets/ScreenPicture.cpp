/*
 * Scales images to the device pixels of a room and tags them with the ratio, so they are drawn
 * pixel for pixel. It also tells whether a label's picture was made for another ratio.
 */
#include "platform/widgets/ScreenPicture.h"

#include <QImage>
#include <QLabel>
#include <cmath>

QPixmap ScreenPicture::Fitted(const QImage &source, QSize room, qreal ratio)
{
    // Rounded down, so the picture never spills over its room in logical pixels.
    const QSize device(
        int(std::floor(room.width() * ratio)), int(std::floor(room.height() * ratio)));
    QPixmap picture
        = QPixmap::fromImage(source.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

bool ScreenPicture::MadeForAnotherRatio(const QLabel &label)
{
    const QPixmap shown = label.pixmap();
    return !shown.isNull() && !qFuzzyCompare(shown.devicePixelRatio(), label.devicePixelRatioF());
}
