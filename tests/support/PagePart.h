#pragma once

#include "platform/report/Report.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cmath>

// The part `dots` (device dots at `dpi`, from the sheet's corner) of page
// `page` of `report`, painted onto white as the preview paints a page; a
// part, so a high resolution costs no whole sheet.
inline QImage PagePart(const Report &report, int page, const QRect &dots, double dpi)
{
    QImage image(dots.size(), QImage::Format_RGB32);
    const int perMetre = int(std::lround(dpi * 1000 / 25.4));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-dots.topLeft());
    report.PaintPage(page, painter);
    return image;
}
