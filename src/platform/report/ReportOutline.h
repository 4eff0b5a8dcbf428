#pragma once

#include <QTreeWidget>

// The outline pane of the preview: a node "Report" with one node below it
// for each page of the last job. A click on a page's node, or a key that
// moves the highlight onto it, asks to go there.
class ReportOutline : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ReportOutline(QWidget *parent = nullptr);

    // Builds the nodes for `pageCount` pages.
    void SetPageCount(int pageCount);
    // Marks the page the preview shows.
    void SetCurrentPage(int index);
    // The page nodes.
    int EntryCount() const;

    // The narrowest width of the pane, enough for its page nodes, so the
    // pages keep the room.
    QSize sizeHint() const override;

signals:
    void PageChosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Asks to go to the page of `item`, if it is a page's node.
    void choose(const QTreeWidgetItem *item);
};
