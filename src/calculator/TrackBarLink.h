#pragma once

#include "calculator/Amortization.h"

#include <QPoint>
#include <QRect>
#include <QString>

class NumericEdit;
class QPainter;
class QPalette;
class TrackBar;

// Ties a numeric edit to its track bar: one bar position is a fixed step of the
// edit's value (value = position * multiplier / divisor), and the bar labels its
// ticks with Index div tickDivisor and a suffix. Each direction writes with the
// target's change handler detached, so a change never comes back.
class TrackBarLink
{
public:
    TrackBarLink() = default;
    TrackBarLink(NumericEdit *edit, TrackBar *bar, int multiplier, int divisor, int tickDivisor,
        QString suffix);

    NumericEdit *Edit() const { return m_edit; }
    TrackBar *Bar() const { return m_bar; }

    Extended ValueAt(int position) const;
    // The position matching the edit's value, half away from zero, clamped to
    // the bar's range.
    int PositionOfEdit() const;

    // Bar to edit, the edit's OnChange detached.
    void WriteEditFromBar() const;
    // Edit to bar, the bar's OnChange detached.
    void WriteBarFromEdit() const;

    QString TickText(int index) const;
    // One tick label, centred between the bar's top and its channel.
    void DrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index) const;
    // The channel: a sunken one-pixel frame filled money green.
    static void DrawTrack(QPainter &canvas, QRect bounds, const QPalette &palette);

private:
    NumericEdit *m_edit = nullptr;
    TrackBar *m_bar = nullptr;
    int m_multiplier = 1;
    int m_divisor = 1;
    int m_tickDivisor = 1;
    QString m_suffix;
};
