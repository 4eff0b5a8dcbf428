/*
 * A find strip for the report preview: a text field, previous and next buttons, a match count
 * label and a close button. It only signals; the owner searches on TextChanged, PreviousRequested
 * and NextRequested, then reports the result back with ShowStanding. Return, Shift+Return and
 * Escape in the field are caught by an event filter and turned into the same signals as the
 * buttons. Closing hides the bar and emits Closed.
 */
#include "platform/report/ReportFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

ReportFindBar::ReportFindBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFind"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(new QLabel(tr("Find:"), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtFind"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMinimumWidth(200);
    // Filtered so Return and Escape are handled here before the line edit sees them.
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);

    // Each button is added to the layout in call order, which sets its place in the row.
    auto button = [this, layout](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        layout->addWidget(b);
        return b;
    };
    QToolButton *previous = button(
        QStringLiteral("btnFindPrevious"), tr("Previous"), tr("Previous match (Shift+F3)"));
    QToolButton *next = button(QStringLiteral("btnFindNext"), tr("Next"), tr("Next match (F3)"));
    m_standing = new QLabel(this);
    m_standing->setObjectName(QStringLiteral("lblFindStanding"));
    // Plain text, so a translated count is never read as markup.
    m_standing->setTextFormat(Qt::PlainText);
    m_standing->setMinimumWidth(90);
    layout->addWidget(m_standing);
    layout->addStretch(1);
    // An icon-only button: its text is left empty and the tooltip names it.
    QToolButton *close = button(QStringLiteral("btnFindClose"), QString(), tr("Close (Escape)"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));

    connect(m_edit, &QLineEdit::textChanged, this, &ReportFindBar::TextChanged);
    connect(previous, &QToolButton::clicked, this, &ReportFindBar::PreviousRequested);
    connect(next, &QToolButton::clicked, this, &ReportFindBar::NextRequested);
    // Goes through Close rather than hide, so Closed is emitted as with Escape.
    connect(close, &QToolButton::clicked, this, &ReportFindBar::Close);
}

QString ReportFindBar::Text() const
{
    return m_edit->text();
}

void ReportFindBar::Open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old query lets new typing replace it.
    m_edit->selectAll();
}

void ReportFindBar::Close()
{
    hide();
    emit Closed();
}

void ReportFindBar::ShowStanding(int current, int count)
{
    // Examples: empty text clears the label whatever the counts; count 0 shows Not found; current
    // -1 with count 5 shows the plural 5 matches; current 2 with count 5 shows 3 of 5, since
    // current is 0-based.
    if (m_edit->text().isEmpty())
        m_standing->clear();
    else if (count == 0)
        m_standing->setText(tr("Not found"));
    else if (current < 0)
        m_standing->setText(tr("%n match(es)", nullptr, count));
    else
        m_standing->setText(tr("%1 of %2").arg(current + 1).arg(count));
}

bool ReportFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit PreviousRequested();
            else
                emit NextRequested();
            // Consumed, so the line edit does not also act on the key.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
    }
    // Every other event, and keys of other objects, go on as usual.
    return QWidget::eventFilter(watched, event);
}
