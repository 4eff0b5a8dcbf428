/*
 * Presents a vector of schedule rows as a flat, read-only table of six columns. SetRows and Clear
 * swap the whole vector inside a model reset. data formats each cell from cellValue, gives the raw
 * number under ValueRole and shades odd rows.
 */
#include "calculator/ScheduleModel.h"

#include "platform/format/NumberFormat.h"

#include <QColor>

namespace {

const QColor AltRowShadingColor(247, 251, 247);

// Any column past Principal falls through to New Balance, so callers must keep the column below
// ColumnCount, as data does.
double cellValue(const ScheduleRow &row, int column)
{
    switch (column) {
    case ScheduleModel::Pmt:
        return row.Pmt;
    case ScheduleModel::Balance:
        return row.Balance;
    case ScheduleModel::Payment:
        return row.Payment;
    case ScheduleModel::Interest:
        return row.Interest;
    case ScheduleModel::Principal:
        return row.Principal;
    default:
        return row.NewBalance;
    }
}

} // namespace

ScheduleModel::ScheduleModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ScheduleModel::SetRows(std::vector<ScheduleRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ScheduleModel::Clear()
{
    // Skips the reset when there is nothing to clear, so attached views keep their state.
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString ScheduleModel::DisplayFormat(int column)
{
    // Pmt is a whole count; every amount shows two decimals with thousands separators, such as
    // 2,100.00.
    return column == Pmt ? QStringLiteral("#,##0") : QStringLiteral("#,###,##0.00");
}

QString ScheduleModel::Title(int column)
{
    static const char *const titles[ColumnCount]
        = { "Pmt", "Balance", "Payment", "Interest", "Principal", "New Balance" };
    // An out-of-range column gives an empty title rather than reading past the array.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(titles[column]) : QString();
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const ScheduleRow &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return FormatFloat(DisplayFormat(index.column()), cellValue(row, index.column()));
    case ValueRole:
        // Pmt keeps its int type; the amounts come back as double.
        if (index.column() == Pmt)
            return row.Pmt;
        return cellValue(row, index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Rows 1, 3, 5 and so on (every second displayed row) get the light shading; even rows
        // keep the view's default.
        if (index.row() % 2 == 1)
            return AltRowShadingColor;
        return {};
    default:
        return {};
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header is the grid's row indicator: it carries no numbers.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // Horizontal titles come from Title and are right-aligned like the cells below them.
    if (role == Qt::DisplayRole)
        return Title(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but carry no editable flag.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
