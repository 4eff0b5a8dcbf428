#pragma once

#include <QHeaderView>

// The schedule grid's row indicator: a narrow column of blank row headers that
// marks the current row with a small triangle.
class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RowIndicatorHeader(QWidget *parent = nullptr);

    void setSelectionModel(QItemSelectionModel *selectionModel) override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    void currentRowChanged();
};
