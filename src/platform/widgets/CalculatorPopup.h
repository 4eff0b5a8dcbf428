#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

// The pocket calculator a numeric edit drops down.
//
// It starts showing the edit's value; digits, the decimal separator, + - * /,
// = and C work from the keyboard and from its buttons. The set button or Enter
// completes a pending operation and closes it with the result; Escape, a click
// outside or the application losing the activation close it without one.
// OnClose reports the outcome exactly once per opening.
class CalculatorPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CalculatorPopup(QWidget *parent = nullptr);

    // Clears any pending operation and shows `value`.
    void Start(long double value);

    // One calculator key: "0".."9", ".", "+", "-", "*", "/", "=", "C", "Set",
    // "Back" or "Esc". Unknown keys do nothing.
    void Press(const QString &key);

    QString DisplayText() const;
    // The number on display.
    long double Value() const { return m_value; }
    bool HasError() const { return m_error; }

    // The top-left corner for a popup of `size` under `anchor` (global
    // coordinates), right edges aligned; above the anchor when the work area
    // has no room below, then shifted to stay inside the work area.
    static QPoint Placement(const QRect &anchor, const QSize &size, const QRect &workArea);

    std::function<void(bool accepted, long double value)> OnClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPushButton *addButton(const QString &key, const QString &caption, const QString &name);
    void typeDigit(QChar digit);
    void typeDecimal();
    void applyOperator(QChar op);
    void equals();
    void clear();
    void finish(bool accepted);
    void refresh();
    QString formatValue(long double value) const;

    QLabel *m_display = nullptr;
    long double m_value = 0;
    long double m_accumulator = 0;
    QChar m_operator;
    QString m_entry; // the digits being typed; empty when not typing
    bool m_typing = false;
    bool m_error = false;
    bool m_finished = true;
};
