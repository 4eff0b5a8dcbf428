/*
 * Shows a column of page thumbnails beside the preview. ReportThumbnailModel keeps one pixmap slot
 * per page and paints a slot through ReportPageView::RenderPage only when the view asks for its
 * picture. ReportThumbnails lays the model out as a single non-wrapping column of icons. It emits
 * PageChosen with the 0-based row on a click, on activation, or when a key moves the highlight.
 * PagesChanged has to follow each job so that the number of slots matches the report's page count;
 * SetCurrentPage moves the highlight from outside without emitting PageChosen.
 */
#include "platform/report/ReportThumbnails.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Thumbnails are this many logical pixels wide.
constexpr int ThumbnailWidth = 100;

} // namespace

// Page numbers and their pictures, each painted at its first request.
class ReportThumbnailModel : public QAbstractListModel
{
public:
    // Pictures are painted for the device pixel ratio of `view`'s screen.
    ReportThumbnailModel(const Report &report, QWidget *view)
        : QAbstractListModel(view)
        , m_report(report)
        , m_view(*view)
    {
    }

    void reset()
    {
        beginResetModel();
        // Every picture painted so far is dropped, and the row count becomes the page count at
        // this moment.
        m_pictures.assign(size_t(m_report.PageCount()), QPixmap());
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // The model is a flat list, so rows exist only under the invisible root.
        return parent.isValid() ? 0 : int(m_pictures.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_pictures.size()))
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) {
            QPixmap &picture = m_pictures[size_t(index.row())];
            // One painted for another screen's ratio is painted again.
            const qreal ratio = m_view.devicePixelRatioF();
            // m_pictures is mutable, so this const call can keep what it paints. A cleared slot
            // after a reset is painted again on its next request.
            if (picture.isNull() || !qFuzzyCompare(picture.devicePixelRatio(), ratio)) {
                const double widthMm = m_report.PageSizeMm().width();
                // The resolution gives ThumbnailWidth device pixels across the sheet: at ratio 2
                // on a 210 mm page, 100*2*25.4/210 is about 24 dpi. The floor of 1 keeps a very
                // wide page drawable.
                const int dpi = std::max(1, int(ThumbnailWidth * ratio * 25.4 / widthMm));
                QImage image = ReportPageView::RenderPage(m_report, index.row(), dpi);
                image.setDevicePixelRatio(ratio);
                picture = QPixmap::fromImage(image);
            }
            return picture;
        }
        if (role == Qt::ToolTipRole)
            return tr("Page %1").arg(index.row() + 1);
        return {};
    }

private:
    const Report &m_report;
    const QWidget &m_view;
    mutable std::vector<QPixmap> m_pictures;
};

ReportThumbnails::ReportThumbnails(const Report &report, QWidget *parent)
    : QListView(parent)
    , m_model(new ReportThumbnailModel(report, this))
{
    setObjectName(QStringLiteral("lvwThumbnails"));
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(6);
    // The icon follows the page's proportions as they are at construction: a 210x297 mm page gives
    // 100x141. A width under 1 mm counts as 1, which avoids dividing by zero.
    const double ratio = report.PageSizeMm().height() / std::max(1.0, report.PageSizeMm().width());
    setIconSize(QSize(ThumbnailWidth, int(std::lround(ThumbnailWidth * ratio))));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMinimumWidth(ThumbnailWidth + 40);
    setMaximumWidth(ThumbnailWidth + 80);
    connect(this, &QListView::clicked, this,
        [this](const QModelIndex &index) { emit PageChosen(index.row()); });
    connect(this, &QListView::activated, this,
        [this](const QModelIndex &index) { emit PageChosen(index.row()); });
}

void ReportThumbnails::keyPressEvent(QKeyEvent *event)
{
    // A highlight moved by a key goes to its page, as in document viewers,
    // so the highlight and the page shown agree.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    // Only a key that actually moved the highlight to a valid row chooses a page, so keys that
    // leave it in place change nothing.
    if (currentIndex() != before && currentIndex().isValid())
        emit PageChosen(currentIndex().row());
}

void ReportThumbnails::PagesChanged()
{
    m_model->reset();
}

void ReportThumbnails::SetCurrentPage(int index)
{
    const QModelIndex item = m_model->index(index, 0);
    // A row outside the pages, such as any row when the report has none, leaves the highlight as
    // it is.
    if (!item.isValid())
        return;
    setCurrentIndex(item);
    scrollTo(item);
}

QSize ReportThumbnails::sizeHint() const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Leaves room for the thumbnail, its spacing, the frame and a scroll bar, clamped to the width
    // range set in the constructor (140 to 180).
    const int width = ThumbnailWidth + 4 * spacing() + 2 * frameWidth() + scrollBar;
    return { std::clamp(width, minimumWidth(), maximumWidth()), QListView::sizeHint().height() };
}

int ReportThumbnails::EntryCount() const
{
    return m_model->rowCount(QModelIndex());
}
