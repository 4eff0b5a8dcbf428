/*
 * Checks the frame's geometry and look: the fixed-width inner panel stays centred, and the grid
 * and print button follow the frame's height. The title must use the report's bold face, measured
 * by how many dark pixels it paints. The last grid column's width follows whether the vertical
 * scroll bar is shown. Modal dialogs are opened for real and closed from a timer so their
 * placement can be read.
 */
#include "test_frame_support.h"

#include "platform/app/DesignFont.h"
#include "platform/report/ReportFonts.h"

#include "support/Ink.h"
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

struct WidthCase
{
    const char *name;
    int frameWidth;
    // Expected x of the inner panel.
    int panelLeft;
};

class InnerPanel : public FrameFixture, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(InnerPanel, StaysCentred)
{
    const WidthCase &c = GetParam();
    create();
    // The panel is 646 wide, and x = (width − 646) / 2 in integer division: 721 gives 37, 600
    // gives −23 and 601 gives −45 / 2 = −22. The title spans the frame less 6 pixels.
    frame->resize(c.frameWidth, 792);
    // Lets the resize reach the frame's layout before geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->RzPanel1->x(), c.panelLeft);
    EXPECT_EQ(frame->RzPanel1->width(), 646);
    EXPECT_EQ(frame->txtTitle->width(), c.frameWidth - 6);
}

const WidthCase kWidthCases[] = {
    { "AsDesigned", 721, 37 },
    { "Wide", 1000, 177 },
    { "ExactlyTheInnerWidth", 646, 0 },
    { "NarrowCutsBothSides", 600, -23 },
    { "NarrowOddCutTruncatesTowardZero", 601, -22 },
};

INSTANTIATE_TEST_SUITE_P(Frame, InnerPanel, ::testing::ValuesIn(kWidthCases), CaseName());

using Layout = FrameFixture;

TEST_F(Layout, GridAndPrintButtonFollowTheHeight)
{
    create();
    frame->resize(721, 900);
    QCoreApplication::processEvents();
    // At 900 high the panel is 867. The grid starts at 234 and leaves 50 below it, and the button
    // sits 37 above the panel's bottom.
    EXPECT_EQ(frame->RzPanel1->height(), 867);
    EXPECT_EQ(frame->RzDBGrid1->geometry(), QRect(43, 234, 531, 867 - 234 - 50));
    EXPECT_EQ(frame->RzBitBtn1->y(), 867 - 37);
    EXPECT_EQ(frame->RzBitBtn1->x(), 498);
}

// The title is bold Tahoma at 17 pixels in the face the report prints bold
// Tahoma with, and shows as heavy as the report draws it.
TEST_F(Layout, TitleIsInTheReportsBoldTahoma)
{
    create();
    QFont bold = DesignFont(17);
    bold.setBold(true);
    const QFont report = ReportFont(bold);
    const QFontInfo title(frame->txtTitle->font());
    // QFontInfo gives the family actually resolved, so both fonts must resolve to the same face.
    EXPECT_EQ(title.family().toStdString(), QFontInfo(report).family().toStdString());
    EXPECT_EQ(title.pixelSize(), 17);

    const QString text = frame->txtTitle->text();
    const int ink = Ink::DarkPixels(frame->txtTitle->grab().toImage());
    const int reportInk = Ink::DarkPixels(Ink::Text(report, text));
    const int regularInk = Ink::DarkPixels(Ink::Text(DesignFont(17), text));
    // Integer arithmetic: the title needs at least 1.3 times the regular weight's dark pixels, and
    // to be within 10 % of the report's own rendering.
    EXPECT_GE(ink, regularInk * 13 / 10) << ink << " against regular " << regularInk;
    EXPECT_NEAR(ink, reportInk, reportInk / 10) << ink << " against the report's " << reportInk;
}

// The last column's width matches the scroll bar Qt actually shows.
TEST_F(Layout, NewBalanceColumnFollowsTheScrollBar)
{
    create();
    QTableView *grid = frame->RzDBGrid1;
    auto settle = [] {
        // Several passes, because layout and scroll-bar visibility may settle over more than one
        // event round.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    // With the full schedule the scroll bar shows and the last column is 93 wide. With it hidden
    // the column widens to 110.
    EXPECT_EQ(grid->columnWidth(5), 93);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());

    frame->edtBalance->SetValue(100); // a handful of rows
    settle();
    ASSERT_GT(rows(), 0);
    EXPECT_EQ(grid->columnWidth(5), 110);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());

    // The same short schedule in a grid too low for it.
    frame->resize(721, 792 - 400);
    // At 392 high even the short schedule needs the scroll bar, so the column narrows back to 93.
    settle();
    EXPECT_EQ(grid->columnWidth(5), 93);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
}

TEST_F(Layout, GridIsReadOnlyWholeRowsWithTheDesignedColumns)
{
    create();
    QTableView *grid = frame->RzDBGrid1;
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    const int widths[] = { 40, 90, 90, 90, 90 };
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(grid->columnWidth(column), widths[column]) << column;
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Column 5 exists beyond the five checked widths, and its header reads "New Balance".
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "New Balance");
}

// The standard dialog, not the recorder: where it stands and that it is modal.
class DialogPlacement : public FrameFixture
{
protected:
    QPoint centreOfNextDialog(const std::function<void()> &raise)
    {
        // Clears the recorder so the real modal dialog opens.
        TfmeMinimumPayment::SetDialogHook({});
        QPoint centre;
        bool seen = false;
        // Fires inside the dialog's modal loop. If no dialog is active, seen stays false and the
        // test fails.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            seen = true;
            centre = dialog->frameGeometry().center();
            EXPECT_EQ(dialog->parentWidget(), frame.get());
            EXPECT_TRUE(dialog->findChild<QWidget *>()); // the OK button
            // Closing the dialog returns control to raise().
            dialog->close();
        });
        raise();
        EXPECT_TRUE(seen);
        return centre;
    }
};

TEST_F(DialogPlacement, CentredOnTheMainWindowOnceShown)
{
    create();
    frame->move(100, 50);
    // Lets the move take effect before the frame's geometry is read.
    QCoreApplication::processEvents();
    const QPoint centre = centreOfNextDialog([&] { frame->edtBalance->SetValue(60000); });
    const QPoint expected = frame->frameGeometry().center();
    // Allows 2 pixels for rounding between the two centres.
    EXPECT_LE((centre - expected).manhattanLength(), 2);
    EXPECT_EQ(frame->edtBalance->text(), "50,000");
}

TEST_F(DialogPlacement, CentredOnTheScreenWhileTheWindowIsBuilt)
{
    writeSettings({ "edtBalance.Value=60000" });
    settings = std::make_unique<IniFile>(iniPath());
    frame = std::make_unique<TfmeMinimumPayment>(*settings);
    // Init runs before the frame is shown, so the out-of-range balance's dialog is centred on the
    // primary screen.
    const QPoint centre = centreOfNextDialog([&] { frame->Init(); });
    const QPoint expected = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((centre - expected).manhattanLength(), 2);
    EXPECT_EQ(frame->edtBalance->text(), "50,000");
}

} // namespace
