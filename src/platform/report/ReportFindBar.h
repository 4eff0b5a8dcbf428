#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The find bar of the preview: the text to look for, the previous and next
// buttons and where the search stands ("3 of 12", "Not found"). Enter goes
// to the next match, Shift+Enter to the previous one, Escape closes the bar.
class ReportFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit ReportFindBar(QWidget *parent = nullptr);

    QString Text() const;
    // Shows the bar and puts the cursor in it, the text selected.
    void Open();
    // Hides the bar and raises Closed.
    void Close();
    // "N of M", "Not found" for an empty search of a text, nothing without one.
    void ShowStanding(int current, int count);

signals:
    void TextChanged(const QString &text);
    void NextRequested();
    void PreviousRequested();
    void Closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    QLabel *m_standing = nullptr;
};
