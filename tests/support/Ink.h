#pragma once

// How heavy a text is drawn: the dark pixels it leaves, on screen or in a
// rendering of its own.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace Ink {

// The pixels of `image` inside `box` (all of it when `box` is null) darker
// than middle grey: glyph strokes, not a light background or antialiasing.
inline int DarkPixels(const QImage &image, QRect box = {})
{
    if (box.isNull())
        box = image.rect();
    box &= image.rect();
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// `text` drawn in black in `font` on a white image with room around it.
inline QImage Text(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    return image;
}

} // namespace Ink
