/*
 * Converts between a track bar's integer positions and a numeric edit's decimal value, and paints
 * the bar's tick labels and track. A position maps to position times multiplier over divisor. An
 * edit value maps back by the inverse, rounded to a whole step and clamped to the bar's range.
 * Each write from one control to the other detaches the target's change handler for that write, so
 * no change event comes back.
 */
#include "calculator/TrackBarLink.h"

#include "calculator/Detached.h"
#include "platform/widgets/NumericEdit.h"
#include "platform/widgets/TrackBar.h"

#include <QPainter>
#include <algorithm>
#include <utility>

TrackBarLink::TrackBarLink(
    NumericEdit *edit, TrackBar *bar, int multiplier, int divisor, int tickDivisor, QString suffix)
    : m_edit(edit)
    , m_bar(bar)
    , m_multiplier(multiplier)
    , m_divisor(divisor)
    , m_tickDivisor(tickDivisor)
    , m_suffix(std::move(suffix))
{
}

// With multiplier 25 and divisor 100, position 7 gives 175 / 100 = 1.75.
Extended TrackBarLink::ValueAt(int position) const
{
    // An integer product, then a division in extended precision: the edit's
    // decimals hold every step exactly.
    return Extended(position * m_multiplier) / m_divisor;
}

int TrackBarLink::PositionOfEdit() const
{
    const Extended steps = m_edit->Value() * m_divisor / m_multiplier;
    // Values between steps round to the nearest one: 1.8 gives 1.8 × 100 / 25 = 7.2, so position
    // 7.
    const Extended rounded = RoundDecimal(steps, 18, 0);
    return int(std::clamp<Extended>(rounded, m_bar->Min(), m_bar->Max()));
}

void TrackBarLink::WriteEditFromBar() const
{
    const Detached<std::function<void()>> detached(m_edit->OnChange);
    m_edit->SetValue(ValueAt(m_bar->Position()));
}

void TrackBarLink::WriteBarFromEdit() const
{
    const Detached<std::function<void()>> detached(m_bar->OnChange);
    m_bar->SetPosition(PositionOfEdit());
}

QString TrackBarLink::TickText(int index) const
{
    // Integer division groups ticks: with tick divisor 10, indexes 20 to 29 all read 2 followed by
    // the suffix.
    return QString::number(index / m_tickDivisor) + m_suffix;
}

void TrackBarLink::DrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index) const
{
    // A box 24 pixels wide, centred on the tick, reaching from 4 pixels above it down to the
    // track.
    const QRect label(location.x() - 12, location.y() - 4, 24, bar.TrackOffset() + 4);
    QFont font = canvas.font();
    font.setPointSize(7);
    canvas.setFont(font);
    canvas.setBrush(Qt::NoBrush);
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setPen(bar.palette().color(QPalette::WindowText));
    canvas.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, TickText(index));
}

void TrackBarLink::DrawTrack(QPainter &canvas, QRect bounds, const QPalette &palette)
{
    // The light side is drawn second, so it owns the top-right and bottom-left
    // corner pixels.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(palette.color(QPalette::Dark));
    canvas.drawLine(bounds.left(), bounds.top(), bounds.left(), bounds.bottom());
    canvas.drawLine(bounds.left(), bounds.top(), bounds.right(), bounds.top());
    canvas.setPen(palette.color(QPalette::Light));
    canvas.drawLine(bounds.right(), bounds.top(), bounds.right(), bounds.bottom());
    canvas.drawLine(bounds.left(), bounds.bottom(), bounds.right(), bounds.bottom());
    canvas.fillRect(bounds.adjusted(1, 1, -1, -1), QColor(192, 220, 192));
}
