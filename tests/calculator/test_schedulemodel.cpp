/*
 * Tests of ScheduleModel, the table model behind the payment schedule grid. The fixture fixes the
 * separators to comma and period and builds the schedule for 2,100 at 17.9% APR with a 2.5%
 * minimum. It loads the rows with SetRows, and tests read cells through data and headerData as a
 * view would. TearDown restores the saved separators for later tests.
 */
#include "calculator/ScheduleModel.h"

#include "platform/format/NumberFormat.h"

#include <QColor>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ScheduleModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = CurrentNumberSeparators();
        SetNumberSeparators({ QStringLiteral(","), QStringLiteral(".") });
        ScheduleInputs in;
        in.Balance = 2100;
        in.APR = 17.9L;
        in.MinPmtPct = 2.5L;
        model.SetRows(BuildSchedule(in).Rows);
    }
    void TearDown() override { SetNumberSeparators(saved); }

    QString text(int row, int column) const
    {
        return model.data(model.index(row, column)).toString();
    }

    NumberSeparators saved;
    ScheduleModel model;
};

TEST_F(ScheduleModelTest, ShowsRowsWithTheirDisplayFormats)
{
    ASSERT_EQ(model.rowCount(), 185);
    ASSERT_EQ(model.columnCount(), 6);
    const QStringList first { "1", "2,100.00", "53.00", "31.33", "21.67", "2,078.33" };
    // The final row traced: interest on 13.82 is 13.82 x 17.9% / 12 = 0.206, shown as 0.21. The
    // payment is 13.82 + 0.21 = 14.03, and all 13.82 goes to principal, leaving 0.00.
    const QStringList last { "185", "13.82", "14.03", "0.21", "13.82", "0.00" };
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(text(0, column), first[column]) << column;
        EXPECT_EQ(text(184, column), last[column]) << column;
    }
    // ValueRole gives the unformatted number instead of display text.
    EXPECT_EQ(model.data(model.index(0, ScheduleModel::Balance), ScheduleModel::ValueRole),
        QVariant(2100.0));
    // Row 185 is one past the last row and yields an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(185, 0)).isValid());
}

TEST_F(ScheduleModelTest, ThousandsInTheMonthColumn)
{
    // One default row with only Pmt and Balance set. The month column groups thousands as well,
    // and the balance is rounded to two decimals: 1,234,567.891 shows as 1,234,567.89.
    std::vector<ScheduleRow> rows(1);
    rows[0].Pmt = 3334;
    rows[0].Balance = 1234567.891;
    model.SetRows(rows);
    EXPECT_EQ(text(0, ScheduleModel::Pmt), "3,334");
    EXPECT_EQ(text(0, ScheduleModel::Balance), "1,234,567.89");
}

TEST_F(ScheduleModelTest, TitlesAlignmentShadingAndReadOnly)
{
    const QStringList titles { "Pmt", "Balance", "Payment", "Interest", "Principal",
        "New Balance" };
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), titles[column]);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), right);
        EXPECT_EQ(model.data(model.index(3, column), Qt::TextAlignmentRole).toInt(), right);
        EXPECT_FALSE(model.flags(model.index(3, column)) & Qt::ItemIsEditable);
        EXPECT_TRUE(model.flags(model.index(3, column)) & Qt::ItemIsSelectable);
    }
    // Among rows 0 to 2, only row 1 has the light green background.
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::BackgroundRole).isValid());
    EXPECT_EQ(
        model.data(model.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(247, 251, 247));
    EXPECT_FALSE(model.data(model.index(2, 2), Qt::BackgroundRole).isValid());
    // setData refuses edits and returns false.
    EXPECT_FALSE(model.setData(model.index(0, 1), 5.0));
}

TEST_F(ScheduleModelTest, EachNewScheduleIsOneReset)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // SetRows must emit a single modelReset and no rowsInserted, so views rebuild in one step. 500
    // at a 3% minimum takes 47 payments.
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    ScheduleInputs in;
    in.Balance = 500;
    in.APR = 17.9L;
    in.MinPmtPct = 3.0L;
    model.SetRows(BuildSchedule(in).Rows);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(model.rowCount(), 47);

    // Clear is also one reset, and it empties Rows as well as the row count.
    model.Clear();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.Rows().empty());
}

} // namespace
