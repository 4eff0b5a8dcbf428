#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class IniFile;
class QWidget;

// Keeps a window's placement in one section of the settings file: keys
// "Maximized", "Left", "Top", "Right", "Bottom" (the normal rectangle of the
// window's client area) and "Saved".
class FormState
{
public:
    FormState(QWidget *window, IniFile &iniFile, const QString &section);

    // Before the window's create handler: when "Saved" is true the window keeps
    // its designed position instead of one chosen by the window manager.
    void CreateCheck();
    // Before the window is shown: restores the normal rectangle and the
    // maximized state. A rectangle whose top-left corner lies on no screen
    // is placed with its frame's corner (title bar included) at 0,0; a size
    // larger than the screen's available area is limited to that area.
    void RestoreState();
    // Before the window's close handler. A settings error is shown once in an
    // error dialog and the remaining writes of this step are skipped.
    void SaveState();

    // The window's designed top-left corner, applied by CreateCheck.
    void SetDesignedPosition(int left, int top);

    // Where a stored rectangle goes: either the client area at `clientCorner`
    // or, when the stored corner lies on no screen, the frame's corner at
    // 0,0. Computed in 64 bits, so any stored values are safe.
    struct Placement
    {
        bool frameAtOrigin = false;
        QPoint clientCorner;
        QSize size;
    };
    // `screens` and `available` are the screens' whole and available areas,
    // in the same order; the first is the primary screen.
    static Placement Place(qint64 left, qint64 top, qint64 right, qint64 bottom,
        const QSize &current, const QList<QRect> &screens, const QList<QRect> &available);

private:
    QWidget *m_window;
    IniFile &m_iniFile;
    QString m_section;
    int m_designedLeft = 0;
    int m_designedTop = 0;
};
