/*
 * Paints single report elements onto small white images and checks which pixels take ink, to pin
 * down how pictures, lines, labels and shapes map their millimetre boxes to pixels. The fixture
 * builds a report with zero margins and one detail band that holds the element, generates it, and
 * paints page 0 at 96 dpi. Each test then probes chosen pixels of the image it gets back.
 */
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// A one-band report with no margins whose single element is painted onto a
// 96-dpi image, so one inch (25.4 mm) is 96 pixels.
class ElementPaint : public ::testing::Test
{
protected:
    QImage paint(const ReportElement &element)
    {
        // Zero margins put band and element coordinates at the image's top-left pixel. The band's
        // 50.8 mm is 192 pixels, which fits inside the 200-pixel-high image.
        Report report;
        report.PrinterSetup.MarginTopMm = report.PrinterSetup.MarginBottomMm = 0;
        report.PrinterSetup.MarginLeftMm = report.PrinterSetup.MarginRightMm = 0;
        ReportBand band;
        band.Kind = BandKind::Detail;
        band.HeightMm = 50.8;
        band.Elements.push_back(element);
        report.Bands.push_back(band);
        // Generate lays out the pages, and PaintPage(0, ...) needs that layout to exist first.
        report.Generate();
        QImage image(400, 200, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780); // 96 dpi
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        report.PaintPage(0, painter);
        return image;
    }

    // Any pixel that is not pure white counts as ink, whatever its colour.
    static bool ink(const QImage &image, int x, int y)
    {
        return image.pixelColor(x, y) != QColor(Qt::white);
    }
};

TEST_F(ElementPaint, PicturesStretchWithOrWithoutProportionsAndCentre)
{
    // The picture is twice as wide as it is tall. With proportions kept it fills the 96-pixel-wide
    // box at 96 x 48: centred it covers y 24 to 72, so only y 40 has ink; at the top it covers y 0
    // to 48, so y 10 and y 40 have ink.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case
    {
        const char *name;
        bool keep;
        bool centre;
        bool top, middle, bottom; // ink at y = 10, 40, 85 in a 96-pixel box at (96, 0)
    };
    const Case cases[] = {
        { "stretched to the box", false, true, true, true, true },
        { "proportions kept, centred", true, true, false, true, false },
        { "proportions kept, at the top", true, false, true, true, false },
    };
    for (const Case &c : cases) {
        ReportElement element;
        element.Kind = ElementKind::Picture;
        // A left edge and width of 25.4 mm each put the box at x 96 to 192, so x 144 is its
        // middle.
        element.Box = QRectF(25.4, 0, 25.4, 25.4);
        element.Picture = picture;
        element.MaintainAspectRatio = c.keep;
        element.Center = c.centre;
        const QImage image = paint(element);
        EXPECT_EQ(ink(image, 144, 10), c.top) << c.name;
        EXPECT_EQ(ink(image, 144, 40), c.middle) << c.name;
        EXPECT_EQ(ink(image, 144, 85), c.bottom) << c.name;
        EXPECT_FALSE(ink(image, 90, 48)) << c.name; // nothing left of the box
        EXPECT_FALSE(ink(image, 198, 48)) << c.name; // nor right of it
    }
}

TEST_F(ElementPaint, LineRunsAlongTheTopOfItsBoxAtItsWeightInPoints)
{
    ReportElement element;
    element.Kind = ElementKind::Line;
    // The box's top at 25.4 mm is pixel row 96. A weight of 2.25 points is 2.25/72 inch, which is
    // 3 pixels, so rows 96 to 98 take the colour and rows 94 and 100 stay white.
    element.Box = QRectF(0, 25.4, 50.8, 10);
    element.LineWeightPoints = 2.25; // 3 pixels at 96 dpi
    element.LineColor = QColor(58, 132, 189);
    const QImage image = paint(element);
    EXPECT_EQ(image.pixelColor(50, 96).rgb(), QColor(58, 132, 189).rgb());
    EXPECT_EQ(image.pixelColor(50, 98).rgb(), QColor(58, 132, 189).rgb());
    EXPECT_FALSE(ink(image, 50, 100));
    EXPECT_FALSE(ink(image, 50, 94));
    EXPECT_FALSE(ink(image, 194, 97)); // ends with its box's width (192 px)
}

TEST_F(ElementPaint, RightAlignedTextWiderThanItsBoxKeepsTheRightEdgeUnclipped)
{
    ReportElement element;
    element.Kind = ElementKind::Label;
    element.Box = QRectF(50.8, 0, 12.7, 6); // x 192..240 px
    element.Font = QFont(QStringLiteral("Tahoma"));
    element.Font.setPointSizeF(14);
    element.Alignment = ElementAlignment::Right;
    // At 14 points the caption is wider than the 48-pixel box. Right alignment must put its last
    // ink within 6 pixels of the box's right edge at 240. Its first ink must fall left of 192,
    // which clipping the text to the box would prevent.
    element.Caption = QStringLiteral("84 years, 5 months");
    const QImage image = paint(element);
    int left = image.width();
    int right = -1;
    // Only the top 40 rows are scanned, since the label's 6 mm is about 23 pixels.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LE(right, 240);
    EXPECT_GE(right, 234);
    EXPECT_LT(left, 192);
}

TEST_F(ElementPaint, ShapesFillAndOutlineOrLeaveEitherOut)
{
    struct Case
    {
        const char *name;
        std::optional<QColor> brush;
        std::optional<QColor> pen;
        QRgb inside;
        QRgb edge;
    };
    const Case cases[] = {
        { "fill and outline", QColor(231, 231, 231), QColor(Qt::black), qRgb(231, 231, 231),
            qRgb(0, 0, 0) },
        { "fill only", QColor(231, 231, 231), std::nullopt, qRgb(231, 231, 231),
            qRgb(231, 231, 231) },
        { "outline only", std::nullopt, QColor(Qt::black), qRgb(255, 255, 255), qRgb(0, 0, 0) },
    };
    for (const Case &c : cases) {
        ReportElement element;
        element.Kind = ElementKind::Shape;
        // In the 96-pixel box, (48, 48) is the middle and (48, 0) lies on the top edge. Without an
        // outline the edge shows the fill; without a fill the middle stays white.
        element.Box = QRectF(0, 0, 25.4, 25.4);
        element.BrushColor = c.brush;
        element.PenColor = c.pen;
        const QImage image = paint(element);
        EXPECT_EQ(image.pixelColor(48, 48).rgb(), c.inside) << c.name;
        EXPECT_EQ(image.pixelColor(48, 0).rgb(), c.edge) << c.name;
    }
}

} // namespace
