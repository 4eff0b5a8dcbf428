#include "platform/report/ReportOutline.h"

ReportOutline::ReportOutline(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvwOutline"));
    setHeaderHidden(true);
    setColumnCount(1);
    setMinimumWidth(120);
    setMaximumWidth(220);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QVariant page = item->data(0, Qt::UserRole);
        if (page.isValid())
            emit PageChosen(page.toInt());
    });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QVariant page = item->data(0, Qt::UserRole);
        if (page.isValid())
            emit PageChosen(page.toInt());
    });
}

QSize ReportOutline::sizeHint() const
{
    return { minimumWidth(), QTreeWidget::sizeHint().height() };
}

void ReportOutline::SetPageCount(int pageCount)
{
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
    if (!root || index < 0 || index >= root->childCount())
        return;
    setCurrentItem(root->child(index));
}

int ReportOutline::EntryCount() const
{
    const QTreeWidgetItem *root = topLevelItem(0);
    return root ? root->childCount() : 0;
}
