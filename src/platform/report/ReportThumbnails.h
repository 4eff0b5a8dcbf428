#pragma once

#include <QListView>

class Report;
class ReportThumbnailModel;

// The thumbnails pane of the preview: one small picture of each page of the
// report's last job, numbered, painted when it first comes into sight. A
// click on a page, or a key that moves the highlight onto it, asks to go
// there.
class ReportThumbnails : public QListView
{
    Q_OBJECT

public:
    explicit ReportThumbnails(const Report &report, QWidget *parent = nullptr);

    // Takes the pages of a new job.
    void PagesChanged();
    // Marks the page the preview shows.
    void SetCurrentPage(int index);
    int EntryCount() const;

    // As wide as a picture with its spacing and the scroll bar, so the
    // pane opens without room to spare beside its pictures.
    QSize sizeHint() const override;

signals:
    void PageChosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReportThumbnailModel *m_model = nullptr;
};
