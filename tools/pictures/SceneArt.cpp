/*
 * Paints the splash page, the about box's logo and the application icon, each in the fixed pixel
 * space set by its header constants. drawSplash layers a gradient background, a falling bar chart,
 * two tilted cards and the shared mark, then its lines of text. drawLogo puts the mark beside a
 * word mark and tag line that shrink to fit, and drawAppIcon is the mark alone at IconSize.
 * paintMark draws in a 256-unit space scaled to its box, so one drawing serves every size.
 * paintMark and paintDownBadge save and restore the painter, but paintBackground and
 * paintPayoffChart leave their pen and brush set, so each later step sets its own.
 */
#include "SceneArt.h"

#include "ArtKit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

using namespace ArtKit;

namespace {

QFont sans(int pixels, bool bold)
{
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A downward arrow in a green disc: the debt going down.
void paintDownBadge(QPainter &p, const QPointF &centre, qreal radius)
{
    // The save and restore keep this badge's pen and brush from leaking into the rest of
    // paintMark, which calls it last.
    p.save();
    QLinearGradient fill(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    fill.setColorAt(0, Green.lighter(118));
    fill.setColorAt(1, GreenDark);
    // The ring's width is 12% of the radius, so the radius of 40 that paintMark uses gives a ring
    // 4.8 units wide.
    p.setPen(QPen(Paper, radius * 0.12));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    // The arrow spans 1.05 s above and below the centre, about half the radius each way, so it
    // stays inside the disc. With radius 40, s is 20 and the arrow runs from y -21 to +21.
    const qreal s = radius * 0.5;
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-s * 0.32, -s * 1.05));
    arrow.lineTo(centre + QPointF(s * 0.32, -s * 1.05));
    arrow.lineTo(centre + QPointF(s * 0.32, s * 0.05));
    arrow.lineTo(centre + QPointF(s * 0.85, s * 0.05));
    arrow.lineTo(centre + QPointF(0, s * 1.05));
    arrow.lineTo(centre + QPointF(-s * 0.85, s * 0.05));
    arrow.lineTo(centre + QPointF(-s * 0.32, s * 0.05));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawPath(arrow);
    p.restore();
}

// The program's mark: two cards fanned out and the green "going down" badge,
// drawn into a square `box`. The icon and the logo share it.
void paintMark(QPainter &p, const QRectF &box, bool withTile)
{
    // Every coordinate below is in a 256-unit square. The 84-pixel splash box gives u ≈ 0.33, and
    // the icon's 256 box gives u = 1.
    const qreal u = box.width() / 256.0;
    p.save();
    p.translate(box.topLeft());
    p.scale(u, u);
    if (withTile) {
        const QRectF tile(8, 8, 240, 240);
        paintShadow(p, tile.translated(0, 3), 52, 6, 60);
        QLinearGradient fill(tile.topLeft(), tile.bottomRight());
        fill.setColorAt(0, QColor(36, 78, 124));
        fill.setColorAt(1, Navy);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(tile, 52, 52);
        QRadialGradient glow(QPointF(70, 50), 200);
        glow.setColorAt(0, QColor(110, 170, 214, 110));
        glow.setColorAt(1, QColor(110, 170, 214, 0));
        p.setBrush(glow);
        p.drawRoundedRect(tile, 52, 52);
    }
    // The card is centred on the origin, so each rotate below turns it about its own centre.
    const QRectF card(-82, -52, 164, 104);
    p.save();
    p.translate(122, 112);
    p.rotate(-18);
    // This shift comes after the rotation, so it moves the back card along its tilted axes rather
    // than the page's.
    p.translate(-10, -14);
    paintShadow(p, card, 10, 6, 50);
    paintCard(p, card, CardStyle::Cool, false);
    p.restore();
    p.save();
    p.translate(122, 126);
    p.rotate(-4);
    paintShadow(p, card.translated(0, 4), 10, 8, 70);
    paintCard(p, card, CardStyle::Warm, false);
    // A stripe of number groups reads as "card" even at small sizes.
    p.setPen(QPen(QColor(255, 255, 255, 225), 7, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(-64 + 34 * i, 20), QPointF(-44 + 34 * i, 20));
    p.restore();
    // The badge is drawn after both cards so it overlaps them. At centre 186 with radius 40 it
    // reaches 226, which is inside the tile's edge at 248.
    paintDownBadge(p, QPointF(186, 186), 40);
    p.restore();
}

void paintBackground(QPainter &p, const QRectF &area)
{
    QLinearGradient base(area.topLeft(), area.bottomRight());
    base.setColorAt(0, QColor(14, 36, 64));
    base.setColorAt(0.55, QColor(28, 70, 114));
    base.setColorAt(1, QColor(46, 110, 160));
    p.fillRect(area, base);

    // The glow and the rings use fixed splash coordinates rather than `area`, so they assume the
    // SplashWidth x SplashHeight space.
    QRadialGradient glow(QPointF(860, 300), 520);
    glow.setColorAt(0, QColor(120, 180, 225, 90));
    glow.setColorAt(1, QColor(120, 180, 225, 0));
    p.fillRect(area, glow);

    // Faint concentric rings give depth without competing with the card.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        // Ring opacity falls from 14 to 4 as the radius grows from 220 to 670, so the outer rings
        // fade.
        p.setPen(QPen(QColor(255, 255, 255, 14 - 2 * i), 2));
        const qreal r = 220 + 90 * i;
        p.drawEllipse(QPointF(860, 330), r, r);
    }
}

// Falling bars with a trend line: a balance paid down month after month.
void paintPayoffChart(QPainter &p, const QRectF &area)
{
    const int bars = 12;
    const qreal gap = area.width() / bars;
    QPolygonF trend;
    for (int i = 0; i < bars; ++i) {
        // `share` falls from 1 to 1/12, and squaring it makes the bars drop fast at first. With a
        // height of 150, bar 0 is 150 high and bar 11 is about 19.
        const qreal share = 1.0 - static_cast<qreal>(i) / bars;
        const qreal height = area.height() * (0.12 + 0.88 * share * share);
        const QRectF bar(
            area.left() + i * gap + gap * 0.18, area.bottom() - height, gap * 0.64, height);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, QColor(255, 255, 255, 70));
        fill.setColorAt(1, QColor(255, 255, 255, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(bar, 4, 4);
        trend << QPointF(bar.center().x(), bar.top() - 14);
    }
    p.setPen(QPen(QColor(120, 220, 140), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Through the midpoints between bar tops, so the line bends smoothly at every bar.
    QPainterPath path(trend.first());
    // Each segment curves toward a bar's point and ends halfway to the next one. The final lineTo
    // reaches the last point, which no quadTo ends on.
    for (int i = 1; i + 1 < trend.size(); ++i)
        path.quadTo(trend[i], (trend[i] + trend[i + 1]) / 2);
    path.lineTo(trend.last());
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 140));
    // The ringed dot marks the trend's end, the last month.
    const QPointF end = trend.last();
    p.drawEllipse(end, 9, 9);
    p.setBrush(Paper);
    p.drawEllipse(end, 4, 4);
}

}

void SceneArt::drawSplash(QPainter &p)
{
    const QRectF area(0, 0, SplashWidth, SplashHeight);
    paintBackground(p, area);
    // The chart covers x 735 to 1125 and y 585 to 735, below the cards and within the 1196-wide
    // splash.
    paintPayoffChart(p, QRectF(735, 585, 390, 150));

    const QRectF card(-230, -145, 460, 290);
    p.save();
    // The cool card is painted first, so the warm card in front overlaps it.
    p.translate(905, 300);
    p.rotate(-14);
    paintShadow(p, card.translated(0, 14), 26, 22, 90);
    paintCard(p, card, CardStyle::Cool, true);
    p.restore();
    p.save();
    p.translate(800, 370);
    p.rotate(-5);
    paintShadow(p, card.translated(0, 18), 26, 26, 110);
    paintCard(p, card, CardStyle::Warm, true);
    p.restore();

    const qreal left = 92;
    paintMark(p, QRectF(left - 6, 64, 84, 84), true);
    QFont eyebrow = sans(22, true);
    eyebrow.setLetterSpacing(QFont::PercentageSpacing, 118);
    p.setFont(eyebrow);
    p.setPen(QColor(170, 208, 238));
    p.drawText(QPointF(left + 96, 114), QStringLiteral("A COURSE ON CREDIT-CARD DEBT"));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 140));
    p.drawRoundedRect(QRectF(left + 4, 556, 96, 8), 4, 4);

    p.setFont(sans(150, true));
    // A faint copy offset by (3, 5) is drawn first and acts as a drop shadow under the white
    // title.
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(QPointF(left + 3, 720 + 5), QStringLiteral("Penwick"));
    p.setPen(Paper);
    p.drawText(QPointF(left, 720), QStringLiteral("Penwick"));

    p.setFont(sans(44, false));
    p.setPen(QColor(214, 232, 248));
    p.drawText(
        QPointF(left + 6, 786), QStringLiteral("Understanding and beating credit-card debt"));

    QFont note = sans(26, true);
    note.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(note);
    p.setPen(QColor(150, 196, 232));
    p.drawText(QPointF(left + 6, 838),
        QStringLiteral("EIGHT VIDEO CHAPTERS  \u2022  PAYMENT CALCULATOR  \u2022  BUDGET"));
}

