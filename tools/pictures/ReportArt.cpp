#include "ReportArt.h"

#include "ArtKit.h"
#include "SceneArt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

using namespace ArtKit;

namespace {

// The colour of the reports' heading rule, so arrows and rule read as one.
const QColor RuleBlue(58, 132, 189);

QFont sans(int pixels, bool bold)
{
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

constexpr int ArrowWidth = 116;
constexpr int ArrowHeight = 123;

// The top-to-right arrow: a thick quarter arc around the picture's bottom-left
// corner, entering from the left and pointing down with its head. The other
// three are this one turned by quarter turns.
void paintBaseArrow(QPainter &p)
{
    const QPointF centre(2, ArrowHeight - 4);
    const qreal radius = 80;
    const qreal band = 22;
    const qreal startDeg = 90;
    const qreal endDeg = 22;
    auto at = [&](qreal r, qreal deg) {
        const qreal a = qDegreesToRadians(deg);
        return centre + QPointF(r * qCos(a), -r * qSin(a));
    };

    QPainterPath shape;
    const QRectF outer(centre.x() - radius - band / 2, centre.y() - radius - band / 2,
        2 * (radius + band / 2), 2 * (radius + band / 2));
    const QRectF inner(centre.x() - radius + band / 2, centre.y() - radius + band / 2,
        2 * (radius - band / 2), 2 * (radius - band / 2));
    shape.moveTo(at(radius + band / 2, startDeg));
    shape.arcTo(outer, startDeg, endDeg - startDeg);

    // The head: a wide triangle along the clockwise tangent at the arc's end.
    const qreal a = qDegreesToRadians(endDeg);
    const QPointF tangent(qSin(a), qCos(a));
    const QPointF across(qCos(a), -qSin(a));
    const QPointF end = at(radius, endDeg);
    const qreal headHalf = 25;
    const qreal headLength = 30;
    shape.lineTo(end + across * headHalf);
    shape.lineTo(end + tangent * headLength);
    shape.lineTo(end - across * headHalf);
    shape.lineTo(at(radius - band / 2, endDeg));
    shape.arcTo(inner, endDeg, startDeg - endDeg);
    shape.closeSubpath();

    QLinearGradient fill(QPointF(0, 0), QPointF(ArrowWidth, ArrowHeight));
    fill.setColorAt(0, BrandLight);
    fill.setColorAt(1, RuleBlue.darker(112));
    p.setPen(QPen(RuleBlue.darker(140), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

}

void ReportArt::drawLogo(QPainter &p)
{
    // The program's mark from the application icon, then the word mark and
    // the tag line, all on a transparent ground so the paper shows through.
    const QImage mark
        = ArtKit::render(QSize(SceneArt::IconSize, SceneArt::IconSize), 1, SceneArt::drawAppIcon);
    const qreal markSize = 176;
    const QRectF markBox(4, (LogoHeight - markSize) / 2, markSize, markSize);
    p.drawImage(markBox, mark);

    const qreal textLeft = markBox.right() + 26;
    const qreal room = LogoWidth - textLeft - 8;
    QFont title = sans(112, true);
    while (QFontMetricsF(title).horizontalAdvance(QStringLiteral("Penwick")) > room)
        title.setPixelSize(title.pixelSize() - 1);
    p.setFont(title);
    p.setPen(Navy);
    p.drawText(QPointF(textLeft, 116), QStringLiteral("Penwick"));

    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawRoundedRect(QRectF(textLeft + 5, 132, 84, 7), 3.5, 3.5);

    QFont tag = sans(30, false);
    const QString line = QStringLiteral("Beating credit-card debt");
    while (QFontMetricsF(tag).horizontalAdvance(line) > room)
        tag.setPixelSize(tag.pixelSize() - 1);
    p.setFont(tag);
    p.setPen(Brand.darker(115));
    p.drawText(QPointF(textLeft + 5, 176), line);
}

QImage ReportArt::arrow(Turn turn)
{
    const QImage base = ArtKit::render(QSize(ArrowWidth, ArrowHeight), 1, paintBaseArrow);
    int quarter = 0;
    switch (turn) {
    case Turn::TopToRight:
        quarter = 0;
        break;
    case Turn::RightToBottom:
        quarter = 1;
        break;
    case Turn::BottomToLeft:
        quarter = 2;
        break;
    case Turn::LeftToTop:
        quarter = 3;
        break;
    }
    return base.transformed(QTransform().rotate(90.0 * quarter));
}
