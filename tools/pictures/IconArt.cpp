/*
 * Paints each small icon with plain QPainter calls in a 16 x 16 space and collects the drawers
 * into three constant tables that the public functions return as spans. Many drawers are built
 * from shared helpers for pages, text lines, round badges, triangles, windows and text glyphs.
 * Helpers set the pen and brush they need and leave them changed, so each drawer sets its own
 * before drawing. Only triangle saves and restores the painter, because it translates and rotates
 * it. The lists pair a drawer with a disabled flag that this code stores but never reads.
 */
#include "IconArt.h"

#include "ArtKit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>
#include <array>

using namespace ArtKit;

namespace {

QPen line(const QColor &colour, qreal width = 1.0)
{
    // Round caps and joins keep short strokes at this size from ending in hard square corners.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded top-right corner. Edges sit on half pixels so
// one-pixel strokes stay sharp at 16 x 16.
void page(QPainter &p, const QRectF &r, const QColor &fill = Paper)
{
    // The sheet outline cuts off a 3-unit corner. The corner path is left open: filling it closes
    // the fold triangle in PaperShade, while the stroke draws only its two inner edges.
    const qreal fold = 3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(line(Outline));
    p.setBrush(fill);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(PaperShade);
    p.drawPath(corner);
}

void textLines(QPainter &p, qreal left, qreal right, std::initializer_list<qreal> ys)
{
    // Each y gives one grey line, one unit wide, from left to right. Callers pass half-pixel ys so
    // the lines fall on whole pixel rows.
    p.setPen(line(QColor(160, 172, 188)));
    for (const qreal y : ys)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// A round button: vertical gradient from the lighter tone and a darker rim.
void badge(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    // The gradient spans the circle's height, from 125% lighter at the top to the base colour at
    // the bottom.
    QLinearGradient fill(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour);
    p.setPen(line(colour.darker(135)));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

// A triangle pointing along `degrees` (0 = right, 90 = down), centred on `centre`.
void triangle(QPainter &p, const QPointF &centre, qreal size, qreal degrees, const QColor &colour)
{
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    QPainterPath tri;
    // The tip sits 0.62 size ahead of the centre and the base 0.38 behind it, with a half-height
    // of 0.6 size. For a size of 6.4 the tip is at 3.97, the base at -2.43 and the half-height is
    // 3.84.
    tri.moveTo(size * 0.62, 0);
    tri.lineTo(-size * 0.38, -size * 0.6);
    tri.lineTo(-size * 0.38, size * 0.6);
    tri.closeSubpath();
    // A thin outline in the fill colour with round joins softens the three points slightly.
    p.setPen(QPen(colour, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(tri);
    p.restore();
}

void arrowBadge(QPainter &p, qreal degrees)
{
    badge(p, QPointF(8, 8), 6.5, Brand);
    // A rightward triangle looks off-centre unless nudged against its point.
    const qreal shift = 0.5;
    // The nudge moves the triangle half a unit back from the way it points. For 0 degrees the
    // centre becomes (7.5, 8). For -90 degrees it becomes (8, 8.5), half a unit down for an upward
    // arrow.
    const QPointF nudge(
        -shift * qCos(qDegreesToRadians(degrees)), -shift * qSin(qDegreesToRadians(degrees)));
    triangle(p, QPointF(8.4, 8) + nudge - QPointF(0.4, 0), 6.4, degrees, Paper);
}

// A small application window: white body, coloured title bar, grey rim.
QRectF window(QPainter &p, const QRectF &r, const QColor &title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    // The body is filled, then the title bar is filled over it, then the rim is stroked last so it
    // lies on top of both.
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(title);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3.5));
    p.setPen(line(title.darker(130)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 1.5, 1.5);
    // Returns the client area under the 3.5-high title bar, inset by one unit: (0.5, 1.5, 15, 13)
    // gives (1.5, 5.5, 13, 8).
    return r.adjusted(1, 4, -1, -1);
}

void glyph(QPainter &p, const QRectF &r, const QString &text, int pixels, const QColor &colour)
{
    QFont font("Liberation Sans");
    font.setBold(true);
    // The pixel size is given in the painter's 16 x 16 units, so the text grows with the render
    // scale.
    font.setPixelSize(pixels);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void drawClose(QPainter &p)
{
    // The wide dark stroke is drawn first and the narrower light one on top, which leaves a dark
    // rim around each bar.
    for (const auto &[colour, width] : { std::pair { RedDark, 4.4 }, { Red.lighter(112), 2.4 } }) {
        p.setPen(line(colour, width));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
}

void drawBook(QPainter &p)
{
    p.setPen(line(Brand.darker(120)));
    p.setBrush(Brand);
    p.drawRoundedRect(QRectF(0.5, 4.5, 15, 10), 1.5, 1.5);
    for (const int side : { -1, 1 }) {
        QPainterPath leaf;
        leaf.moveTo(8, 4.5);
        // The side of -1 or 1 mirrors the same leaf about x = 8.
        leaf.quadTo(8 + side * 3.5, 1.5, 8 + side * 6.5, 2.5);
        leaf.lineTo(8 + side * 6.5, 12.5);
        leaf.quadTo(8 + side * 3.5, 11.5, 8, 13.5);
        leaf.closeSubpath();
        p.setPen(line(Outline));
        p.setBrush(Paper);
        p.drawPath(leaf);
    }
    p.setPen(line(QColor(160, 172, 188)));
    for (const int side : { -1, 1 })
        for (const qreal y : { 5.5, 7.5, 9.5 })
            p.drawLine(QPointF(8 + side * 2, y), QPointF(8 + side * 5, y - 0.5));
}

void drawChapter(QPainter &p)
{
    page(p, QRectF(1.5, 0.5, 10, 13));
    textLines(p, 3.5, 7.5, { 3.5, 5.5, 7.5 });
    badge(p, QPointF(11, 11), 4.5, Green);
    triangle(p, QPointF(11.5, 11), 4.4, 0, Paper);
}

void drawFilm(QPainter &p)
{
    p.setPen(line(Navy));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 232, 240));
    // The loop puts holes at x = 2, 5, 8 and 11, four along the top and four along the bottom.
    for (int x = 2; x <= 13; x += 3) {
        p.drawRect(QRectF(x, 3.5, 1.5, 1.5));
        p.drawRect(QRectF(x, 11, 1.5, 1.5));
    }
    p.setBrush(BrandLight);
    p.drawRect(QRectF(2, 6, 12, 4));
    triangle(p, QPointF(8.3, 8), 3.6, 0, Paper);
}

void drawPlay(QPainter &p)
{
    badge(p, QPointF(8, 8), 6.5, Green);
    triangle(p, QPointF(8.6, 8), 6.4, 0, Paper);
}

void drawUp(QPainter &p)
{
    arrowBadge(p, -90);
}
void drawDown(QPainter &p)
{
    arrowBadge(p, 90);
}
void drawLeft(QPainter &p)
{
    arrowBadge(p, 180);
}
void drawRight(QPainter &p)
{
    arrowBadge(p, 0);
}

void drawToolBar(QPainter &p)
{
    const QRectF body = window(p, QRectF(0.5, 1.5, 15, 13), Brand);
    p.setPen(Qt::NoPen);
    p.setBrush(PaperShade);
    p.drawRect(QRectF(body.left(), body.top(), body.width(), 3.5));
    const std::array colours { Green, Orange, Brand };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        p.setBrush(colours[i]);
        // The three buttons start 1, 4.5 and 8 units into the client area, each 2.5 wide.
        p.drawRoundedRect(QRectF(body.left() + 1 + 3.5 * i, body.top() + 0.75, 2.5, 2), 0.5, 0.5);
    }
    textLines(p, body.left() + 1.5, body.right() - 1.5, { 10.5, 12.5 });
}

void drawCalculator(QPainter &p)
{
    p.setPen(line(Navy));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 238, 206));
    p.drawRect(QRectF(4, 2, 8, 3.5));
    p.setPen(line(GreenDark, 0.9));
    p.drawLine(QPointF(8, 4.25), QPointF(10.8, 4.25));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Keys are 2 x 1.9, placed 3 apart across and 2.75 apart down, in rows at y 7, 9.75
            // and 12.5. Only the bottom-right key is orange.
            const bool equals = row == 2 && col == 2;
            p.setBrush(equals ? Orange : QColor(218, 224, 232));
            p.drawRect(QRectF(4 + 3 * col, 7 + 2.75 * row, 2, 1.9));
        }
}

void drawGlobe(QPainter &p)
{
    // Centred on a pixel centre so the meridian and the equator land on whole pixels.
    const QPointF centre(7.5, 7.5);
    QLinearGradient sea(0, 0.5, 0, 14.5);
    sea.setColorAt(0, BrandLight);
    sea.setColorAt(1, Brand);
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(centre, 7, 7);
    p.setPen(line(QColor(255, 255, 255, 235), 1));
    p.setBrush(Qt::NoBrush);
    // The narrow 3-wide ellipse gives the meridians. The two arcs below draw the upper part of an
    // ellipse above the equator and the lower part of one below it.
    p.drawEllipse(centre, 3, 7);
    p.drawLine(QPointF(0.5, 7.5), QPointF(14.5, 7.5));
    p.setPen(line(QColor(255, 255, 255, 170), 1));
    p.drawArc(QRectF(1.5, 3.5, 12, 4), 20 * 16, 140 * 16);
    p.drawArc(QRectF(1.5, 7.5, 12, 4), 200 * 16, 140 * 16);
    p.setPen(line(Brand.darker(140)));
    // The rim is stroked last so it covers the ends of the white lines.
    p.drawEllipse(centre, 7, 7);
}

void drawSidePanel(QPainter &p)
{
    const QRectF body = window(p, QRectF(0.5, 1.5, 15, 13), Brand);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 221, 238));
    // The side bar is 5 wide and as tall as the client area. Its three blue entries sit at y 6.5,
    // 9 and 11.5.
    p.drawRect(QRectF(body.left(), body.top(), 5, body.height()));
    p.setBrush(Brand);
    for (const qreal y : { 6.5, 9.0, 11.5 })
        p.drawRect(QRectF(body.left() + 1, y, 3, 1.2));
    textLines(p, 8.5, 12.5, { 7.5, 9.5, 11.5 });
}

