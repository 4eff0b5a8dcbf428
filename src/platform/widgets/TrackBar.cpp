#include "platform/widgets/TrackBar.h"

#include "platform/app/Application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// An even thumb width keeps the tick spacing (bar width - thumb - 8) and the
// channel length (bar width - 2 * (4 + thumb / 2)) equal, so a press on the
// thumb centre of a position maps back to that same position.
constexpr int kThumbWidth = 10;
constexpr int kEdge = 4;

} // namespace

TrackBar::TrackBar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
}

void TrackBar::SetPosition(int value)
{
    if (value == m_position)
        return;
    m_position = std::clamp(value, m_min, m_max);
    update();
    // A copy, so a handler may detach or replace OnChange while it runs.
    if (auto handler = OnChange)
        handler();
}

void TrackBar::SetMin(int value)
{
    m_min = value;
    m_max = std::max(m_max, m_min);
    // Range changes are set-up, not user moves: the position follows silently.
    m_position = std::clamp(m_position, m_min, m_max);
    update();
}

void TrackBar::SetMax(int value)
{
    m_max = value;
    m_min = std::min(m_min, m_max);
    m_position = std::clamp(m_position, m_min, m_max);
    update();
}

void TrackBar::SetTickStep(int value)
{
    m_tickStep = std::max(1, value);
    update();
}

void TrackBar::SetTrackOffset(int value)
{
    m_trackOffset = value;
    update();
}

int TrackBar::ThumbWidth() const
{
    return kThumbWidth;
}

QRect TrackBar::ChannelRect() const
{
    const int inset = kEdge + ThumbWidth() / 2;
    // The right end is exclusive: QRect::width() is (right end - left end).
    return QRect(inset, m_trackOffset, width() - 2 * inset, m_trackWidth);
}

int TrackBar::TickX(int position) const
{
    const int h = ThumbWidth() / 2;
    if (m_max == m_min)
        return kEdge + h;
    // Integer arithmetic: a product that is a whole number of pixels must not
    // truncate to the pixel before because the scale was rounded down.
    const long long span = width() - ThumbWidth() - 2 * kEdge;
    return kEdge + int(static_cast<long long>(position - m_min) * span / (m_max - m_min)) + h;
}

int TrackBar::PositionAt(int x) const
{
    const QRect channel = ChannelRect();
    if (m_max == m_min || channel.width() <= 0)
        return m_min;
    // Multiplying before dividing keeps an exact half exact, so the tie goes
    // to the even position instead of whichever way 1/width happens to round.
    const long double steps = static_cast<long double>(x - channel.left() - m_grabOffset)
        * (m_max - m_min) / channel.width();
    const long double rounded = std::nearbyint(steps) + m_min;
    return int(std::clamp<long double>(rounded, m_min, m_max));
}

QSize TrackBar::sizeHint() const
{
    return QSize(200, m_trackOffset + m_trackWidth + 7);
}

QRect TrackBar::thumbRect() const
{
    const int x = TickX(m_position);
    const int top = m_trackOffset - 4;
    const int bottom = std::min(height() - 1, m_trackOffset + m_trackWidth + 6);
    return QRect(QPoint(x - ThumbWidth() / 2, top), QPoint(x + ThumbWidth() / 2 - 1, bottom));
}

void TrackBar::paintEvent(QPaintEvent *)
{
    Application::guard([this] {
        QPainter canvas(this);
        if (auto drawTrack = OnDrawTrack) {
            canvas.save();
            drawTrack(*this, canvas, ChannelRect());
            canvas.restore();
        }
        if (auto drawTick = OnDrawTick) {
            // Every multiple of TickStep inside Min..Max, not Min plus steps.
            int index = (m_min / m_tickStep) * m_tickStep;
            if (index < m_min)
                index += m_tickStep;
            for (; index <= m_max; index += m_tickStep) {
                canvas.save();
                drawTick(*this, canvas, QPoint(TickX(index), 0), index);
                canvas.restore();
            }
        }
        paintThumb(canvas);
    });
}

void TrackBar::paintThumb(QPainter &canvas) const
{
    const QRect r = thumbRect();
    const int tipHeight = ThumbWidth() / 2;
    // A pointer pointing down at the channel: a box with a pointed bottom.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() + 1, r.top());
    path.lineTo(r.right() + 1, r.bottom() + 1 - tipHeight);
    path.lineTo(r.left() + ThumbWidth() / 2.0, r.bottom() + 1);
    path.lineTo(r.left(), r.bottom() + 1 - tipHeight);
    path.closeSubpath();

    const bool hot = m_dragging || underMouse();
    const QPalette &pal = palette();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(pal.color(QPalette::Shadow));
    canvas.setBrush(hot ? pal.color(QPalette::Light) : pal.color(QPalette::Button));
    canvas.drawPath(path);
    if (hasFocus()) {
        canvas.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(r.adjusted(-2, -2, 2, 2));
    }
}

void TrackBar::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    Application::guard([this, event] {
        if (auto handler = OnKeyDown)
            handler(event);
        const bool keypad = event->modifiers() & Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            SetPosition(std::min(m_position + 1, m_max));
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            SetPosition(std::max(m_position - 1, m_min));
            break;
        case Qt::Key_Plus:
            if (keypad)
                SetPosition(std::min(m_position + 1, m_max));
            break;
        case Qt::Key_Minus:
            if (keypad)
                SetPosition(std::max(m_position - 1, m_min));
            break;
        case Qt::Key_PageUp:
            // Not pre-clamped: at Max this still raises OnChange (same position).
            SetPosition(m_position + m_pageSize);
            break;
        case Qt::Key_PageDown:
            SetPosition(m_position - m_pageSize);
            break;
        case Qt::Key_Home:
            SetPosition(m_min);
            break;
        case Qt::Key_End:
            SetPosition(m_max);
            break;
        default:
            break;
        }
    });
}

void TrackBar::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    // X11 pairs every automatic repeat with a release; only the real release
    // of a held key is reported, so holding a key gives one OnKeyUp.
    if (event->isAutoRepeat())
        return;
    Application::guard([this, event] {
        if (auto handler = OnKeyUp)
            handler(event);
    });
}

void TrackBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Application::guard([this, event] {
        if (auto handler = OnMouseDown)
            handler(event);
        setFocus(Qt::MouseFocusReason);
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        if (thumbRect().contains(at) || !m_jumpOnPress) {
            m_grabOffset = at.x() - TickX(m_position);
        } else {
            SetPosition(PositionAt(at.x()));
        }
        // The thumb now sits under the pointer either way, so it follows the
        // pointer until the button is released.
        m_dragging = true;
        update();
    });
}

void TrackBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    Application::guard([this, event] { SetPosition(PositionAt(event->position().toPoint().x())); });
}

void TrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        update();
    }
    Application::guard([this, event] {
        if (auto handler = OnMouseUp)
            handler(event);
    });
}
