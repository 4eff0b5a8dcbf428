#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class QToolButton;
class QVBoxLayout;

// One foldable group of a GroupBar: a caption strip with a picture and a hint,
// and under it one item per action added with QWidget::addAction. Each item
// shows its action's caption and image and triggers the action; its hint is
// the action's "hint" property (an action without one shows none).
//
// A click on the caption flips Opened. SetOpened raises OnOpen or OnClose only
// when the state really changes, whoever sets it (a click or a settings load).
class GroupBarGroup : public QWidget
{
    Q_OBJECT

public:
    explicit GroupBarGroup(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    bool Opened() const { return m_opened; }
    void SetOpened(bool opened);

    // Height of the whole group while opened; closed it is the caption alone.
    int OpenedHeight() const { return m_openedHeight; }
    void SetOpenedHeight(int height);

    // Index into Images(); -1 draws no picture. Setting it redraws the caption.
    int CaptionImageIndex() const { return m_captionImageIndex; }
    void SetCaptionImageIndex(int index);
    void SetImages(const QList<QIcon> &images);

    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint) { m_hint = hint; }

    // The item widget of an action, or nullptr.
    QToolButton *ItemFor(const QAction *action) const;
    // The caption strip, in the group's coordinates.
    QRect CaptionRect() const;

    static constexpr int CaptionHeight = 24;

    std::function<void()> OnOpen;
    std::function<void()> OnClose;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void actionEvent(QActionEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyHeight();

    QVBoxLayout *m_itemLayout;
    QList<QToolButton *> m_items;
    QList<QIcon> m_images;
    QString m_caption;
    QString m_hint;
    bool m_opened = true;
    bool m_captionPressed = false;
    int m_openedHeight = 100;
    int m_captionImageIndex = -1;
};
