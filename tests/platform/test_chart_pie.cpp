/*
 * Paints a PieChart3D onto an image and checks the pixels it leaves. The helpers build a two-slice
 * chart in fixed colours, paint it at a given size, and find the bounding box of the pixels that
 * are not white. The tests use that box to rebuild the tilted top ellipse and sample slice colours
 * by angle. They check that the chart stretches to fill a wide box, that slices run
 * counter-clockwise over a darker front wall, that nothing is drawn without a positive total, and
 * that a lone non-zero slice fills the whole disc.
 */
#include "platform/chart/PieChart3D.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtMath>

namespace {

const QColor Balance(79, 121, 151);
const QColor Interest(179, 8, 14);

QImage paint(const PieChart3D &chart, QSize size)
{
    // The image starts black, not white, so drawnArea counts every pixel Paint leaves untouched.
    // The empty-chart test therefore needs Paint to cover the whole rectangle with white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.Paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

PieChart3D twoSlices(double balance, double interest)
{
    PieChart3D chart;
    chart.Series1.AddPoint(balance, QStringLiteral("Balance"), Balance);
    chart.Series1.AddPoint(interest, QStringLiteral("Interest"), Interest);
    return chart;
}

// The bounding box of the pixels that are not the white background.
QRect drawnArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(PieChart3DTest, FillsAWideBoxInsteadOfKeepingACircle)
{
    // A 400 by 100 box. A chart that kept its circle could be at most about 100 wide, so a width
    // above 360 shows it stretched to the box.
    const QImage image = paint(twoSlices(2100, 2539.03), QSize(400, 100));
    const QRect area = drawnArea(image);
    EXPECT_GT(area.width(), 360);
    EXPECT_GT(area.height(), 85);
}

TEST(PieChart3DTest, SlicesRunCounterClockwiseFromTheFirstAngleOverASideWall)
{
    // Balance takes 163.0 degrees from 130 (to 293); Interest the rest.
    const PieChart3D chart = twoSlices(2100, 2539.03);
    const QImage image = paint(chart, QSize(400, 300));
    const QRect area = drawnArea(image);
    // The top face's ellipse: full width, above the wall.
    const double tilt = qDegreesToRadians(45.0);
    // The area's height is 2·ry plus the wall, in units of this sum. At 45 degrees the sine and
    // cosine are both about 0.7071, so unit ≈ 1.414 + 0.389 = 1.803, ry ≈ 0.392·h and wall ≈
    // 0.216·h. Together these add back up to h.
    const double unit = 2 * std::sin(tilt) + 0.55 * std::cos(tilt);
    const double ry = area.height() * std::sin(tilt) / unit;
    const double wall = area.height() * 0.55 * std::cos(tilt) / unit;
    // The half-pixel shift moves the centre from QRect's integer centre to the true middle of the
    // drawn columns.
    const QPointF centre(area.center().x() + 0.5, area.top() + ry);
    // Samples the top face at 60% of each radius, well inside any slice edge. The y term is
    // subtracted because screen y grows downward, so angles run counter-clockwise as on paper.
    auto onFace = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return image.pixelColor(QPoint(int(centre.x() + 0.6 * area.width() / 2 * std::cos(a)),
            int(centre.y() - 0.6 * ry * std::sin(a))));
    };
    // 140, 200 and 285 lie inside Balance's span of about 130 to 293 degrees. 300, 30 and 120 lie
    // outside it.
    EXPECT_EQ(onFace(200), Balance);
    EXPECT_EQ(onFace(140), Balance);
    EXPECT_EQ(onFace(285), Balance);
    EXPECT_EQ(onFace(300), Interest);
    EXPECT_EQ(onFace(30), Interest);
    EXPECT_EQ(onFace(120), Interest);
    // The wall in front, below the face at 270 degrees, is a darker balance.
    const QColor front = image.pixelColor(QPoint(int(centre.x()), int(centre.y() + ry + wall / 2)));
    EXPECT_EQ(front.rgb(), Balance.darker(140).rgb());
}

TEST(PieChart3DTest, NothingButTheBackgroundWithoutAPositiveTotal)
{
    // Three cases, each with no positive total: both slices zero, a chart with no points at all,
    // and a negative slice beside a zero one.
    for (const PieChart3D &chart : { twoSlices(0, 0), PieChart3D(), twoSlices(-5, 0) }) {
        const QImage image = paint(chart, QSize(120, 80));
        EXPECT_TRUE(drawnArea(image).isNull());
    }
}

TEST(PieChart3DTest, ASingleNonZeroSliceIsAWholeDisc)
{
    const QImage image = paint(twoSlices(2100, 0), QSize(200, 150));
    const QRect area = drawnArea(image);
    // Both samples lie a quarter of the way down the box, at its middle and at a quarter of its
    // width. Both must show Balance, because the zero Interest slice takes no part of the disc.
    EXPECT_EQ(image.pixelColor(area.center().x(), area.top() + area.height() / 4), Balance);
    EXPECT_EQ(
        image.pixelColor(area.left() + area.width() / 4, area.top() + area.height() / 4), Balance);
}

} // namespace
