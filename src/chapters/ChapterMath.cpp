#include "chapters/ChapterMath.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ChapterMath {

int SeekPosition(int x, int left, int right, int thumbLength, int max)
{
    const int span = (right - left) - thumbLength / 2;
    if (span <= 0)
        return 0;
    const int p = x - 4;
    int n;
    if (p > right)
        n = span;
    else if (p < left)
        n = 0;
    else
        n = p - left;
    // The product is taken in 64 bits, so a long chapter on a wide bar cannot
    // wrap round to a negative position; the division is exact enough in
    // long double that a true half stays a half, and nearbyint's default
    // rounding sends it to the even neighbour.
    const long double quotient
        = static_cast<long double>(static_cast<qint64>(max) * n) / static_cast<long double>(span);
    const long double rounded = std::nearbyint(quotient);
    return int(std::clamp<long double>(rounded, INT_MIN, INT_MAX));
}

QString TimeText(qint64 time100ns)
{
    const int milliseconds = int(time100ns / 10000);
    const int seconds = milliseconds / 1000;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    QString text = QString::number(minutes) + QLatin1Char(':');
    if (rest < 10)
        text += QLatin1Char('0');
    return text + QString::number(rest);
}

ResampleBand BandForWidth(int displayWidth)
{
    if (displayWidth <= 640)
        return ResampleBand::Super;
    if (displayWidth <= 1280)
        return ResampleBand::Cubic;
    return ResampleBand::Fast;
}

RowLayout LayRow(
    int imageWidth, int imageLeft, int buttonWidth, int elapsedLabelWidth, int durationLabelWidth)
{
    const int w = imageWidth - 3 * buttonWidth;
    const int b = std::max(0, w - (elapsedLabelWidth + durationLabelWidth));
    return { std::max(0, imageLeft - 4), elapsedLabelWidth + b, b };
}

int NextChapter(int chapter)
{
    return chapter >= 8 ? 1 : chapter + 1;
}

QString ShownTitle(const QString &title)
{
    QString shown = title;
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, shown);
    for (int count = 0; count < ShownTitleLength; ++count) {
        if (characters.toNextBoundary() < 0)
            return shown;
    }
    const qsizetype end = characters.position();
    if (end >= shown.size())
        return shown;
    return shown.left(end) + QChar(0x2026);
}

}