void drawQuestion(QPainter &p)
{
    badge(p, QPointF(8, 8), 7, Brand);
    glyph(p, QRectF(0, 0.5, 16, 16), QStringLiteral("?"), 12, Paper);
}

// An arc ending in an arrowhead, angles in degrees counter-clockwise from three o'clock.
void arcArrow(
    QPainter &p, const QPointF &centre, qreal radius, qreal start, qreal span, const QColor &colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // drawArc takes sixteenths of a degree, hence the rounding after multiplying by 16.
    p.drawArc(box, qRound(start * 16), qRound(span * 16));
    const qreal end = qDegreesToRadians(start + span);
    // The sine is subtracted because angles turn counter-clockwise while screen y grows downward.
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    // Tangent in the direction of travel; screen y grows downwards.
    const qreal sign = span < 0 ? -1 : 1;
    // The tangent of (cos, -sin) is (-sin, -cos), flipped when the span is negative. For the blue
    // loop arc the end is 320 degrees, the tip is near (12, 11.3) and along is about (0.64,
    // -0.77). The head's point lies 2.6 ahead of the tip, and its base runs 2.6 to each side.
    const QPointF along(-qSin(end) * sign, -qCos(end) * sign);
    const QPointF across(along.y(), -along.x());
    QPainterPath head;
    head.moveTo(tip + along * 2.6);
    head.lineTo(tip + across * 2.6);
    head.lineTo(tip - across * 2.6);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void drawLoop(QPainter &p)
{
    // The arcs run from 200 to 320 and from 20 to 140 degrees, leaving 60-degree gaps where the
    // arrowheads sit.
    arcArrow(p, QPointF(8, 8), 5.2, 200, 120, Brand);
    arcArrow(p, QPointF(8, 8), 5.2, 20, 120, Green);
}

void drawCard(QPainter &p)
{
    // At this size the back of a card, with its dark stripe, reads best.
    QLinearGradient body(0, 2, 16, 14);
    body.setColorAt(0, Gold);
    body.setColorAt(1, Coral);
    p.setPen(line(Coral.darker(135)));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(QRectF(1, 5, 14, 2));
    p.setPen(line(Paper));
    p.drawLine(QPointF(2.5, 10.5), QPointF(5.5, 10.5));
    p.drawLine(QPointF(7.5, 10.5), QPointF(9.5, 10.5));
}

void drawCoin(QPainter &p)
{
    badge(p, QPointF(8, 8), 7, Gold);
    p.setPen(line(QColor(200, 140, 30), 0.8));
    p.setBrush(Qt::NoBrush);
    // The inner ring at radius 5 gives the coin a raised rim inside the badge's edge.
    p.drawEllipse(QPointF(8, 8), 5, 5);
    glyph(p, QRectF(0, 0.5, 16, 15), QStringLiteral("$"), 9, QColor(150, 95, 10));
}

void drawDebtDown(QPainter &p)
{
    const std::array colours { Red, Orange, Yellow, Green };
    const std::array heights { 12.0, 9.0, 6.0, 3.5 };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The bars stand on y = 15 with heights 12, 9, 6 and 3.5, spaced 3.75 apart. Moving the
        // top-left corner by half a unit puts the one-unit outline on half pixels: the first bar
        // is drawn as (1.5, 3.5, 2.25, 11.5).
        const QRectF bar(1 + 3.75 * i, 15 - heights[i], 2.75, heights[i]);
        p.setPen(line(colours[i].darker(125)));
        p.setBrush(colours[i]);
        p.drawRect(bar.adjusted(0.5, 0.5, 0, 0));
    }
}

