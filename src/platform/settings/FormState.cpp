#include "platform/settings/FormState.h"

#include "platform/app/Application.h"
#include "platform/settings/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString KeyMaximized = QStringLiteral("Maximized");
const QString KeyLeft = QStringLiteral("Left");
const QString KeyTop = QStringLiteral("Top");
const QString KeyRight = QStringLiteral("Right");
const QString KeyBottom = QStringLiteral("Bottom");
const QString KeySaved = QStringLiteral("Saved");

// The client-area rectangle the window returns to when it is not maximized.
// normalGeometry() is empty until the window has a native side and invalid
// when it was maximized before it was ever shown; geometry() is right then.
QRect normalRect(const QWidget &window)
{
    const QRect normal = window.normalGeometry();
    return normal.isValid() ? normal : window.geometry();
}

bool onSomeScreen(const QPoint &point)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().contains(point))
            return true;
    }
    return false;
}

} // namespace

FormState::FormState(QWidget *window, IniFile &iniFile, const QString &section)
    : m_window(window)
    , m_iniFile(iniFile)
    , m_section(section)
{
}

void FormState::SetDesignedPosition(int left, int top)
{
    m_designedLeft = left;
    m_designedTop = top;
}

void FormState::CreateCheck()
{
    // An explicit move before the first show tells the window manager the
    // program places the window itself.
    if (m_iniFile.ReadBool(m_section, KeySaved, false))
        m_window->move(m_designedLeft, m_designedTop);
}

void FormState::RestoreState()
{
    const QRect current = normalRect(*m_window);
    const int left = m_iniFile.ReadInteger(m_section, KeyLeft, current.left());
    const int top = m_iniFile.ReadInteger(m_section, KeyTop, current.top());
    const int right = m_iniFile.ReadInteger(m_section, KeyRight, left + current.width());
    const int bottom = m_iniFile.ReadInteger(m_section, KeyBottom, top + current.height());

    // A stored edge pair that leaves no area would make the window vanish;
    // such a side keeps the window's current extent.
    QRect rect(left, top, right > left ? right - left : current.width(),
        bottom > top ? bottom - top : current.height());
    if (!onSomeScreen(rect.topLeft()))
        rect.moveTopLeft(QPoint(0, 0));

    // With no stored corner and no designed placement the window manager picks
    // the position, as for any new window; only the size is applied then.
    const bool cornerStored
        = m_iniFile.ValueExists(m_section, KeyLeft) || m_iniFile.ValueExists(m_section, KeyTop);
    if (cornerStored || m_window->testAttribute(Qt::WA_Moved))
        m_window->setGeometry(rect);
    else
        m_window->resize(rect.size());

    if (m_iniFile.ReadBool(m_section, KeyMaximized, false))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

void FormState::SaveState()
{
    const QRect rect = normalRect(*m_window);
    try {
        m_iniFile.WriteBool(m_section, KeyMaximized, m_window->isMaximized());
        m_iniFile.WriteInteger(m_section, KeyLeft, rect.left());
        m_iniFile.WriteInteger(m_section, KeyTop, rect.top());
        m_iniFile.WriteInteger(m_section, KeyRight, rect.left() + rect.width());
        m_iniFile.WriteInteger(m_section, KeyBottom, rect.top() + rect.height());
        m_iniFile.WriteBool(m_section, KeySaved, true);
    } catch (const EIniFileError &error) {
        // Errors of the settings file's own kind are shown here and end this
        // step; file system errors belong to the caller.
        Application::handleException(error);
    }
}
