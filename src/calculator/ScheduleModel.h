#pragma once

#include "calculator/Amortization.h"

#include <QAbstractTableModel>
#include <vector>

// The payoff schedule as a read-only table for the calculator's grid and its
// report: one row per month, the six columns Pmt, Balance, Payment, Interest,
// Principal and New Balance, shown with their display formats. Each new
// schedule replaces the whole content in one reset.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Pmt, Balance, Payment, Interest, Principal, NewBalance, ColumnCount };
    // The unformatted value of a cell (int for Pmt, double otherwise).
    static constexpr int ValueRole = Qt::UserRole;

    explicit ScheduleModel(QObject *parent = nullptr);

    void SetRows(std::vector<ScheduleRow> rows);
    void Clear();
    const std::vector<ScheduleRow> &Rows() const { return m_rows; }

    // The grid follows the model unless its controls are disabled: a counted
    // nesting, so each DisableControls needs its EnableControls.
    void DisableControls() { ++m_disableCount; }
    void EnableControls()
    {
        if (m_disableCount > 0)
            --m_disableCount;
    }
    bool ControlsDisabled() const { return m_disableCount > 0; }

    static QString DisplayFormat(int column);
    static QString Title(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<ScheduleRow> m_rows;
    int m_disableCount = 0;
};