void drawPrinter(QPainter &p)
{
    // The paper is drawn first so the printer body covers its lower half. The output sheet at the
    // front is drawn after the body, on top of it.
    page(p, QRectF(3.5, 0.5, 9, 6));
    QLinearGradient body(0, 5, 0, 12);
    body.setColorAt(0, QColor(120, 134, 152));
    body.setColorAt(1, QColor(78, 92, 110));
    p.setPen(line(QColor(58, 70, 86)));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 6.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(QPointF(13, 7.5), 0.9, 0.9);
    p.setPen(line(Outline));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 9.5, 9, 6));
    textLines(p, 5.5, 10.5, { 11.5, 13.5 });
}

void drawOptions(QPainter &p)
{
    p.setPen(line(Outline));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 11), 2, 2);
    // A thick paper-coloured stroke first cuts a gap through the box outline, then the green tick
    // goes on top. The tick runs past the box's right edge to (14, 2.5).
    p.setPen(line(Paper, 4));
    QPainterPath tick;
    tick.moveTo(4, 7.5);
    tick.lineTo(7, 10.5);
    tick.lineTo(14, 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.setPen(line(Green, 2.2));
    p.drawPath(tick);
}

void drawScore(QPainter &p)
{
    const QPointF centre(8, 11.5);
    const qreal radius = 6.2;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const std::array colours { Red, Orange, Yellow, Green };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        p.setPen(QPen(colours[i], 3.2, Qt::SolidLine, Qt::FlatCap));
        // Four 44-degree arcs start at 180, 135, 90 and 45 degrees and run clockwise, leaving
        // one-degree gaps, red on the left and green on the right.
        p.drawArc(box, (180 - 45 * static_cast<int>(i)) * 16, -44 * 16);
    }
    const qreal angle = qDegreesToRadians(52.0);
    p.setPen(line(Ink, 1.6));
    p.drawLine(centre, centre + QPointF(qCos(angle), -qSin(angle)) * 5.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(centre, 1.8, 1.8);
}

