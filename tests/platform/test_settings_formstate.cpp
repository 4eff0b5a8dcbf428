/*
 * Checks how FormState keeps a window's placement in one section of the settings file and puts it
 * back. The section holds the keys Maximized, Left, Top, Right, Bottom and Saved. Most tests write
 * raw file bytes into a fresh SettingsFolder, open an IniFile on that path and wrap a QWidget in a
 * FormState with a section name. They then call CreateCheck, RestoreState or SaveState and check
 * the widget's geometry and attributes or the exact file text. The static FormState::Place takes
 * the screen rectangles as arguments, so its tests need no real display. The other tests use the
 * primary screen and wait for the window manager.
 */
#include "platform/app/Application.h"
#include "platform/settings/FormState.h"
#include "platform/settings/IniFile.h"
#include "support/RectText.h"
#include "support/SettingsFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Every test uses this section name; the lower-case cases show that lookup ignores the case of
// section and key names.
const QString MainForm = QStringLiteral("MainForm");
// Several tests set this geometry before restoring; cases that expect it back are checking that
// RestoreState left the window alone.
const QRect Designed(30, 40, 320, 200);

// Records what reaches the application-level handler during a test.
class ErrorRecorder
{
public:
    // The lambda captures this, so the recorder must outlive every call that may report an error;
    // only the message text is kept, the first argument is dropped.
    ErrorRecorder()
    {
        Application::setErrorSink(
            [this](const QString &, const QString &message) { messages.append(message); });
    }
    // An empty sink is set again so that later tests never call into a destroyed recorder.
    ~ErrorRecorder() { Application::setErrorSink({}); }

    QStringList messages;
};

} // namespace

// Only Saved=1 lets CreateCheck move the window to its designed position; Saved=0, the text True
// and a missing file all leave it where it is.
TEST(FormState, CreateCheckKeepsTheDesignedPositionOnlyAfterASave)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        bool placed;
    };
    const Case cases[] = {
        { "lower-case section and key", "[mainform]\r\nsaved=1\r\n", true },
        { "not saved", "[MainForm]\r\nSaved=0\r\n", false },
        { "True is no integer", "[MainForm]\r\nSaved=True\r\n", false },
        { "no file", QByteArray(), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so no file carries over from one case to the next.
        SettingsFolder folder;
        // An empty byte array stands for the "no file" case: nothing is written, so the settings
        // path does not exist.
        if (!c.file.isEmpty())
            folder.write(c.file);
        IniFile ini(folder.path());
        QWidget window;
        FormState state(&window, ini, MainForm);
        // The designed position is set before CreateCheck, which is the call that applies it.
        state.SetDesignedPosition(64, 48);
        state.CreateCheck();
        // Qt sets WA_Moved only when the position is set explicitly, so it tells whether
        // CreateCheck moved the window.
        EXPECT_EQ(window.testAttribute(Qt::WA_Moved), c.placed);
        if (c.placed) {
            EXPECT_EQ(window.pos(), QPoint(64, 48));
        }
    }
}

