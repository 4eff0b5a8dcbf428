/*
 * Implements a popup calculator panel whose buttons and keyboard both feed one Press dispatcher,
 * which updates a small state machine and then redraws the display. m_value is the number shown,
 * m_accumulator the left operand, m_operator the pending operation, m_entry the text being typed
 * while m_typing is set, and m_error a division by zero or non-finite result. Start resets this
 * state for a new value. finish hides the panel and reports to OnClose once per Start, whether
 * Set, Escape, deactivation or hiding ends it. Placement computes where the panel goes below or
 * above its anchor inside a work area.
 */
#include "platform/widgets/CalculatorPopup.h"

#include "platform/app/Application.h"
#include "platform/format/NumberFormat.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Only digits count toward this limit, not the decimal point.
constexpr int kMaxEntryDigits = 18;

// Entries hold only digits and '.', so the Latin-1 conversion loses nothing. An empty entry, left
// when Back removes the last digit, makes from_chars fail and gives 0.
long double parseEntry(const QString &entry)
{
    const QByteArray text = entry.toLatin1();
    long double value = 0;
    // from_chars ignores the C locale, which Qt sets from the user's settings.
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

} // namespace

CalculatorPopup::CalculatorPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("CalculatorPopup"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The click that closes the panel goes no further.
    setAttribute(Qt::WA_NoMouseReplay);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);

    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setMinimumHeight(22);
    grid->addWidget(m_display, 0, 0, 1, 4);

    // key is the text passed to Press, caption what the button shows, and name its object name.
    struct Key
    {
        const char *key;
        const char *caption;
        const char *name;
        int row;
        int column;
    };
    const Key keys[] = {
        { "C", "C", "btnClear", 1, 0 },
        { "Back", "\u2190", "btnBack", 1, 1 },
        { "/", "/", "btnDivide", 1, 2 },
        { "*", "*", "btnMultiply", 1, 3 },
        { "7", "7", "btn7", 2, 0 },
        { "8", "8", "btn8", 2, 1 },
        { "9", "9", "btn9", 2, 2 },
        { "-", "-", "btnMinus", 2, 3 },
        { "4", "4", "btn4", 3, 0 },
        { "5", "5", "btn5", 3, 1 },
        { "6", "6", "btn6", 3, 2 },
        { "+", "+", "btnPlus", 3, 3 },
        { "1", "1", "btn1", 4, 0 },
        { "2", "2", "btn2", 4, 1 },
        { "3", "3", "btn3", 4, 2 },
        { "=", "=", "btnEquals", 4, 3 },
        { "0", "0", "btn0", 5, 0 },
        { ".", ".", "btnDecimal", 5, 1 },
        { "Set", "Set", "btnSet", 5, 2 },
    };
    for (const Key &k : keys) {
        QString caption = QString::fromUtf8(k.caption);
        // The decimal button shows the user's separator, but its key stays "." because entries
        // always use '.' and refresh swaps in the separator only for display.
        if (caption == QLatin1String("."))
            caption = CurrentNumberSeparators().Decimal;
        auto *button = addButton(QString::fromLatin1(k.key), caption, QString::fromLatin1(k.name));
        // The Set button at row 5, column 2 spans two columns to fill the last row.
        if (k.row == 5 && k.column == 2)
            grid->addWidget(button, k.row, k.column, 1, 2);
        else
            grid->addWidget(button, k.row, k.column);
    }
    // When the application loses activation, an open panel closes without a result.
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive && isVisible())
                finish(false);
        });
    refresh();
}

QPushButton *CalculatorPopup::addButton(
    const QString &key, const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Keys go to the panel itself, so Enter never clicks a focused button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setMinimumSize(28, 24);
    connect(button, &QPushButton::clicked, this,
        [this, key] { Application::guard([this, &key] { Press(key); }); });
    return button;
}

