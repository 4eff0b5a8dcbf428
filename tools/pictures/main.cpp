// draw-pictures: paints the program's pictures and writes them as PNG files.
// Usage: draw-pictures <folder>   (the repository's forms/pictures)

#include "ArtKit.h"
#include "IconArt.h"
#include "ReportArt.h"
#include "SceneArt.h"

#include <QGuiApplication>
#include <QTextStream>
#include <utility>

namespace {

// Icons come at their list size and at twice that; Qt picks the "@2x" file
// on screens with a device pixel ratio of 2.
bool writeIcon(const QString &folder, const QString &list, int index, IconArt::Drawer draw,
    bool disabled, int size = 16)
{
    const QString stem = QStringLiteral("%1/%2").arg(list).arg(index, 2, 10, QLatin1Char('0'));
    bool ok = true;
    for (const int scale : { 1, 2 }) {
        // The drawers paint in a 16 x 16 space; larger glyphs scale it up.
        QImage image = ArtKit::render(QSize(size, size), scale, [&](QPainter &p) {
            p.scale(size / 16.0, size / 16.0);
            draw(p);
        });
        if (disabled)
            image = ArtKit::disabledFrom(image);
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        ok = ArtKit::save(image, folder, stem + suffix + QStringLiteral(".png")) && ok;
    }
    return ok;
}

template <typename Draw>
bool writeScene(const QString &folder, const QString &name, int width, int height, Draw draw,
    bool opaque, qreal scale = 1)
{
    QImage image = ArtKit::render(QSize(width, height), scale, draw);
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);
    return ArtKit::save(image, folder, name);
}

}

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: draw-pictures <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    bool ok = true;
    const auto main = IconArt::mainList();
    for (std::size_t i = 0; i < main.size(); ++i)
        ok = writeIcon(folder, QStringLiteral("imlMain"), int(i), main[i], false) && ok;
    const auto calculator = IconArt::calculatorList();
    for (std::size_t i = 0; i < calculator.size(); ++i)
        ok = writeIcon(folder, QStringLiteral("ImageList1"), int(i), calculator[i].draw,
                 calculator[i].disabled)
            && ok;

    const auto chapters = IconArt::chaptersList();
    for (std::size_t i = 0; i < chapters.size(); ++i)
        ok = writeIcon(folder, QStringLiteral("ChaptersImageList1"), int(i), chapters[i].draw,
                 chapters[i].disabled, IconArt::ChaptersGlyphSize)
            && ok;

    using namespace SceneArt;
    ok = writeScene(
             folder, QStringLiteral("splash.png"), SplashWidth, SplashHeight, drawSplash, true)
        && ok;
    ok = writeScene(folder, QStringLiteral("logo.png"), LogoWidth, LogoHeight, drawLogo, false)
        && ok;
    // The about box draws the logo from this one on screens denser than 1.
    ok = writeScene(
             folder, QStringLiteral("logo@2x.png"), LogoWidth, LogoHeight, drawLogo, false, 2)
        && ok;
    // The application icon in the freedesktop icon theme's layout, each size
    // drawn at its own size; the program takes its window icon from these too.
    for (const int size : AppIconSizes) {
        const QString name = QStringLiteral("hicolor/%1x%1/apps/penwick.png").arg(size);
        ok = writeScene(
                 folder, name, size, size,
                 [size](QPainter &p) {
                     p.scale(qreal(size) / IconSize, qreal(size) / IconSize);
                     drawAppIcon(p);
                 },
                 false)
            && ok;
    }

    ok = writeScene(folder, QStringLiteral("report-logo.png"), ReportArt::LogoWidth,
             ReportArt::LogoHeight, ReportArt::drawLogo, false)
        && ok;
    using ReportArt::Turn;
    const std::pair<Turn, const char *> arrows[] = {
        { Turn::TopToRight, "budget/arrow-top-right.png" },
        { Turn::RightToBottom, "budget/arrow-right-bottom.png" },
        { Turn::BottomToLeft, "budget/arrow-bottom-left.png" },
        { Turn::LeftToTop, "budget/arrow-left-top.png" },
    };
    for (const auto &[turn, name] : arrows)
        ok = ArtKit::save(ReportArt::arrow(turn), folder, QString::fromLatin1(name)) && ok;

    if (!ok) {
        err << "draw-pictures: could not write every picture into " << folder << "\n";
        return 1;
    }
    return 0;
}
