/*
 * Shows a tree with one root entry and one child per page, and each child stores its 0-based page
 * index under Qt::UserRole. Clicks, activations and key moves onto such a child become PageChosen.
 * SetPageCount rebuilds the whole tree, so SetCurrentPage and EntryCount look only at the first
 * top-level item.
 */
#include "platform/report/ReportOutline.h"

#include <QKeyEvent>

ReportOutline::ReportOutline(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvwOutline"));
    setHeaderHidden(true);
    setColumnCount(1);
    setMinimumWidth(120);
    setMaximumWidth(220);
    connect(this, &QTreeWidget::itemClicked, this, &ReportOutline::choose);
    connect(this, &QTreeWidget::itemActivated, this, &ReportOutline::choose);
}

void ReportOutline::choose(const QTreeWidgetItem *item)
{
    // The root holds no UserRole data, so choosing it emits nothing.
    const QVariant page = item ? item->data(0, Qt::UserRole) : QVariant();
    if (page.isValid())
        emit PageChosen(page.toInt());
}

void ReportOutline::keyPressEvent(QKeyEvent *event)
{
    // A highlight moved by a key goes to its page, as in document viewers,
    // so the highlight and the page shown agree.
    const QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != before)
        choose(currentItem());
}

QSize ReportOutline::sizeHint() const
{
    // The width is the minimum width, 120, so the pane never asks for more than that.
    return { minimumWidth(), QTreeWidget::sizeHint().height() };
}

void ReportOutline::SetPageCount(int pageCount)
{
    // clear() deletes the earlier items. A page count of zero still leaves the root entry, with no
    // children.
    clear();
    auto *root = new QTreeWidgetItem(this, { tr("Report") });
    for (int i = 0; i < pageCount; ++i) {
        auto *page = new QTreeWidgetItem(root, { tr("Page %1").arg(i + 1) });
        page->setData(0, Qt::UserRole, i);
    }
    root->setExpanded(true);
}

void ReportOutline::SetCurrentPage(int index)
{
    QTreeWidgetItem *root = topLevelItem(0);
    // An index outside the pages leaves the highlight where it is.
    if (!root || index < 0 || index >= root->childCount())
        return;
    setCurrentItem(root->child(index));
}

int ReportOutline::EntryCount() const
{
    const QTreeWidgetItem *root = topLevelItem(0);
    return root ? root->childCount() : 0;
}