void CalculatorPopup::Start(long double value)
{
    // Clearing m_finished lets the panel report once more. The given value shows as the result:
    // Start(2.5) displays 2.5 with the user's separator.
    m_value = value;
    m_accumulator = 0;
    m_operator = QChar();
    m_entry.clear();
    m_typing = false;
    m_error = false;
    m_finished = false;
    refresh();
}

void CalculatorPopup::Press(const QString &key)
{
    // Single digits, "." and operators edit the state. "Back", "Set", "Esc" and "C" come from
    // buttons or keyPressEvent. Any other key changes nothing but still refreshes.
    if (key.size() == 1 && key.at(0).isDigit())
        typeDigit(key.at(0));
    else if (key == QLatin1String("."))
        typeDecimal();
    else if (key == QLatin1String("+") || key == QLatin1String("-") || key == QLatin1String("*")
        || key == QLatin1String("/"))
        applyOperator(key.at(0));
    else if (key == QLatin1String("="))
        equals();
    else if (key == QLatin1String("C"))
        clear();
    else if (key == QLatin1String("Back")) {
        // Back edits only an entry being typed; once a result is shown it does nothing.
        if (m_typing && !m_entry.isEmpty()) {
            m_entry.chop(1);
            m_value = parseEntry(m_entry);
        }
    } else if (key == QLatin1String("Set")) {
        // Set first completes a pending operation, so 2 + 3 Set delivers 5.
        equals();
        // A division by zero has no result to deliver: the value stays.
        finish(!m_error);
    } else if (key == QLatin1String("Esc"))
        finish(false);
    refresh();
}

void CalculatorPopup::typeDigit(QChar digit)
{
    if (m_error)
        clear();
    // The first digit after an operator or a result starts a fresh entry instead of extending the
    // shown value.
    if (!m_typing) {
        m_entry.clear();
        m_typing = true;
    }
    const auto digits
        = std::count_if(m_entry.begin(), m_entry.end(), [](QChar c) { return c.isDigit(); });
    // Digits past the limit are dropped without notice.
    if (digits >= kMaxEntryDigits)
        return;
    // A lone "0" is replaced, so typing 0 then 7 gives "7", not "07"; "0." is kept because it no
    // longer equals "0".
    if (m_entry == QLatin1String("0"))
        m_entry.clear();
    m_entry.append(digit);
    m_value = parseEntry(m_entry);
}

void CalculatorPopup::typeDecimal()
{
    if (m_error)
        clear();
    if (!m_typing) {
        // A new entry, as a digit would start: its value is 0 until more is typed.
        m_entry = QStringLiteral("0");
        m_typing = true;
        m_value = 0;
    }
    // A second decimal point is ignored, so "1.5" stays "1.5".
    if (!m_entry.contains(QLatin1Char('.')))
        m_entry.append(QLatin1Char('.'));
}

void CalculatorPopup::applyOperator(QChar op)
{
    // After an error, operators are ignored until a digit, a decimal point or C clears it.
    if (m_error)
        return;
    // A chain such as 12 + 3 * works out 12 + 3 first; a second operator
    // with no number between only replaces the first.
    if (!m_operator.isNull() && m_typing)
        equals();
    // The chained equals may itself have failed, as in 5 / 0 +, which leaves the error shown and
    // no operator pending.
    if (m_error)
        return;
    // The shown value becomes the left operand; clearing m_typing makes the next digit start the
    // right operand.
    m_accumulator = m_value;
    m_operator = op;
    m_typing = false;
}

void CalculatorPopup::equals()
{
    // With no pending operator, = only ends typing, so the entry is then shown as its formatted
    // value.
    if (m_error || m_operator.isNull()) {
        m_typing = false;
        return;
    }
    // m_operator is cleared below, so pressing = again after a result changes nothing: 2 + 3 = =
    // shows 5.
    const long double operand = m_value;
    switch (m_operator.unicode()) {
    case '+':
        m_value = m_accumulator + operand;
        break;
    case '-':
        m_value = m_accumulator - operand;
        break;
    case '*':
        m_value = m_accumulator * operand;
        break;
    case '/':
        // Division by zero is flagged before dividing; overflow in any operation is caught by the
        // isfinite check that follows.
        if (operand == 0)
            m_error = true;
        else
            m_value = m_accumulator / operand;
        break;
    }
    if (!std::isfinite(m_value))
        m_error = true;
    // The display shows Error while the value underneath is 0.
    if (m_error)
        m_value = 0;
    m_operator = QChar();
    m_typing = false;
}