void SceneArt::drawLogo(QPainter &p)
{
    const qreal markSize = 150;
    // The mark is centred vertically: (196 − 150) / 2 = 23.
    const QRectF mark(6, (LogoHeight - markSize) / 2, markSize, markSize);
    paintMark(p, mark, true);

    const qreal textLeft = mark.right() + 16;
    // The text starts at 172, leaving 400 − 172 − 6 = 222 pixels for the word mark and tag line.
    const qreal room = LogoWidth - textLeft - 6;
    // 70 pixels is the largest size. The loop below only ever shrinks it.
    QFont title = sans(70, true);
    // Shrink the word mark until it fits beside the mark.
    while (QFontMetricsF(title).horizontalAdvance(QStringLiteral("Penwick")) > room)
        title.setPixelSize(title.pixelSize() - 1);
    p.setFont(title);
    p.setPen(Navy);
    p.drawText(QPointF(textLeft, 108), QStringLiteral("Penwick"));

    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawRoundedRect(QRectF(textLeft + 3, 124, 56, 5), 2.5, 2.5);

    QFont tag = sans(17, false);
    // The tag line starts at 17 pixels and shrinks one pixel per pass against the same room.
    while (QFontMetricsF(tag).horizontalAdvance(QStringLiteral("Beating credit-card debt")) > room)
        tag.setPixelSize(tag.pixelSize() - 1);
    p.setFont(tag);
    p.setPen(Brand.darker(115));
    p.drawText(QPointF(textLeft + 3, 154), QStringLiteral("Beating credit-card debt"));
}

void SceneArt::drawAppIcon(QPainter &p)
{
    // The mark fills the full IconSize box, so u is 1. The smaller icon sizes come from callers
    // scaling the painter down before this call.
    paintMark(p, QRectF(0, 0, IconSize, IconSize), true);
}
