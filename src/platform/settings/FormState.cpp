#include "platform/settings/FormState.h"

#include "platform/app/Application.h"
#include "platform/settings/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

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

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(
        value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

FormState::Placement FormState::Place(qint64 left, qint64 top, qint64 right, qint64 bottom,
    const QSize &current, const QList<QRect> &screens, const QList<QRect> &available)
{
    // A stored edge pair that leaves no area would make the window vanish;
    // such a side keeps the window's current extent.
    qint64 width = right > left ? right - left : current.width();
    qint64 height = bottom > top ? bottom - top : current.height();

    Placement placement;
    qsizetype screen = -1;
    for (qsizetype i = 0; i < screens.size() && screen < 0; ++i) {
        const QRect &area = screens.at(i);
        if (left >= area.left() && left <= area.right() && top >= area.top()
            && top <= area.bottom())
            screen = i;
    }
    if (screen < 0) {
        placement.frameAtOrigin = true;
        for (qsizetype i = 0; i < screens.size() && screen < 0; ++i) {
            if (screens.at(i).contains(QPoint(0, 0)))
                screen = i;
        }
        if (screen < 0 && !screens.isEmpty())
            screen = 0;
    } else {
        // On a screen, so well inside the range of int.
        placement.clientCorner = QPoint(int(left), int(top));
    }

    // As the platform limits a window to its largest size: never more than
    // the available area of the screen the window goes on.
    if (screen >= 0 && screen < available.size()) {
        width = std::min<qint64>(width, available.at(screen).width());
        height = std::min<qint64>(height, available.at(screen).height());
    }
    placement.size = QSize(clampToInt(width), clampToInt(height));
    return placement;
}

void FormState::RestoreState()
{
    const QRect current = normalRect(*m_window);
    const qint64 left = m_iniFile.ReadInteger(m_section, KeyLeft, current.left());
    const qint64 top = m_iniFile.ReadInteger(m_section, KeyTop, current.top());
    const qint64 right
        = m_iniFile.ReadInteger(m_section, KeyRight, clampToInt(left + current.width()));
    const qint64 bottom
        = m_iniFile.ReadInteger(m_section, KeyBottom, clampToInt(top + current.height()));

    QList<QRect> screens;
    QList<QRect> available;
    const QList<QScreen *> all = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    for (QScreen *screen : all) {
        const int at = screen == primary ? 0 : int(screens.size());
        screens.insert(at, screen->geometry());
        available.insert(at, screen->availableGeometry());
    }
    const Placement placement = Place(left, top, right, bottom, current.size(), screens, available);

    // With no stored corner and no designed placement the window manager picks
    // the position, as for any new window; only the size is applied then.
    const bool cornerStored
        = m_iniFile.ValueExists(m_section, KeyLeft) || m_iniFile.ValueExists(m_section, KeyTop);
    if (!cornerStored && !m_window->testAttribute(Qt::WA_Moved)) {
        m_window->resize(placement.size);
    } else if (!placement.frameAtOrigin) {
        m_window->setGeometry(QRect(placement.clientCorner, placement.size));
    } else {
        m_window->resize(placement.size);
        // The frame's corner, so the title bar is on the screen. Before the
        // window has its native side, a move places the frame; after, the
        // native window is told so.
        if (QWindow *native = m_window->windowHandle()) {
            m_window->move(0, 0);
            native->setFramePosition(QPoint(0, 0));
        } else {
            m_window->move(0, 0);
        }
    }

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