void CalculatorPopup::clear()
{
    m_value = 0;
    m_accumulator = 0;
    m_operator = QChar();
    m_entry.clear();
    m_typing = false;
    m_error = false;
}

void CalculatorPopup::finish(bool accepted)
{
    // A second call does nothing; this matters because hide() below triggers hideEvent, which
    // calls finish again.
    if (m_finished)
        return;
    m_finished = true;
    hide();
    // The handler is copied before the call, so it can replace or clear OnClose without destroying
    // the function that is running.
    if (auto handler = OnClose)
        handler(accepted, m_value);
}

QString CalculatorPopup::DisplayText() const
{
    return m_display->text();
}

QString CalculatorPopup::formatValue(long double value) const
{
    // Zero, -0 included, prints as "0". Other values get 15 significant digits in general format,
    // so 1/3 shows as 0.333333333333333.
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

void CalculatorPopup::refresh()
{
    // Error comes first, then the raw entry while typing (so "12." keeps its point), else the
    // formatted value; '.' is then swapped for the user's separator.
    QString text = m_error ? QStringLiteral("Error") : m_typing ? m_entry : formatValue(m_value);
    text.replace(QLatin1Char('.'), CurrentNumberSeparators().Decimal);
    m_display->setText(text);
}

QPoint CalculatorPopup::Placement(const QRect &anchor, const QSize &size, const QRect &workArea)
{
    // The panel's right edge lines up with the anchor's, directly below it. right() and bottom()
    // lie one inside the edge, hence the +1s. For an anchor spanning x 100..199 and y 50..69 with
    // a 120 by 150 panel, x = 200 - 120 = 80 and y = 70.
    int x = anchor.right() + 1 - size.width();
    int y = anchor.bottom() + 1;
    // If the panel would pass the bottom of the work area, it goes above the anchor instead.
    if (y + size.height() > workArea.bottom() + 1)
        y = anchor.top() - size.height();
    // Clamping then keeps the panel inside the work area; when the panel is larger than the area,
    // the left and top bounds win.
    x = std::max(workArea.left(), std::min(x, workArea.right() + 1 - size.width()));
    y = std::max(workArea.top(), std::min(y, workArea.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

void CalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    // Every key is accepted, so none passes on to the parent even when it does nothing here.
    event->accept();
    Application::guard([this, event] {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Press(QStringLiteral("Set"));
            return;
        case Qt::Key_Escape:
            Press(QStringLiteral("Esc"));
            return;
        case Qt::Key_Backspace:
            Press(QStringLiteral("Back"));
            return;
        case Qt::Key_Delete:
            Press(QStringLiteral("C"));
            return;
        default:
            break;
        }
        const QString text = event->text();
        // Keys that produce no single character, such as arrows or modifiers alone, do nothing.
        if (text.size() != 1)
            return;
        const QChar c = text.at(0);
        // Only the user's decimal separator, or the keypad's decimal key
        // whatever it types, enters a decimal point; the thousands separator
        // and any other punctuation do nothing.
        const bool keypadDecimal = event->modifiers().testFlag(Qt::KeypadModifier)
            && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
        if (keypadDecimal || text == CurrentNumberSeparators().Decimal)
            Press(QStringLiteral("."));
        else if (c.toUpper() == QLatin1Char('C'))
            Press(QStringLiteral("C"));
        else if (c != QLatin1Char('.'))
            Press(text);
    });
}

void CalculatorPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Hidden by Qt (a click outside, another window activated): no result.
    finish(false);
}
