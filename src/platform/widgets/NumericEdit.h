#pragma once

#include <QLineEdit>
#include <functional>

class CalculatorPopup;

// A numeric edit whose value is an extended float and always the number its
// text shows. Values come from code, from a linked control or from the pop-up
// calculator; the user does not type into it.
//
// Setting a value formats it with the display format (rounded to the shown
// decimals, ties away from zero, negatives in parentheses); only when the text
// changes is the value replaced and OnChange raised, at once, inside the
// setter (also from inside OnChange itself).
class NumericEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumericEdit(QWidget *parent = nullptr);
    ~NumericEdit() override;

    long double Value() const { return m_value; }
    void SetValue(long double value);

    long double Min() const { return m_min; }
    // A minimum above the maximum raises the maximum to the same value.
    void SetMin(long double value);
    long double Max() const { return m_max; }
    void SetMax(long double value);

    // A display format such as "#,##0.00;(#,##0.00)".
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    // Decimals shown by the display format.
    int Decimals() const { return m_decimals; }

    // The widget that takes the focus after the pop-up calculator closes.
    void SetFocusAfterPopup(QWidget *widget) { m_focusAfterPopup = widget; }

    // Opens the pop-up calculator below the edit (or above it when there is
    // no room below), within the screen's work area, and returns when it has
    // closed: with its result set through SetValue, or without a change. The
    // focus then goes to the SetFocusAfterPopup widget. A left or right press
    // on the edit raises OnEnter and then opens it.
    void ShowCalculator();
    CalculatorPopup *Popup() const { return m_popup; }

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    // Raised for a context menu request (after a right press has run the
    // calculator); a handler that sets Handled keeps the standard edit menu
    // from showing.
    std::function<void(QPoint mousePos, bool &Handled)> OnContextPopup;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The value the text shows for `value`: rounded to the shown decimals.
    long double shownValue(long double value) const;
    // Entering by a click: OnEnter, then the calculator.
    void enter();
    void moveFocusAfterPopup();

    long double m_value = 0;
    long double m_min = 0;
    long double m_max = 0;
    QString m_displayFormat;
    int m_decimals = 0;
    QWidget *m_focusAfterPopup = nullptr;
    CalculatorPopup *m_popup = nullptr;
    bool m_popupOpen = false;
    int m_popupRuns = 0;
};
