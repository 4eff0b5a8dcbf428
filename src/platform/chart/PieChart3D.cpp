#include "platform/chart/PieChart3D.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace {

// The part of the slice [start, start + sweep) (degrees, counter-clockwise)
// that lies on the front half of the ellipse, 180..360 degrees, where the side
// wall shows. Calls `visit` with each visible piece.
template <typename Visit> void frontPieces(double start, double sweep, Visit visit)
{
    for (double turn = -360; turn <= 360; turn += 360) {
        const double from = std::max(start, 180 + turn);
        const double to = std::min(start + sweep, 360 + turn);
        if (to > from)
            visit(from, to);
    }
}

} // namespace

void PieChart3D::Paint(QPainter &painter, const QRectF &box) const
{
    painter.save();
    painter.fillRect(box, BackColor);

    double total = 0;
    for (const PiePoint &point : Series1.Points)
        total += std::max(0.0, point.Value);
    if (!(total > 0)) {
        painter.restore();
        return;
    }

    // The view: the pie tilted towards the viewer by the elevation (270 looks
    // straight down, 360 is edge on); the wall is DepthPercent of the radius,
    // foreshortened the same way. The whole drawing is then fitted to the
    // box, keeping a small border so outlines are not cut.
    const double tilt
        = qDegreesToRadians(std::clamp(360.0 - std::fmod(Elevation, 360.0), 5.0, 90.0));
    const double faceRatio = std::sin(tilt); // ellipse height / width
    const double wallRatio = DepthPercent / 100.0 * std::cos(tilt); // wall / radius
    const QRectF area = box.adjusted(
        box.width() * 0.03, box.height() * 0.03, -box.width() * 0.03, -box.height() * 0.03);
    double rx = area.width() / 2;
    double ry = 0;
    double wall = 0;
    const double unitHeight = 2 * faceRatio + wallRatio; // for a radius of one
    if (Series1.Circled) {
        rx = std::min(rx, area.height() / unitHeight);
        ry = rx * faceRatio;
        wall = rx * wallRatio;
    } else {
        // Not forced into a circle: the pie fills the box's height as well.
        const double k = area.height() / unitHeight;
        ry = k * faceRatio;
        wall = k * wallRatio;
    }
    const double cx = area.center().x();
    const double top = area.center().y() - (2 * ry + wall) / 2;
    const QRectF face(cx - rx, top, 2 * rx, 2 * ry);
    const QRectF base = face.translated(0, wall);

    QPen outline(Series1.OutlineColor);
    outline.setWidthF(std::max(1.0, box.height() / 400.0));
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const double turn = std::fmod(Rotation, 360.0);
    struct Slice
    {
        double start;
        double sweep;
        QColor color;
    };
    std::vector<Slice> slices;
    double angle = Series1.RotationAngle + turn;
    for (const PiePoint &point : Series1.Points) {
        const double sweep = 360.0 * std::max(0.0, point.Value) / total;
        slices.push_back(Slice { std::fmod(angle, 360.0), sweep, point.Color });
        angle += sweep;
    }

    // Side wall first, slice by slice, in a darker shade of each colour.
    if (wall > 0) {
        painter.setPen(outline);
        for (const Slice &slice : slices) {
            if (slice.sweep <= 0)
                continue;
            frontPieces(slice.start, slice.sweep, [&](double from, double to) {
                QPainterPath path;
                path.arcMoveTo(face, from);
                path.arcTo(face, from, to - from);
                path.arcTo(base, to, from - to);
                path.closeSubpath();
                painter.setBrush(slice.color.darker(140));
                painter.drawPath(path);
            });
        }
    }

    // Then the top face.
    painter.setPen(outline);
    for (const Slice &slice : slices) {
        if (slice.sweep <= 0)
            continue;
        painter.setBrush(slice.color);
        if (slice.sweep >= 360)
            painter.drawEllipse(face);
        else
            painter.drawPie(face, qRound(slice.start * 16), qRound(slice.sweep * 16));
    }
    painter.restore();
}
