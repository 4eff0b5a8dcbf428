#include "platform/settings/FormState.h"

#include "platform/app/Application.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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

// The screens' whole and available areas, the primary screen first.
struct ScreenAreas
{
    QList<QRect> whole;
    QList<QRect> available;
};

ScreenAreas screenAreas()
{
    ScreenAreas areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        const qsizetype at = screen == primary ? 0 : areas.whole.size();
        areas.whole.insert(at, screen->geometry());
        areas.available.insert(at, screen->availableGeometry());
    }
    return areas;
}

// The window manager's frame around the window; empty until it is framed.
QMargins frameOf(const QWidget &window)
{
    const QWindow *native = window.windowHandle();
    return native ? native->frameMargins() : QMargins();
}

QRect clientRect(const FormState::Placement &placement, const QMargins &frame)
{
    const QPoint corner = placement.frameCorner
        ? placement.corner + QPoint(frame.left(), frame.top())
        : placement.corner;
    return QRect(corner, placement.size);
}

void apply(QWidget &window, const FormState::Placement &placement)
{
    if (!placement.frameCorner) {
        window.setGeometry(QRect(placement.corner, placement.size));
        return;
    }
    window.resize(placement.size);
    // The frame's corner, so the title bar is where it should be. Before the
    // window has its native side, a move places the frame; after, the native
    // window is told so.
    window.move(placement.corner);
    if (QWindow *native = window.windowHandle())
        native->setFramePosition(placement.corner);
}

// Places a shown window again once the window manager has framed it: only
// then is the frame's size known, and with it whether the frame lies inside
// the screen's available area. The window manager reports the frame some
// time after the window is shown, so the window is watched for a while; a
// window that never gets a frame keeps its first placement. Lives as a child
// of the window and ends itself.
class FrameFit : public QObject
{
public:
    using Placer = std::function<FormState::Placement(const QMargins &frame)>;

    FrameFit(QWidget *window, Placer placer)
        : QObject(window)
        , m_window(window)
        , m_placer(std::move(placer))
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        if (window->isVisible())
            m_timer.start();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            m_timer.start();
        }
        return false;
    }

