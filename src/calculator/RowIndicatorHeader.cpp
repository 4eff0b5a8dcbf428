/*
 * Draws the schedule grid's vertical header as a narrow indicator column. It listens to the view's
 * selection model, so a change of current row repaints the header. Each section paint asks the
 * parent view which row is current and draws the triangle there.
 */
#include "calculator/RowIndicatorHeader.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>

namespace {
constexpr int kIndicatorWidth = 11;
}

RowIndicatorHeader::RowIndicatorHeader(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // The header only marks rows: clicking it selects nothing, and its sections do not light up
    // with the selection.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RowIndicatorHeader::setSelectionModel(QItemSelectionModel *selectionModel)
{
    // The table view hands its own selection model to its headers.
    QHeaderView::setSelectionModel(selectionModel);
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
            &RowIndicatorHeader::currentRowChanged, Qt::UniqueConnection);
}

void RowIndicatorHeader::currentRowChanged()
{
    // The whole viewport is repainted so that both the old and the new current row are redrawn.
    viewport()->update();
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    // The header must be parented to the table view; with another parent no triangle is drawn.
    const auto *view = qobject_cast<const QAbstractItemView *>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        const QPoint centre = rect.center();
        // A right-pointing triangle 4 pixels wide and 8 high, centred in the section.
        const QPolygon triangle({ QPoint(centre.x() - 2, centre.y() - 4),
            QPoint(centre.x() + 2, centre.y()), QPoint(centre.x() - 2, centre.y() + 4) });
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(triangle);
    }
    painter->restore();
}

QSize RowIndicatorHeader::sectionSizeFromContents(int) const
{
    // Every section is 11 pixels wide, whatever its contents.
    return QSize(kIndicatorWidth, defaultSectionSize());
}

QSize RowIndicatorHeader::sizeHint() const
{
    return QSize(kIndicatorWidth, QHeaderView::sizeHint().height());
}
