/*
 * Draws the shared artwork pieces and writes the results to disk. The pieces are a card with a
 * gradient body, a sheen and a chip, plus more detail on request, and a drop shadow made of
 * stacked translucent rounded rectangles. It can also make a greyed copy of an image and save an
 * image as PNG into folders it creates. Both painting functions wrap their work in save and
 * restore, so the caller's pen, brush, font and clip come back unchanged.
 */
#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

namespace ArtKit {

void paintCard(QPainter &p, const QRectF &box, CardStyle style, bool detailed)
{
    const qreal w = box.width();
    const qreal h = box.height();
    // The radius scales with the height, so a 120-high card gets corners of 10.8 whatever its
    // width.
    const qreal radius = h * 0.09;
    p.save();

    QLinearGradient body(box.topLeft(), box.bottomRight());
    if (style == CardStyle::Warm) {
        body.setColorAt(0, Gold.lighter(108));
        body.setColorAt(1, Coral);
    } else {
        body.setColorAt(0, QColor(72, 168, 200));
        body.setColorAt(1, QColor(38, 92, 150));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(box, radius, radius);

    // A broad sheen across the upper half keeps the flat body from looking dull.
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    // Clipping to the card's own rounded outline keeps the sheen inside the corners. Clipping is
    // switched off again before the chip so later shapes are not cut.
    p.setClipPath(clip);
    QPainterPath sheen;
    sheen.moveTo(box.left(), box.top());
    sheen.lineTo(box.left() + w * 0.62, box.top());
    // The sheen runs along the top to 62% of the width, then curves down to the left edge at 70%
    // of the height, so it covers the upper-left part.
    sheen.cubicTo(box.left() + w * 0.45, box.top() + h * 0.45, box.left() + w * 0.2,
        box.top() + h * 0.62, box.left(), box.top() + h * 0.7);
    sheen.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawPath(sheen);
    p.setClipping(false);

    // The chip is placed by proportions: in a 200 x 120 box it sits 18 from the left and 36 from
    // the top, 30 wide and 24 high.
    const QRectF chip(box.left() + w * 0.09, box.top() + h * 0.3, w * 0.15, h * 0.2);
    QLinearGradient chipFill(chip.topLeft(), chip.bottomRight());
    chipFill.setColorAt(0, QColor(252, 232, 170));
    chipFill.setColorAt(1, QColor(214, 170, 80));
    p.setBrush(chipFill);
    // qMax keeps the chip rim at least 0.6 wide, so it stays visible on very small cards.
    p.setPen(QPen(QColor(150, 110, 40, 170), qMax(0.6, h * 0.006)));
    p.drawRoundedRect(chip, chip.height() * 0.18, chip.height() * 0.18);

    // This path returns early, so it must restore here to match the save at the start.
    if (!detailed) {
        p.restore();
        return;
    }

    p.setPen(QPen(QColor(150, 110, 40, 150), h * 0.008));
    p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
    p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));

    // Contactless waves beside the chip.
    p.setPen(QPen(QColor(255, 255, 255, 200), h * 0.018, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF waveOrigin(chip.right() + w * 0.04, chip.center().y());
    // Three arcs with radii 0.045h, 0.09h and 0.135h share one centre just right of the chip.
    // Angles are in sixteenths of a degree: a start of -45 and a span of 90 open each arc to the
    // right.
    for (int i = 1; i <= 3; ++i) {
        const qreal r = h * 0.045 * i;
        p.drawArc(QRectF(waveOrigin.x() - r, waveOrigin.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }

    QFont mono("Liberation Mono");
    mono.setBold(true);
    mono.setPixelSize(qRound(h * 0.105));
    p.setFont(mono);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(QRectF(box.left() + w * 0.09, box.top() + h * 0.56, w * 0.85, h * 0.14),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("4821 1020 7000 2070"));

    QFont small("Liberation Sans");
    small.setBold(true);
    small.setPixelSize(qRound(h * 0.065));
    small.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 210));
    p.drawText(QRectF(box.left() + w * 0.09, box.top() + h * 0.76, w * 0.5, h * 0.12),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PENWICK LEARNER"));
    small.setPixelSize(qRound(h * 0.05));
    p.setFont(small);
    p.drawText(QRectF(box.left() + w * 0.6, box.top() + h * 0.76, w * 0.14, h * 0.12),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("12/30"));

    // Two overlapping discs stand for the card network mark.
    const qreal d = h * 0.17;
    // The second disc is shifted by 0.6d, so the pair ends exactly 0.09w from the right edge. Its
    // bottom sits 0.1h above the card's bottom.
    const QPointF mark(box.right() - w * 0.09 - d * 1.6, box.bottom() - h * 0.1 - d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(mark, QSizeF(d, d)));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(mark + QPointF(d * 0.6, 0), QSizeF(d, d)));
    p.restore();
}

void paintShadow(QPainter &p, const QRectF &box, qreal radius, qreal spread, int alpha)
{
    p.save();
    p.setPen(Qt::NoPen);
    const int steps = 12;
    for (int i = steps; i >= 1; --i) {
        // Layers go from the widest to the narrowest and each is alpha/12 opaque. The box area is
        // covered by all 12 layers and the outer rim by one, which gives the fade. With alpha 120
        // each layer has 10; an alpha under 12 gives 0.
        const qreal grow = spread * i / steps;
        p.setBrush(QColor(0, 0, 0, alpha / steps));
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    p.restore();
}

QImage disabledFrom(const QImage &enabled)
{
    // Converting to Format_ARGB32 makes each scan line an array of unpremultiplied QRgb values,
    // which the pointer cast below depends on.
    QImage out = enabled.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // The grey level is squeezed into 150..240, so black becomes 150 and white 240. Alpha
            // is cut to 60%, so 255 becomes 153.
            const int grey = 150 + qGray(c) * 90 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 60 / 100);
        }
    }
    return out;
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    // The name may hold sub-folders, so the code creates the parent folder of the full path, not
    // just the given folder.
    const QString path = QDir(folder).filePath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The format is forced to PNG whatever extension the name has.
    return image.save(path, "PNG");
}

}
