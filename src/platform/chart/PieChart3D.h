#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// One slice of a pie series.
struct PiePoint
{
    double Value = 0;
    QString Label;
    QColor Color;
};

// The one series of a pie chart: its points, in order, and how the slices are
// outlined. Clear() and AddPoint() are what report handlers use.
struct PieSeries
{
    std::vector<PiePoint> Points;
    QColor OutlineColor = QColor(231, 231, 231);
    // Angle where the first slice starts, degrees counter-clockwise from the
    // positive x axis of the untilted pie.
    double RotationAngle = 130;
    // Forces the pie into a circle; false lets it fill the element's box.
    bool Circled = false;

    void Clear() { Points.clear(); }
    void AddPoint(double value, const QString &label, const QColor &color)
    {
        Points.push_back(PiePoint { value, label, color });
    }
};

// A 3-D pie chart drawn with QPainter: an elliptical pie tilted by the
// elevation, with a side wall whose height is the depth percentage of the
// box's height. No labels and no legend are drawn. The same settings give the
// same drawing on any device.
class PieChart3D
{
public:
    PieSeries Series1;
    QColor BackColor = Qt::white;
    double DepthPercent = 55; // height of the side wall, percent of the pie's radius
    double Elevation = 315; // degrees; 270 is looking straight down, 360 edge on
    double Rotation = 360; // degrees the view is turned about the vertical axis
    double Perspective = 0; // percent; 0 draws a parallel projection

    // Paints the chart into `box` (device units) on `painter`. Slices with a
    // total of zero or less draw nothing but the background.
    void Paint(QPainter &painter, const QRectF &box) const;
};