void drawBudget(QPainter &p)
{
    // The shaded back page is drawn first so the front page overlaps it.
    page(p, QRectF(4.5, 0.5, 10, 12), PaperShade);
    page(p, QRectF(1.5, 3.5, 10, 12));
    textLines(p, 3.5, 7, { 5.5 });
    // The three slices split 70 / 20 / 10, the budget's own proportions.
    const QRectF pie(2.5, 6.5, 8, 8);
    p.setPen(QPen(Paper, 0.6));
    p.setBrush(Brand);
    // The slices start at twelve o'clock and run clockwise: 252 degrees is 70% of a turn, 72 is
    // 20% and 36 is 10%. Each slice starts where the one before ended, at 90, -162 and -234.
    p.drawPie(pie, 90 * 16, -252 * 16);
    p.setBrush(Green);
    p.drawPie(pie, (90 - 252) * 16, -72 * 16);
    p.setBrush(Orange);
    p.drawPie(pie, (90 - 324) * 16, -36 * 16);
}

void drawDebtSoftware(QPainter &p)
{
    const QRectF body = window(p, QRectF(0.5, 1.5, 15, 13), Brand);
    const std::array colours { Red, Orange, Green };
    const std::array lengths { 6.0, 4.5, 7.0 };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The rows are 3 apart, starting 1.5 below the client top: y = 7, 10 and 13 for this
        // window.
        const qreal y = body.top() + 1.5 + 3 * i;
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRect(QRectF(body.left() + 1, y, 2.5, 2));
        p.setPen(line(QColor(150, 162, 178)));
        p.drawLine(QPointF(body.left() + 5, y + 1), QPointF(body.left() + 5 + lengths[i], y + 1));
    }
}

