#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// A horizontal, owner-drawn track bar.
//
// Its only state is the integer Position in Min..Max. The owner draws the
// channel (OnDrawTrack) and every tick label (OnDrawTick); the bar draws only
// its pointer-shaped thumb. A press on the channel moves the thumb under the
// pointer; a press on the thumb starts a drag. Handlers are plain functions so
// an owner can save, clear and restore one around a write.
class TrackBar : public QWidget
{
    Q_OBJECT

public:
    explicit TrackBar(QWidget *parent = nullptr);

    int Position() const { return m_position; }
    // Equal value: nothing. Otherwise clamped, stored, then OnChange (even when
    // the clamped value equals the old one).
    void SetPosition(int value);

    int Min() const { return m_min; }
    void SetMin(int value);
    int Max() const { return m_max; }
    void SetMax(int value);
    int PageSize() const { return m_pageSize; }
    void SetPageSize(int value) { m_pageSize = value; }
    int TickStep() const { return m_tickStep; }
    void SetTickStep(int value);
    int TrackOffset() const { return m_trackOffset; }
    void SetTrackOffset(int value);
    int TrackWidth() const { return m_trackWidth; }
    int ThumbWidth() const;
    // On (the default), a press beside the thumb moves it under the pointer.
    // Off, the thumb stays where it is and the press drags it from there, as
    // a bar whose owner places the thumb on a press itself needs.
    bool JumpOnPress() const { return m_jumpOnPress; }
    void SetJumpOnPress(bool jump) { m_jumpOnPress = jump; }

    // The channel rectangle handed to OnDrawTrack.
    QRect ChannelRect() const;
    // The thumb centre's x for a position (the tick location).
    int TickX(int position) const;
    // The position under a pointer x, with the current grab offset.
    int PositionAt(int x) const;

    std::function<void()> OnChange;
    std::function<void(TrackBar &bar, QPainter &canvas, QPoint location, int index)> OnDrawTick;
    std::function<void(TrackBar &bar, QPainter &canvas, QRect bounds)> OnDrawTrack;
    std::function<void(QKeyEvent *event)> OnKeyDown;
    std::function<void(QKeyEvent *event)> OnKeyUp;
    std::function<void(QMouseEvent *event)> OnMouseDown;
    std::function<void(QMouseEvent *event)> OnMouseUp;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The thumb's box: its centre column is TickX(Position).
    QRect thumbRect() const;
    void paintThumb(QPainter &canvas) const;

    int m_position = 0;
    int m_min = 0;
    int m_max = 10;
    int m_pageSize = 1;
    int m_tickStep = 1;
    int m_trackOffset = 24;
    int m_trackWidth = 8;
    int m_grabOffset = 0;
    bool m_dragging = false;
    bool m_jumpOnPress = true;
};
