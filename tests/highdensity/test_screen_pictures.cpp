#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/widgets/GroupBarGroup.h"
#include "shell/TfrmAbout.h"

#include "shell/test_mainwindow_support.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// The program's pictures on the three screens of screens.json, whose device
// pixel ratios are 1, 1.5 and 2. Each test moves one window from screen to
// screen, densest first, so every step is a change of ratio.

namespace {

constexpr qreal Ratios[] = { 2, 1.5, 1 };

QScreen *screenOfRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    return nullptr;
}

// Moves `window` onto the screen of `ratio`, as a user drags it there.
::testing::AssertionResult moveTo(QWidget &window, qreal ratio)
{
    QScreen *screen = screenOfRatio(ratio);
    if (!screen)
        return ::testing::AssertionFailure()
            << "no screen of ratio " << ratio << ": run through ctest (screens.json)";
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    if (!QTest::qWaitFor([&] { return qFuzzyCompare(window.devicePixelRatioF(), ratio); }, 2000))
        return ::testing::AssertionFailure()
            << "the window stays at " << window.devicePixelRatioF();
    return ::testing::AssertionSuccess();
}

// Waits for `label`'s picture to be made for `ratio`.
bool madeFor(const QLabel &label, qreal ratio)
{
    return QTest::qWaitFor(
        [&] { return qFuzzyCompare(label.pixmap().devicePixelRatio(), ratio); }, 2000);
}

// The mean square difference of neighbouring pixels' grey levels: the
// sharpness of a picture's edges, which enlarging it spreads over more pixels.
double detail(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            const int across = row[x] - row[x + 1];
            const int down = row[x] - below[x];
            sum += across * across + down * down;
        }
    }
    return sum / std::max(1, (grey.width() - 1) * (grey.height() - 1));
}

// Checks a label's picture made from `source` to fit `room` at `ratio`: device
// pixels for the ratio; at ratio 1 exactly the picture fitted to the room; at
// a higher ratio more detail than that picture enlarged.
void expectPaintedForRatio(const QPixmap &shown, const QImage &source, QSize room, qreal ratio)
{
    SCOPED_TRACE(::testing::Message() << "ratio " << ratio);
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
    const QSize device(int(room.width() * ratio), int(room.height() * ratio));
    EXPECT_TRUE(std::abs(shown.width() - device.width()) <= 1
        || std::abs(shown.height() - device.height()) <= 1)
        << shown.width() << "x" << shown.height() << " for " << device.width() << "x"
        << device.height();
    EXPECT_LE(shown.width(), device.width());
    EXPECT_LE(shown.height(), device.height());
    const QImage logical = source.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    if (ratio == 1) {
        EXPECT_TRUE(image == logical) << "the same pixels as on a plain screen";
    } else {
        const QImage enlarged
            = logical.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(detail(image), 1.25 * detail(enlarged))
            << "the source's detail, not the plain picture enlarged";
    }
}

class ScreenPictures : public MainWindowTest
{
};

TEST_F(ScreenPictures, TheSplashIsPaintedForEachScreenTheWindowGoesTo)
{
    useFakeChapters();
    create();
    window->ShowMainWindow();
    auto *label = window->findChild<QLabel *>(QStringLiteral("imgSplashScreen"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->pixmap().isNull(); }, 10000));
    const QImage source(QStringLiteral(":/pictures/splash.png"));
    for (const qreal ratio : Ratios) {
        ASSERT_TRUE(moveTo(*window, ratio));
        EXPECT_TRUE(madeFor(*label, ratio)) << "the picture is made again for ratio " << ratio;
        expectPaintedForRatio(label->pixmap(), source, label->contentsRect().size(), ratio);
    }
}

TEST_F(ScreenPictures, TheAboutLogoIsPaintedForEachScreenTheBoxGoesTo)
{
    TAppInfo::Initialize();
    QWidget main;
    main.resize(944, 600);
    ASSERT_TRUE(moveTo(main, Ratios[0]));
    TfrmAbout about(&main);
    about.show();
    auto *label = about.findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(label, nullptr);
    // The logo has the pixels of twice its size, drawn at that size.
    const QImage source(QStringLiteral(":/pictures/logo@2x.png"));
    ASSERT_EQ(source.size(), QSize(800, 392));
    const QImage plain(QStringLiteral(":/pictures/logo.png"));
    for (const qreal ratio : Ratios) {
        ASSERT_TRUE(moveTo(about, ratio));
        EXPECT_TRUE(madeFor(*label, ratio)) << "the picture is made again for ratio " << ratio;
        expectPaintedForRatio(label->pixmap(), ratio == 1 ? plain : source, QSize(400, 196), ratio);
        EXPECT_EQ(label->size(), QSize(400, 196));
    }
}

