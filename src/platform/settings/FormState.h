#pragma once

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
    // Before the window is shown: restores the normal rectangle (moved to 0,0
    // when its top-left corner lies on no screen) and the maximized state.
    void RestoreState();
    // Before the window's close handler. A settings error is shown once in an
    // error dialog and the remaining writes of this step are skipped.
    void SaveState();

    // The window's designed top-left corner, applied by CreateCheck.
    void SetDesignedPosition(int left, int top);

private:
    QWidget *m_window;
    IniFile &m_iniFile;
    QString m_section;
    int m_designedLeft = 0;
    int m_designedTop = 0;
};
