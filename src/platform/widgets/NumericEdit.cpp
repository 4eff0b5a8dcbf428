#include "platform/widgets/NumericEdit.h"

#include "platform/app/Application.h"
#include "platform/format/NumberFormat.h"
#include "platform/widgets/CalculatorPopup.h"

#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

namespace {

// Runs a clean-up when the scope ends, also on an exception.
template <typename F> class ScopeExit
{
public:
    explicit ScopeExit(F f)
        : m_f(std::move(f))
    {
    }
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    F m_f;
};

} // namespace

NumericEdit::NumericEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reached only by a click, never by Tab; nothing is typed, dropped or
    // composed into it.
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(FormatFloat(m_displayFormat, m_value));
}

NumericEdit::~NumericEdit() = default;

long double NumericEdit::shownValue(long double value) const
{
    if (m_displayFormat.isEmpty())
        return value;
    return DecimalToExtended(RoundedDecimal(value, 18, m_decimals));
}

void NumericEdit::SetValue(long double value)
{
    if (!std::isfinite(value))
        return;
    const long double shown = shownValue(value);
    if (shown == m_value)
        return;
    m_value = shown;
    setText(FormatFloat(m_displayFormat, m_value));
    // Raised here, inside the setter, also when OnChange itself set the value.
    // A copy, so the handler may be detached or replaced while it runs.
    if (auto handler = OnChange)
        handler();
}

void NumericEdit::SetMin(long double value)
{
    m_min = value;
    if (m_min > m_max)
        m_max = m_min;
}

void NumericEdit::SetMax(long double value)
{
    m_max = value;
}

void NumericEdit::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    m_decimals = format.isEmpty() ? 0 : FormatDecimals(format);
    // A new format is set-up, not a change of the value: no OnChange.
    m_value = shownValue(m_value);
    setText(FormatFloat(m_displayFormat, m_value));
}

void NumericEdit::ShowCalculator()
{
    if (m_popupOpen)
        return;
    m_popupOpen = true;
    ++m_popupRuns;
    bool accepted = false;
    long double result = 0;
    {
        const ScopeExit reopenable([this] { m_popupOpen = false; });
        const ScopeExit focus([this] { moveFocusAfterPopup(); });
        if (!m_popup)
            m_popup = new CalculatorPopup(this);
        m_popup->setFont(font());
        m_popup->setPalette(palette());
        m_popup->Start(m_value);
        m_popup->adjustSize();
        const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
        const QScreen *where = screen();
        const QRect workArea = where ? where->availableGeometry() : anchor;
        m_popup->move(CalculatorPopup::Placement(anchor, m_popup->size(), workArea));

        // The caller waits here, as for a modal dialog, while the popup runs.
        QEventLoop loop;
        bool closed = false;
        m_popup->OnClose = [&](bool ok, long double value) {
            closed = true;
            accepted = ok;
            result = value;
            loop.quit();
        };
        const ScopeExit detach([this] { m_popup->OnClose = nullptr; });
        m_popup->show();
        if (!closed)
            loop.exec();

        // The value is set before the focus moves on, so OnChange (and any
        // message it shows) runs while the edit is still the one entered.
        if (accepted)
            SetValue(result);
    }
}

void NumericEdit::moveFocusAfterPopup()
{
    if (m_focusAfterPopup)
        m_focusAfterPopup->setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

void NumericEdit::enter()
{
    if (m_popupOpen)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int opened = m_popupRuns;
    if (auto handler = OnEnter)
        handler();
    // OnEnter may have run the calculator itself; then the click is done.
    if (m_popupRuns == opened)
        ShowCalculator();
}

void NumericEdit::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Qt has already given the focus for this press. The edit never keeps it,
    // so every left or right press enters it anew.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Application::guard([this] { enter(); });
    else if (hasFocus() && !m_popupOpen)
        // Any other button (middle, back, forward) reaches nothing here, and
        // the focus Qt gave for it is not kept.
        moveFocusAfterPopup();
}

void NumericEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click arrives as a double click: it enters again too.
    mousePressEvent(event);
}

void NumericEdit::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void NumericEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // No selection and no middle-button paste.
    event->accept();
}

void NumericEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    bool handled = false;
    Application::guard([this, event, &handled] {
        if (auto handler = OnContextPopup)
            handler(event->pos(), handled);
    });
    if (!handled)
        QLineEdit::contextMenuEvent(event);
}

void NumericEdit::keyPressEvent(QKeyEvent *event)
{
    // The value is never typed; keys go on to the parent.
    event->ignore();
}
