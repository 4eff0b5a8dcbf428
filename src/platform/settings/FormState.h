#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class IniFile;
class QWidget;

// Keeps a window's placement in one section of the settings file: keys
// "Maximized", "Left", "Top", "Right", "Bottom" (the normal rectangle of the
// window's client area) and "Saved".
//
// The stored rectangle is fitted to the screens the window opens on (Place);
// what the program changes to fit it is not stored back. Only a move or a
// resize by the user changes what the close writes.
class FormState
{
public:
    FormState(QWidget *window, IniFile &iniFile, const QString &section);

    // Before the window's create handler: when "Saved" is true the window keeps
    // its designed position instead of one chosen by the window manager.
    void CreateCheck();
    // Before the window is shown: restores the normal rectangle, placed by
    // Place, and the maximized state. The frame the window manager puts
    // around the window is known only once it is shown: the rectangle is
    // placed again then, with the frame's real size.
    void RestoreState();
    // Before the window's close handler. Writes the window's normal rectangle,
    // or the restored values as they were read while the window is where they
    // placed it. A settings error is shown once in an error dialog and the
    // remaining writes of this step are skipped.
    void SaveState();

    // The window's designed top-left corner, applied by CreateCheck.
    void SetDesignedPosition(int left, int top);

    // What Place needs to know of the window.
    struct Window
    {
        QSize current; // its size now, kept on a side whose stored edges leave no area
        QSize minimum; // the smallest client size it takes
        QMargins frame; // the window manager's frame; empty before it is framed
    };
    // Where a stored rectangle goes: the client area at `corner`, or the
    // frame (title bar included) at `corner` when `frameCorner` is set.
    struct Placement
    {
        bool frameCorner = false;
        QPoint corner;
        QSize size;
    };
    // The rules, in 64 bits so any stored values are safe:
    // - the window takes its stored size, or its minimum size where that is
    //   larger;
    // - a frame larger than the available area of the screen holding the
    //   stored corner is shrunk to that area, never below the minimum size;
    // - the frame is moved the least distance that puts it inside that area;
    //   one that is still larger (its minimum is) keeps its title bar and left
    //   edge inside;
    // - a stored corner on no screen puts the frame's corner at 0,0, with the
    //   size limited the same way.
    // `screens` and `available` are the screens' whole and available areas,
    // in the same order; the first is the primary screen.
    static Placement Place(qint64 left, qint64 top, qint64 right, qint64 bottom,
        const Window &window, const QList<QRect> &screens, const QList<QRect> &available);

private:
    struct Stored
    {
        qint64 left = 0;
        qint64 top = 0;
        qint64 right = 0;
        qint64 bottom = 0;
        QSize current;
    };
    // Where the stored values put the client area now, frame included.
    QRect storedClientRect() const;

    QWidget *m_window;
    IniFile &m_iniFile;
    QString m_section;
    int m_designedLeft = 0;
    int m_designedTop = 0;
    bool m_restored = false;
    Stored m_stored;
};
