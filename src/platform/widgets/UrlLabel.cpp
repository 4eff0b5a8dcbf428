/*
 * Makes a QLabel act as a web link: underlined, with a pointing-hand cursor, and coloured through
 * its palette's WindowText. A left press followed by a left release inside the label calls Open,
 * which hands the address to UrlOpener; UrlOpener's callback marks the label visited. The colour
 * setters, the constructor and that callback all end in applyColor, which picks the visited or the
 * link colour from m_visited.
 */
#include "platform/widgets/UrlLabel.h"

#include "platform/app/Application.h"
#include "platform/shell/UrlOpener.h"

#include <QMouseEvent>
#include <QPointer>

UrlLabel::UrlLabel(QWidget *parent)
    : QLabel(parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyColor();
}

void UrlLabel::SetFontColor(const QColor &color)
{
    m_fontColor = color;
    applyColor();
}

void UrlLabel::SetVisitedColor(const QColor &color)
{
    m_visitedColor = color;
    applyColor();
}

void UrlLabel::Open()
{
    // A URL that is blank after trimming, such as "  ", falls back to the caption; any other URL
    // is passed as stored, untrimmed.
    const QString address = m_url.trimmed().isEmpty() ? text() : m_url;
    // The launcher may end after the label is gone.
    const QPointer<UrlLabel> self(this);
    UrlOpener::Open(QUrl(address), [self] {
        if (!self)
            return;
        // Nothing in this class clears the flag again.
        self->m_visited = true;
        self->applyColor();
    });
}

void UrlLabel::changeEvent(QEvent *event)
{
    // A font set from a layout replaces the whole font; the link look keeps
    // its underline whatever the layout says.
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
    QLabel::changeEvent(event);
}

void UrlLabel::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the flag, so only a left press can start a click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the label and released outside its rectangle opens nothing.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    // Failures in Open go to the application-level handler instead of leaving the event handler.
    if (click)
        Application::guard([this] { Open(); });
    QLabel::mouseReleaseEvent(event);
}

void UrlLabel::applyColor()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_visited ? m_visitedColor : m_fontColor);
    setPalette(p);
}
