/*
 * Draws a foldable group: a caption strip painted over the layout's top margin, and under it one
 * tool button per added action, stacked above a closing stretch. The opened flag controls item
 * visibility and the fixed height together through applyHeight, so a closed group shrinks to the
 * caption strip. A completed left click on the caption flips that flag through SetOpened, which
 * raises OnOpen or OnClose. Tool tips come from the group's hint over the caption and from each
 * action's "hint" property over the items, through an event filter the group installs on each
 * item.
 */
#include "platform/widgets/GroupBarGroup.h"

#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"

#include <QActionEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
constexpr int ItemHeight = 19;
constexpr int CaptionRadius = 4;
} // namespace

GroupBarGroup::GroupBarGroup(QWidget *parent)
    : QWidget(parent)
    , m_itemLayout(new QVBoxLayout(this))
{
    // The top margin reserves the caption height plus 3 pixels, so the first item starts below the
    // painted strip.
    m_itemLayout->setContentsMargins(4, CaptionHeight + 3, 2, 3);
    m_itemLayout->setSpacing(0);
    m_itemLayout->addStretch(1);
    // A fixed vertical policy, because the height is always set by applyHeight and never stretched
    // by the bar's layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyHeight();
}

void GroupBarGroup::SetCaption(const QString &caption)
{
    m_caption = caption;
    update(CaptionRect());
}

void GroupBarGroup::SetOpened(bool opened)
{
    // Returns before any change, so OnOpen or OnClose fire only on a real flip.
    if (opened == m_opened)
        return;
    m_opened = opened;
    applyHeight();
    update();
    if (m_opened) {
        if (OnOpen)
            OnOpen();
    } else if (OnClose) {
        OnClose();
    }
}

void GroupBarGroup::SetOpenedHeight(int height)
{
    m_openedHeight = height;
    applyHeight();
}

void GroupBarGroup::SetCaptionImageIndex(int index)
{
    m_captionImageIndex = index;
    update(CaptionRect());
}

void GroupBarGroup::SetImages(const QList<QIcon> &images)
{
    m_images = images;
    update(CaptionRect());
}

QToolButton *GroupBarGroup::ItemFor(const QAction *action) const
{
    for (QToolButton *item : m_items) {
        if (item->defaultAction() == action)
            return item;
    }
    return nullptr;
}

QRect GroupBarGroup::CaptionRect() const
{
    return QRect(0, 0, width(), CaptionHeight);
}

void GroupBarGroup::applyHeight()
{
    // Items are hidden while closed so they cannot show inside the caption-high widget.
    for (QToolButton *item : m_items)
        item->setVisible(m_opened);
    setFixedHeight(m_opened ? m_openedHeight : CaptionHeight);
}

bool GroupBarGroup::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Only the caption area shows the group's hint; elsewhere on the group any open tip is
        // hidden. Returning true keeps QWidget from showing its own tool tip.
        if (CaptionRect().contains(help->pos()) && !m_hint.isEmpty())
            QToolTip::showText(help->globalPos(), m_hint, this, CaptionRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

bool GroupBarGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Qt falls back to an action's caption when it has no tool tip; an item
    // shows the action's own hint only.
    if (event->type() == QEvent::ToolTip) {
        auto *item = qobject_cast<QToolButton *>(watched);
        // An item with no action, or an action with no "hint", yields an empty string, which hides
        // the tip.
        const QString hint = item && item->defaultAction()
            ? item->defaultAction()->property("hint").toString()
            : QString();
        auto *help = static_cast<QHelpEvent *>(event);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, item);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GroupBarGroup::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    if (event->type() == QEvent::ActionAdded) {
        auto *item = new QToolButton(this);
        item->setDefaultAction(action);
        item->setObjectName(action->objectName() + QStringLiteral("Item"));
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->setAutoRaise(true);
        item->setIconSize(QSize(16, 16));
        item->setFixedHeight(ItemHeight);
        item->setCursor(Qt::PointingHandCursor);
        item->setFocusPolicy(Qt::NoFocus);
        // Routes the item's tool tip events through eventFilter.
        item->installEventFilter(this);
        // Matches the current state here, because applyHeight only reaches items that exist when
        // it runs.
        item->setVisible(m_opened);
        // Before the closing stretch, so items stack from the top.
        m_itemLayout->insertWidget(m_items.size(), item, 0, Qt::AlignLeft);
        m_items.append(item);
    } else if (event->type() == QEvent::ActionRemoved) {
        // An action with no item is ignored.
        if (QToolButton *item = ItemFor(action)) {
            m_items.removeOne(item);
            delete item;
        }
    }
    QWidget::actionEvent(event);
}

void GroupBarGroup::mousePressEvent(QMouseEvent *event)
{
    // The fold needs a left press and a left release both inside the caption; a press elsewhere
    // that is released on the caption does nothing.
    m_captionPressed
        = event->button() == Qt::LeftButton && CaptionRect().contains(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void GroupBarGroup::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_captionPressed && event->button() == Qt::LeftButton
        && CaptionRect().contains(event->position().toPoint());
    m_captionPressed = false;
    if (click)
        Application::guard([this] { SetOpened(!m_opened); });
    QWidget::mouseReleaseEvent(event);
}

void GroupBarGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Mid);
    // The half-pixel inset puts the 1-pixel antialiased pen on pixel centres.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // The body shows only while opened; the caption strip always.
    if (m_opened) {
        painter.setPen(shadow);
        painter.setBrush(QColor(250, 250, 250));
        // The body starts at the caption strip's lower edge: with a 24-pixel caption both edges
        // fall on y 23.5, so the two outlines share one line.
        painter.drawRect(whole.adjusted(0, CaptionHeight - 1, 0, 0));
    }

    QRectF caption(whole.left(), whole.top(), whole.width(), CaptionHeight - 1);
    QPainterPath path;
    // Winding fill, then simplified(), merges the rounded rectangle and the square lower part into
    // one outline, so the pen draws no seam between them.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(caption, CaptionRadius, CaptionRadius);
    // Square lower corners: the strip sits on the body or ends the group.
    path.addRect(caption.adjusted(0, CaptionRadius, 0, 0));
    QLinearGradient gradient(caption.topLeft(), caption.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, face);
    painter.setPen(shadow);
    painter.setBrush(gradient);
    painter.drawPath(path.simplified());

    int textLeft = 8;
    // An index of -1, or one past the image list, draws no picture and leaves the text at x 8.
    if (m_captionImageIndex >= 0 && m_captionImageIndex < m_images.size()) {
        // For this widget's screen, not the densest one the program knows.
        const QPixmap picture
            = m_images.at(m_captionImageIndex).pixmap(QSize(16, 16), devicePixelRatioF());
        // Centred vertically: (24 - 16) / 2 = 4 pixels from the top.
        painter.drawPixmap(6, (CaptionHeight - 16) / 2, picture);
        // Text starts after the picture: 6 pixels of margin, 16 for the picture, 6 of gap.
        textLeft = 28;
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(DrawnFont(bold));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(textLeft, 0, width() - textLeft - 6, CaptionHeight),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_caption);
}