// RestoreState turns the stored edges into a rectangle, so Right=500 with Left=100 gives a width
// of 400. When only the corner is stored, or the edges cross or are equal, the window keeps its
// current size. A rectangle outside every screen keeps its size but goes to 0,0. Maximized=True is
// not an integer and is ignored.
TEST(FormState, RestorePlacesTheNormalRectangle)
{
    // The "on a screen" cases need 100,50 to lie on the primary screen; otherwise the restore
    // would move the window and the case would fail for an unrelated reason.
    ASSERT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(QPoint(100, 50)));
    struct Case
    {
        const char *name;
        QByteArray values;
        QRect expected;
        bool maximized;
    };
    // For example, "right of every screen" stores 5000..5400 by 4000..4300; the 400 x 300 size is
    // kept and the corner goes to 0,0.
    const Case cases[] = {
        { "on a screen", "Left=100\r\nTop=50\r\nRight=500\r\nBottom=350\r\n",
            QRect(100, 50, 400, 300), false },
        { "lower-case keys", "left=100\r\ntop=50\r\nright=500\r\nbottom=350\r\n",
            QRect(100, 50, 400, 300), false },
        { "right of every screen", "Left=5000\r\nTop=4000\r\nRight=5400\r\nBottom=4300\r\n",
            QRect(0, 0, 400, 300), false },
        { "left of every screen", "Left=-900\r\nTop=10\r\nRight=-500\r\nBottom=310\r\n",
            QRect(0, 0, 400, 300), false },
        { "nothing stored", "", Designed, false },
        { "corner only", "Left=60\r\nTop=70\r\n", QRect(60, 70, 320, 200), false },
        { "edges crossed keep the current size", "Left=100\r\nTop=50\r\nRight=90\r\nBottom=50\r\n",
            QRect(100, 50, 320, 200), false },
        { "maximized", "Maximized=1\r\nLeft=100\r\nTop=50\r\nRight=500\r\nBottom=350\r\n",
            QRect(100, 50, 400, 300), true },
        { "True is no integer", "Maximized=True\r\n", Designed, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.write("[MainForm]\r\n" + c.values);
        IniFile ini(folder.path());
        QWidget window;
        window.setGeometry(Designed);
        FormState state(&window, ini, MainForm);
        state.RestoreState();
        // The rectangles are compared as text so that a failure prints both of them readably.
        EXPECT_EQ(RectText(window.geometry()), RectText(c.expected));
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), c.maximized);
    }
}

