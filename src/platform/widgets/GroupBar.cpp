/*
 * Stacks the groups in a vertical layout that ends in a stretch, so they pile up from the top. The
 * bar keeps its own image list and hands it to each group when the group is added and again on
 * every change. It paints a left-to-right gradient behind the groups.
 */
#include "platform/widgets/GroupBar.h"

#include "platform/widgets/GroupBarGroup.h"

#include <QPainter>
#include <QVBoxLayout>

GroupBar::GroupBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_gradientStart(palette().color(QPalette::Button))
    , m_gradientStop(palette().color(QPalette::Mid))
{
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
}

void GroupBar::AddGroup(GroupBarGroup *group)
{
    group->setParent(this);
    group->SetImages(m_images);
    // The index equals the count of groups so far, which is where the stretch sits: group n goes
    // in at n and pushes the stretch to n+1.
    m_layout->insertWidget(m_groups.size(), group);
    m_groups.append(group);
}

void GroupBar::SetImages(const QList<QIcon> &images)
{
    m_images = images;
    for (GroupBarGroup *group : m_groups)
        group->SetImages(images);
}

void GroupBar::SetGradientColors(const QColor &start, const QColor &stop)
{
    m_gradientStart = start;
    m_gradientStop = stop;
    update();
}

void GroupBar::SetGroupBorderSize(int size)
{
    // The same value is used for the outer margin and the gap between groups, so every group has
    // an equal border.
    m_layout->setContentsMargins(size, size, size, size);
    m_layout->setSpacing(size);
}

void GroupBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, m_gradientStart);
    gradient.setColorAt(1, m_gradientStop);
    painter.fillRect(rect(), gradient);
}