// A one-page report with no margins whose only element is a picture of
// one-pixel black and white columns, 192 pixels wide on a box of one inch:
// at 100 % on a screen of ratio 2 each column is one device pixel.
class ReportOnScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.PrinterSetup.MarginTopMm = report.PrinterSetup.MarginBottomMm = 0;
        report.PrinterSetup.MarginLeftMm = report.PrinterSetup.MarginRightMm = 0;
        QImage columns(192, 192, QImage::Format_RGB32);
        for (int x = 0; x < columns.width(); ++x)
            for (int y = 0; y < columns.height(); ++y)
                columns.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        ReportElement picture;
        picture.Kind = ElementKind::Picture;
        picture.Box = QRectF(0, 0, 25.4, 25.4);
        picture.Picture = columns;
        ReportBand band;
        band.Kind = BandKind::Detail;
        band.HeightMm = 30;
        band.Elements.push_back(picture);
        report.Bands.push_back(band);
        report.Generate();
    }

    Report report;
};

TEST_F(ReportOnScreens, PreviewPagesArePaintedAgainForADenserScreen)
{
    ReportPageView view(report);
    view.resize(500, 400);
    ASSERT_TRUE(moveTo(view, 1));
    view.show();
    view.SetZoomPercentage(100);
    view.viewport()->grab(); // paints the page for ratio 1
    ASSERT_TRUE(moveTo(view, 2));
    const QImage shown = view.viewport()->grab().toImage();
    ASSERT_DOUBLE_EQ(shown.devicePixelRatio(), 2);
    const QPoint corner = view.Layout().PageRect(0, view.viewport()->width()).topLeft() * 2;
    int sharp = 0;
    for (int x = 10; x < 170; ++x)
        sharp += std::abs(qGray(shown.pixel(corner + QPoint(x, 100)))
                     - qGray(shown.pixel(corner + QPoint(x + 1, 100))))
            > 200;
    EXPECT_EQ(sharp, 160) << "every column of the picture is one device pixel";
}

TEST_F(ReportOnScreens, ThumbnailsHaveTheDevicePixelsOfEachScreenTheyGoTo)
{
    ReportThumbnails thumbnails(report);
    thumbnails.PagesChanged();
    thumbnails.show();
    const QModelIndex first = thumbnails.model()->index(0, 0);
    for (const qreal ratio : Ratios) {
        SCOPED_TRACE(::testing::Message() << "ratio " << ratio);
        ASSERT_TRUE(moveTo(thumbnails, ratio));
        const auto picture = thumbnails.model()->data(first, Qt::DecorationRole).value<QPixmap>();
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
        // Whole dots per inch leave up to a page's width in inches unused.
        const int room = thumbnails.iconSize().width();
        EXPECT_GE(picture.width(), (room - 10) * ratio);
        EXPECT_LE(picture.deviceIndependentSize().width(), room);
    }
}

} // namespace

namespace {

// A caption picture whose 16-pixel face is red and whose 32-pixel face (for
// twice the density) is blue: the colour says which face a screen was given.
TEST(GroupOnScreens, TheCaptionPictureIsTheFaceForTheGroupsScreen)
{
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(32, 32, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QPixmap dense = QPixmap::fromImage(blue);
    dense.setDevicePixelRatio(2);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(red));
    icon.addPixmap(dense);

    GroupBarGroup group;
    group.SetCaption(QStringLiteral("Chapters"));
    group.SetImages({ icon });
    group.SetCaptionImageIndex(0);
    group.resize(200, GroupBarGroup::CaptionHeight);
    group.show();
    // At 1.5 either face will do.
    for (const qreal ratio : { 2.0, 1.0 }) {
        ASSERT_TRUE(moveTo(group, ratio));
        const QImage shown = group.grab().toImage();
        const QPoint middle(int((6 + 8) * ratio), int(GroupBarGroup::CaptionHeight / 2 * ratio));
        EXPECT_EQ(shown.pixelColor(middle), ratio > 1 ? QColor(Qt::blue) : QColor(Qt::red))
            << "ratio " << ratio;
    }
}

} // namespace
