#pragma once

#include <QString>
#include <QtGlobal>

// The arithmetic of the chapter frame, free of widgets: where a press on the
// seek bar lands, the time texts, the resampling band of a display width,
// the control row's layout and the shown form of a title.
namespace ChapterMath {

// The bar position for a press at client x on a seek bar whose channel runs
// from `left` to `right` with a thumb `thumbLength` pixels long and the bar's
// maximum `max`. The press point is taken 4 pixels to the left; a point right
// of the channel gives the whole span, one left of it nothing. The quotient
// max * n / span goes to the nearest integer, a tie to the even one. The
// result is not clamped: the bar does that when it takes the position.
// A channel no longer than half the thumb (span 0 or less) gives 0.
int SeekPosition(int x, int left, int right, int thumbLength, int max);

// "m:ss" for a time in 100-nanosecond units: whole minutes without an hours
// field (65 minutes 5 seconds read "65:05"), seconds truncated.
QString TimeText(qint64 time100ns);

// The elapsed-time text after a stop.
inline const QString StoppedTimeText = QStringLiteral("0.00");

// The resampling band of a display width: up to 640 the finest, 641 to 1280
// the middle one, above 1280 the fastest. 1280 itself takes the middle band.
enum class ResampleBand { Super, Cubic, Fast };
ResampleBand BandForWidth(int displayWidth);

// The control row under the picture: the spacer's width follows the drawn
// picture's left edge, the seek bar takes the picture's width less the three
// buttons and the two time labels. A picture too narrow for that gives a
// seek bar of width 0; the spacer never goes below 0.
struct RowLayout
{
    int spacerWidth;
    int seekBarLeft;
    int seekBarWidth;
};
RowLayout LayRow(
    int imageWidth, int imageLeft, int buttonWidth, int elapsedLabelWidth, int durationLabelWidth);

// The chapter that follows `chapter` in continuous play; 8 is followed by 1.
int NextChapter(int chapter);

// A chapter's title as the status pane and messages show it: the first
// ShownTitleLength characters and "…" when there are more, so a long title
// never pushes the rest of a message out of sight. Characters are counted as
// a reader sees them: a letter with its accents, or a symbol written with two
// UTF-16 units, is one and is never cut apart. Line breaks and other control
// characters read as spaces, so the title takes one line.
constexpr int ShownTitleLength = 200;
QString ShownTitle(const QString &title);

}