// Place gets the stored edges as qint64, so that Right - Left cannot overflow int. It also gets
// the window's current size, minimum size and frame margins, and both the full and the available
// screen rectangles. It returns a corner, a size and frameCorner, which says whether the corner
// was recomputed. Example: 1000..2000 by 700..1400 sticks out of the 1280 x 1024 screen, so the
// corner becomes 1280-1000 = 280 and 1024-700 = 324.
TEST(FormState, PlaceKeepsTheWindowReachableWhateverIsStored)
{
    // Two screens side by side; the primary one has a panel along its top.
    const QList<QRect> screens { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080) };
    // The primary screen's available area starts at y = 30, below the panel, so it is 30 px
    // shorter than the screen.
    const QList<QRect> available { QRect(0, 30, 1280, 994), QRect(1280, 0, 1920, 1080) };
    // No minimum size and no frame margins, so here the frame and the client area are the same
    // rectangle.
    const FormState::Window window { QSize(944, 640), QSize(), QMargins() };
    // Max - Min is about 2^32, which fits in qint64 but would overflow int arithmetic.
    constexpr qint64 Max = std::numeric_limits<int>::max();
    constexpr qint64 Min = std::numeric_limits<int>::min();
    struct Case
    {
        const char *name;
        qint64 left, top, right, bottom;
        bool frameCorner;
        QPoint corner;
        QSize size;
    };
    // "under the panel" has its top at 10, inside the panel, so the top is moved to 30. "past the
    // second screen's right edge" ends at 3400 while that screen ends at 3200, so the left edge
    // becomes 3200-400 = 2800. An oversized rectangle is clamped to its screen's available area.
    const Case cases[] = {
        { "on the primary screen", 100, 50, 1100, 750, false, { 100, 50 }, { 1000, 700 } },
        { "on the second screen", 1500, 100, 2500, 800, false, { 1500, 100 }, { 1000, 700 } },
        { "off every screen: frame to the origin", 5000, 4000, 6000, 4700, true, { 0, 0 },
            { 1000, 700 } },
        { "left of every screen", -900, 10, -500, 310, true, { 0, 0 }, { 400, 300 } },
        { "larger than its screen's available area: fills it", 10, 40, 100000, 100000, true,
            { 0, 30 }, { 1280, 994 } },
        { "larger than the second screen: fills it", 1300, 0, 100000, 100000, true, { 1280, 0 },
            { 1920, 1080 } },
        { "extreme values, no overflow", 0, 0, Max, Max, true, { 0, 30 }, { 1280, 994 } },
        { "widest span of int", Min, Min, Max, Max, true, { 0, 0 }, { 1280, 994 } },
        { "crossed extremes keep the current size", Max, Max, Min, Min, true, { 0, 0 },
            window.current },
        { "edges equal keep the current size", 100, 50, 100, 50, false, { 100, 50 },
            window.current },
        { "partly off the right and bottom: moved inside", 1000, 700, 2000, 1400, true,
            { 280, 324 }, { 1000, 700 } },
        { "under the panel: moved below it", 100, 10, 500, 310, true, { 100, 30 }, { 400, 300 } },
        { "partly past the second screen's right edge", 3000, 100, 3400, 400, true, { 2800, 100 },
            { 400, 300 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FormState::Placement p
            = FormState::Place(c.left, c.top, c.right, c.bottom, window, screens, available);
        // frameCorner false means the stored corner was kept unchanged as the client position.
        EXPECT_EQ(p.frameCorner, c.frameCorner);
        EXPECT_EQ(p.corner, c.corner);
        EXPECT_EQ(p.size, c.size);
    }
    // With no screen at all (a display being set up) the stored size stands.
    EXPECT_EQ(FormState::Place(5, 5, 105, 55, window, {}, {}).size, QSize(100, 50));
}

// On a 1024 x 768 screen a window is moved so that its frame, title bar
// included, lies inside the available area; a frame larger than the area is
// first shrunk to it, never below the window's minimum size.
TEST(FormState, PlaceMovesAFittingWindowInsideASmallScreen)
{
    // The same single-screen list is passed as both the full and the available rectangles.
    const QList<QRect> screens { QRect(0, 0, 1024, 768) };
    // The frame adds 1 px on the left, right and bottom and 21 px at the top for the title bar, so
    // a frame is 2 px wider and 22 px taller than its client area.
    const QMargins frame(1, 21, 1, 1);
    const QSize minimum(944, 622);
    struct Case
    {
        const char *name;
        qint64 left, top, right, bottom;
        QMargins frame;
        bool frameCorner;
        QPoint corner;
        QSize size;
    };
    // In "1024 x 700 at 101,100" the frame would be 1026 wide, so the client is narrowed to 1022;
    // the 722-high frame then goes to y = 768-722 = 46. In "below the minimum" the window grows to
    // 944 x 622, making a 946 x 644 frame, placed at 1024-946 = 78 and 768-644 = 124.
    const Case cases[] = {
        { "inside stays", 20, 40, 980, 700, frame, false, { 20, 40 }, { 960, 660 } },
        { "1024 x 700 at 101,100: narrowed by the frame's sides and moved in", 101, 100, 1125, 800,
            frame, true, { 0, 46 }, { 1022, 700 } },
        { "the same before the frame is known", 101, 100, 1125, 800, {}, true, { 0, 68 },
            { 1024, 700 } },
        { "client at 0,0: title bar brought onto the screen", 0, 0, 960, 660, frame, true, { 0, 0 },
            { 960, 660 } },
        { "taller frame than the area: shortened to it", 10, 10, 954, 770, frame, true, { 9, 0 },
            { 944, 746 } },
        { "stored below the minimum: the minimum size fits", 900, 600, 1300, 900, frame, true,
            { 78, 124 }, minimum },
        { "wider than the area: narrowed to it and moved in", 101, 100, 1201, 800, frame, true,
            { 0, 46 }, { 1022, 700 } },
        { "1100 x 750 stored on a larger screen: fills the area", 300, 150, 1400, 900, frame, true,
            { 0, 0 }, { 1022, 746 } },
        { "the same before the frame is known", 300, 150, 1400, 900, {}, true, { 0, 18 },
            { 1024, 750 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window data is built for each case because the frame margins differ between cases.
        const FormState::Placement p = FormState::Place(c.left, c.top, c.right, c.bottom,
            { QSize(944, 640), minimum, c.frame }, screens, screens);
        EXPECT_EQ(p.frameCorner, c.frameCorner);
        EXPECT_EQ(p.corner, c.corner);
        EXPECT_EQ(p.size, c.size);
    }
    // A minimum larger than the area wins; the title bar and the left edge
    // stay on the screen.
    const FormState::Placement p = FormState::Place(
        300, 150, 1400, 900, { QSize(944, 640), QSize(1100, 800), frame }, screens, screens);
    EXPECT_TRUE(p.frameCorner);
    EXPECT_EQ(p.corner, QPoint(0, 0));
    EXPECT_EQ(p.size, QSize(1100, 800));
}

// When restoring against the real primary screen, even Right and Bottom at the int maximum give a
// window no larger than the available area.
TEST(FormState, OversizedStoredRectangleIsLimitedToTheScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    SettingsFolder folder;
    folder.write("[MainForm]\r\nLeft=0\r\nTop=0\r\nRight=2147483647\r\nBottom=2147483647\r\n");
    IniFile ini(folder.path());
    QWidget window;
    window.setGeometry(Designed);
    FormState(&window, ini, MainForm).RestoreState();
    EXPECT_LE(window.width(), work.width());
    EXPECT_LE(window.height(), work.height());
}

// With no file, RestoreState neither moves nor resizes the window, and WA_Moved stays unset.
TEST(FormState, FirstRunLeavesThePositionToTheWindowManager)
{
    SettingsFolder folder;
    IniFile ini(folder.path());
    QWidget window;
    window.resize(320, 200);
    FormState(&window, ini, MainForm).RestoreState();
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
    EXPECT_EQ(window.size(), QSize(320, 200));
}

// SaveState writes Right as Left plus width (100+400 = 500) and Bottom as Top plus height (50+300
// = 350). The keys come in a fixed order and Saved comes last.
TEST(FormState, SaveWritesTheKeysInOrderAndRoundTrips)
{
    SettingsFolder folder;
    IniFile ini(folder.path());
    {
        QWidget window;
        window.setGeometry(QRect(100, 50, 400, 300));
        FormState(&window, ini, MainForm).SaveState();
    }
    EXPECT_EQ(folder.read().toStdString(),
        "[MainForm]\r\nMaximized=0\r\nLeft=100\r\nTop=50\r\n"
        "Right=500\r\nBottom=350\r\nSaved=1\r\n\r\n");
    // WriteCount counts one for each write call, so six keys give six writes.
    EXPECT_EQ(ini.WriteCount(), 6) << "each key is its own write";

    // A second IniFile reads the file from disk, because the first one keeps the copy it read
    // before.
    IniFile reread(folder.path());
    QWidget window;
    window.setGeometry(Designed);
    FormState(&window, reread, MainForm).RestoreState();
    EXPECT_EQ(RectText(window.geometry()), RectText(QRect(100, 50, 400, 300)));
}

// Fitting the stored place to the screen is the program's doing and is not
// stored: a close writes the values as they were read, until the user moves
// or resizes the window.
TEST(FormState, WhatIsStoredChangesOnlyWhenTheUserMovesTheWindow)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Partly past the right edge, so the restore moves it inside.
    const QRect stored(work.right() - 100, work.top() + 10, 300, 200);
    // The stored text uses the same format SaveState writes, so the later file comparison can be
    // exact.
    const QByteArray values = QStringLiteral("Left=%1\r\nTop=%2\r\nRight=%3\r\nBottom=%4\r\n")
                                  .arg(stored.left())
                                  .arg(stored.top())
                                  .arg(stored.left() + stored.width())
                                  .arg(stored.top() + stored.height())
                                  .toLatin1();
    SettingsFolder folder;
    folder.write("[MainForm]\r\nMaximized=0\r\n" + values + "Saved=1\r\n");
    IniFile ini(folder.path());
    QWidget window;
    window.setGeometry(Designed);
    FormState state(&window, ini, MainForm);
    state.RestoreState();
    // The frame margins are known only once the window is shown and exposed.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Once the frame is known, the frame's right edge meets the area's.
    const QMargins frame = window.windowHandle()->frameMargins();
    // work.right() + 1 is the area's right edge as an exclusive coordinate; take off the frame's
    // right margin and the width to get the client's left edge.
    const QRect inside(work.right() + 1 - frame.right() - 300, work.top() + 10, 300, 200);
    // The window manager applies the geometry asynchronously, so the test waits for it instead of
    // checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == inside; }))
        << RectText(window.geometry()) << " expected " << RectText(inside);

    // The move made by RestoreState is not saved; the file text must match what was read, byte for
    // byte.
    state.SaveState();
    EXPECT_EQ(folder.read().toStdString(),
        ("[MainForm]\r\nMaximized=0\r\n" + values + "Saved=1\r\n\r\n").toStdString())
        << "the window was not moved by the user";

    // A geometry other than the restored one is saved as it is, so Right becomes left + 20 + 320 =
    // left + 340.
    window.setGeometry(QRect(work.left() + 20, work.top() + 30, 320, 240));
    state.SaveState();
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Left"), -1), work.left() + 20);
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Top"), -1), work.top() + 30);
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Right"), -1), work.left() + 340);
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Bottom"), -1), work.top() + 270);
}

// A maximized window saves Maximized=1 together with the rectangle it had before it was maximized.
TEST(FormState, MaximizedWindowSavesItsNormalRectangle)
{
    SettingsFolder folder;
    IniFile ini(folder.path());
    QWidget window;
    window.setGeometry(QRect(100, 50, 400, 300));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The normal geometry is read after exposure, because the window manager may have adjusted the
    // requested one.
    const QRect normal = window.geometry();
    window.showMaximized();
    // The test waits until the window is maximized and its geometry has changed; otherwise
    // SaveState could run before the maximize takes effect.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.isMaximized() && window.geometry() != normal; }));
    FormState(&window, ini, MainForm).SaveState();

    EXPECT_TRUE(ini.ReadBool(MainForm, QStringLiteral("Maximized"), false));
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Left"), -1), normal.left());
    EXPECT_EQ(ini.ReadInteger(MainForm, QStringLiteral("Top"), -1), normal.top());
    EXPECT_EQ(
        ini.ReadInteger(MainForm, QStringLiteral("Right"), -1), normal.left() + normal.width());
    EXPECT_EQ(
        ini.ReadInteger(MainForm, QStringLiteral("Bottom"), -1), normal.top() + normal.height());
}

// An EIniFileError is reported once through the application's error sink and is not thrown to the
// caller, and SaveState skips its remaining writes. A file system EFileError is thrown to the
// caller and nothing is reported.
TEST(FormState, SettingsErrorsAreShownFileErrorsPropagate)
{
    {
        SCOPED_TRACE("error of the settings file's own kind");
        const ErrorRecorder errors;
        SettingsFolder folder;
        IniFile ini(folder.path());
        QWidget window;
        // A line break in the section name is one of the names IniFile refuses to write.
        EXPECT_NO_THROW(FormState(&window, ini, QStringLiteral("Main\nForm")).SaveState());
        EXPECT_EQ(errors.messages.size(), 1);
        EXPECT_EQ(ini.WriteCount(), 0) << "the remaining writes are skipped";
    }
    {
        SCOPED_TRACE("file system error");
        const ErrorRecorder errors;
        SettingsFolder folder;
        // The folder "missing" does not exist, so writing the file fails with a file system error.
        IniFile ini(folder.path(QStringLiteral("missing/penwick.ini")));
        QWidget window;
        EXPECT_THROW(FormState(&window, ini, MainForm).SaveState(), EFileError);
        EXPECT_TRUE(errors.messages.isEmpty());
    }
}
