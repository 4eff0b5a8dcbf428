#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

class QString;

// Shared palette and building blocks of the program's artwork, so the icons, the
// splash page, the logo and the application icon speak one visual language.
namespace ArtKit {

// The link colour of the about box is the brand blue; the rest is built around it.
inline const QColor Brand { 68, 132, 178 };
inline const QColor BrandLight { 110, 170, 214 };
inline const QColor Navy { 23, 50, 82 };
inline const QColor Ink { 62, 76, 94 };
inline const QColor Outline { 108, 122, 140 };
inline const QColor Paper { 255, 255, 255 };
inline const QColor PaperShade { 226, 233, 241 };
inline const QColor Green { 52, 168, 83 };
inline const QColor GreenDark { 33, 125, 60 };
inline const QColor Red { 220, 68, 55 };
inline const QColor RedDark { 168, 45, 36 };
inline const QColor Orange { 240, 146, 48 };
inline const QColor Yellow { 246, 196, 58 };
inline const QColor Gold { 244, 183, 64 };
inline const QColor Coral { 230, 110, 72 };

enum class CardStyle { Warm, Cool };

// Paints a credit card filling `box` (corner radius scaled to its height):
// gradient body, chip, contactless waves, number and holder lines. With
// `detailed` false only the shapes are drawn, for small sizes.
void paintCard(QPainter &p, const QRectF &box, CardStyle style, bool detailed);

// A soft drop shadow under a rounded rectangle, built from stacked translucent
// rounded rectangles (QPainter has no blur).
void paintShadow(QPainter &p, const QRectF &box, qreal radius, qreal spread, int alpha);

// The greyed form of an enabled icon: grey levels, lightened and half transparent.
QImage disabledFrom(const QImage &enabled);

// Renders a picture drawn in a `logical` coordinate space at `scale` times its size.
template <typename Draw> QImage render(QSize logical, qreal scale, Draw draw);

// Writes `image` as PNG to `folder`/`name`, creating sub-folders; returns false on failure.
bool save(const QImage &image, const QString &folder, const QString &name);

}

template <typename Draw> QImage ArtKit::render(QSize logical, qreal scale, Draw draw)
{
    QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}
