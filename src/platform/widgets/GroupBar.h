#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class GroupBarGroup;
class QVBoxLayout;

// A side bar of foldable groups, stacked from the top with a border around
// each, on a horizontal gradient. The bar hands its image list to every group
// it holds, for the groups' caption pictures.
class GroupBar : public QWidget
{
    Q_OBJECT

public:
    explicit GroupBar(QWidget *parent = nullptr);

    void AddGroup(GroupBarGroup *group);
    const QList<GroupBarGroup *> &Groups() const { return m_groups; }

    void SetImages(const QList<QIcon> &images);

    QColor GradientColorStart() const { return m_gradientStart; }
    QColor GradientColorStop() const { return m_gradientStop; }
    void SetGradientColors(const QColor &start, const QColor &stop);
    // Space around each group, in pixels.
    void SetGroupBorderSize(int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<GroupBarGroup *> m_groups;
    QList<QIcon> m_images;
    QColor m_gradientStart;
    QColor m_gradientStop;
};