private:
    static constexpr int Checks = 40;

    void check()
    {
        const QMargins frame = frameOf(*m_window);
        if (frame.isNull() && ++m_checks < Checks)
            return;
        m_timer.stop();
        const Qt::WindowStates states = m_window->windowState();
        if (!frame.isNull() && !(states & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const FormState::Placement placement = m_placer(frame);
            if (clientRect(placement, frame) != m_window->geometry())
                apply(*m_window, placement);
        }
        deleteLater();
    }

    QWidget *m_window;
    Placer m_placer;
    QTimer m_timer;
    int m_checks = 0;
};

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
    const Window &window, const QList<QRect> &screens, const QList<QRect> &available)
{
    // A stored edge pair that leaves no area would make the window vanish;
    // such a side keeps the window's current extent.
    const qint64 width = right > left ? right - left : window.current.width();
    const qint64 height = bottom > top ? bottom - top : window.current.height();
    // The size the window takes at the stored size: never below its minimum.
    const qint64 naturalWidth = std::max<qint64>(width, window.minimum.width());
    const qint64 naturalHeight = std::max<qint64>(height, window.minimum.height());

    Placement placement;
    qsizetype screen = -1;
    for (qsizetype i = 0; i < screens.size() && screen < 0; ++i) {
        const QRect &area = screens.at(i);
        if (left >= area.left() && left <= area.right() && top >= area.top()
            && top <= area.bottom())
            screen = i;
    }
    if (screen < 0) {
        placement.frameCorner = true;
        placement.corner = QPoint(0, 0);
        for (qsizetype i = 0; i < screens.size() && screen < 0; ++i) {
            if (screens.at(i).contains(QPoint(0, 0)))
                screen = i;
        }
        if (screen < 0 && !screens.isEmpty())
            screen = 0;
    } else {
        // On a screen, so well inside the range of int.
        placement.corner = QPoint(int(left), int(top));
    }

    const QRect area = screen >= 0 && screen < available.size() ? available.at(screen) : QRect();
    if (area.isEmpty()) {
        placement.size = QSize(clampToInt(naturalWidth), clampToInt(naturalHeight));
        return placement;
    }
    // The frame, title bar included, goes wholly inside the area: shrunk to
    // it where it is larger (never below the window's minimum), then moved.
    // Anything larger than the area is limited first, which also keeps the
    // rectangle in the range of int.
    const QMargins &m = window.frame;
    const QSize frameSize = QSize(int(std::min<qint64>(naturalWidth, area.width())),
        int(std::min<qint64>(naturalHeight, area.height())))
                                .grownBy(m);
    const QRect frame(
        placement.frameCorner ? placement.corner : placement.corner - QPoint(m.left(), m.top()),
        frameSize);
    const QRect fitted
        = ScreenFit::FitInside(frame, area, window.minimum.expandedTo(QSize(0, 0)).grownBy(m));
    placement.size = fitted.size().shrunkBy(m);
    // A corner on no screen keeps the frame at 0,0.
    if (!placement.frameCorner && fitted.topLeft() != frame.topLeft()) {
        placement.frameCorner = true;
        placement.corner = fitted.topLeft();
    }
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
    const Stored stored { left, top, right, bottom, current.size() };

    const ScreenAreas areas = screenAreas();
    const Placement placement = Place(left, top, right, bottom,
        { stored.current, m_window->minimumSize(), frameOf(*m_window) }, areas.whole,
        areas.available);

    // With no stored corner and no designed placement the window manager picks
    // the position, as for any new window; only the size is applied then.
    const bool cornerStored
        = m_iniFile.ValueExists(m_section, KeyLeft) || m_iniFile.ValueExists(m_section, KeyTop);
    if (!cornerStored && !m_window->testAttribute(Qt::WA_Moved)) {
        m_window->resize(placement.size);
    } else {
        apply(*m_window, placement);
    }
    if (cornerStored) {
        m_restored = true;
        m_stored = stored;
        QWidget *window = m_window;
        new FrameFit(m_window, [stored, window](const QMargins &frame) {
            const ScreenAreas now = screenAreas();
            return Place(stored.left, stored.top, stored.right, stored.bottom,
                { stored.current, window->minimumSize(), frame }, now.whole, now.available);
        });
    }

    if (m_iniFile.ReadBool(m_section, KeyMaximized, false))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

QRect FormState::storedClientRect() const
{
    const QMargins frame = frameOf(*m_window);
    const ScreenAreas areas = screenAreas();
    return clientRect(
        Place(m_stored.left, m_stored.top, m_stored.right, m_stored.bottom,
            { m_stored.current, m_window->minimumSize(), frame }, areas.whole, areas.available),
        frame);
}

void FormState::SaveState()
{
    const QRect rect = normalRect(*m_window);
    qint64 left = rect.left();
    qint64 top = rect.top();
    qint64 right = left + rect.width();
    qint64 bottom = top + rect.height();
    // Where the window still is where the stored values put it, they stay as
    // they are: fitting them to this screen is no reason to change them.
    if (m_restored && storedClientRect() == rect) {
        left = m_stored.left;
        top = m_stored.top;
        right = m_stored.right;
        bottom = m_stored.bottom;
    }
    try {
        m_iniFile.WriteBool(m_section, KeyMaximized, m_window->isMaximized());
        m_iniFile.WriteInteger(m_section, KeyLeft, clampToInt(left));
        m_iniFile.WriteInteger(m_section, KeyTop, clampToInt(top));
        m_iniFile.WriteInteger(m_section, KeyRight, clampToInt(right));
        m_iniFile.WriteInteger(m_section, KeyBottom, clampToInt(bottom));
        m_iniFile.WriteBool(m_section, KeySaved, true);
    } catch (const EIniFileError &error) {
        // Errors of the settings file's own kind are shown here and end this
        // step; file system errors belong to the caller.
        Application::handleException(error);
    }
}