void drawPreview(QPainter &p)
{
    page(p, QRectF(1.5, 0.5, 10, 13));
    textLines(p, 3.5, 8.5, { 3.5, 5.5 });
    p.setPen(line(Ink, 2.6));
    p.drawLine(QPointF(11.5, 11.5), QPointF(14.5, 14.5));
    p.setPen(line(Ink, 1.4));
    p.setBrush(QColor(214, 232, 246));
    // The handle is drawn before the lens so the lens covers the handle's inner end.
    p.drawEllipse(QPointF(9, 9), 3.4, 3.4);
}

// Indices 0, 2, 6, 8, 10, 11, 13 and 20 to 22 carry the meanings the window's menus
// and group captions rely on; the others are spare pictures in the same style.
// The chapter player's tool-button glyphs, drawn in the same 16 x 16 space and
// rendered larger: a round badge with the button's sign.
void drawGlyphPlay(QPainter &p)
{
    badge(p, QPointF(8, 8), 7, Green);
    triangle(p, QPointF(8.7, 8), 7, 0, Paper);
}

void drawGlyphPause(QPainter &p)
{
    badge(p, QPointF(8, 8), 7, Orange);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(5, 4.5, 2.2, 7), 0.5, 0.5);
    p.drawRoundedRect(QRectF(8.8, 4.5, 2.2, 7), 0.5, 0.5);
}

void drawGlyphStop(QPainter &p)
{
    badge(p, QPointF(8, 8), 7, Red);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(5, 5, 6, 6), 0.7, 0.7);
}

// A film strip with a list of chapters beside a blue badge: choose a chapter.
void drawGlyphNew(QPainter &p)
{
    p.setPen(line(Navy, 0.8));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(0.5, 1.5, 9, 13), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 232, 240));
    // There are five holes on each side, at y 2.5, 5, 7.5, 10 and 12.5. The two blue frames fill
    // the space between them.
    for (qreal y = 2.5; y <= 12.5; y += 2.5) {
        p.drawRect(QRectF(1.4, y, 1.2, 1.2));
        p.drawRect(QRectF(7.4, y, 1.2, 1.2));
    }
    p.setBrush(BrandLight);
    p.drawRect(QRectF(3.2, 2.6, 3.6, 4.6));
    p.drawRect(QRectF(3.2, 8.6, 3.6, 4.6));
    badge(p, QPointF(11.5, 11), 4.2, Brand);
    p.setPen(line(Paper, 1.2));
    p.drawLine(QPointF(11.5, 8.8), QPointF(11.5, 13.2));
    p.drawLine(QPointF(9.3, 11), QPointF(13.7, 11));
}

// A drawer's position here is its image index, so reordering entries changes which picture each
// index gives.
constexpr std::array<IconArt::Drawer, 23> MainList {
    drawClose,
    drawBook,
    drawChapter,
    drawFilm,
    drawPlay,
    drawUp,
    drawDown,
    drawLeft,
    drawRight,
    drawToolBar,
    drawCalculator,
    drawGlobe,
    drawSidePanel,
    drawQuestion,
    drawLoop,
    drawCard,
    drawCoin,
    drawDebtDown,
    drawPrinter,
    drawOptions,
    drawScore,
    drawBudget,
    drawDebtSoftware,
};

// Each drawer appears twice, first plain and then flagged disabled, so an even index and the next
// odd one share a picture.
constexpr std::array<IconArt::ListEntry, 4> CalculatorList { {
    { drawPreview, false },
    { drawPreview, true },
    { drawPrinter, false },
    { drawPrinter, true },
} };

constexpr std::array<IconArt::ListEntry, 8> ChaptersList { {
    { drawGlyphPlay, false },
    { drawGlyphPlay, true },
    { drawGlyphPause, false },
    { drawGlyphPause, true },
    { drawGlyphStop, false },
    { drawGlyphStop, true },
    { drawGlyphNew, false },
    { drawGlyphNew, true },
} };

}

std::span<const IconArt::Drawer> IconArt::mainList()
{
    // The span views a static array, so it stays valid for the whole run.
    return MainList;
}

std::span<const IconArt::ListEntry> IconArt::calculatorList()
{
    return CalculatorList;
}

std::span<const IconArt::ListEntry> IconArt::chaptersList()
{
    return ChaptersList;
}
