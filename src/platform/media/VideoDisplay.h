#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class QPainter;

class VideoPlayer;

// The display's resampling methods: lanczos, bicubic and fast bilinear.
enum DisplayRenderMode { rmSuper, rmCubic, rmFast };

// Shows the pictures of a connected VideoPlayer on a white background,
// stretched to the widget and keeping the picture's proportions.
//
// The player renders each picture once, at the size it is drawn, into a
// 64-byte aligned buffer the display owns; paintEvent only copies it.
class VideoDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit VideoDisplay(QWidget *parent = nullptr);
    ~VideoDisplay() override;

    // Drops the picture shown and repaints the display empty (white).
    void Clear();

    int Width() const { return width(); }
    // The drawn picture's width and left edge inside the display; the
    // display's own width and 0 while no picture size is known.
    int ImageWidth() const { return ImageRect().width(); }
    int ImageLeft() const { return ImageRect().left(); }
    QRect ImageRect() const;

    DisplayRenderMode RenderMode() const { return m_renderMode; }
    // Takes effect for the following pictures (and redraws a held one).
    void SetRenderMode(DisplayRenderMode mode);

    // Whether a picture is shown (false after Clear until the next picture).
    bool HasPicture() const { return m_hasPicture; }
    // How many pictures have been drawn into the display so far.
    int PictureCount() const { return m_pictureCount; }
    // The picture as drawn (the display's size, white around the picture).
    QImage Grab() const;

    // Where a picture of `picture` size lies in `area`: as large as fits,
    // proportions kept, centred; the whole area for an empty picture size.
    static QRect FitPicture(QSize area, QSize picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class VideoPlayer;

    // Called by the connected player.
    void setPlayer(VideoPlayer *player) { m_player = player; }
    void setPictureSize(QSize size);
    // A buffer of at least `size`, 64-byte aligned rows; returns its stride.
    std::size_t prepareBuffer(QSize size);
    void *bufferData() const { return m_buffer; }
    void pictureRendered(QSize size);

    void paintOn(QPainter &painter) const;

    VideoPlayer *m_player = nullptr;
    DisplayRenderMode m_renderMode = rmSuper;
    QSize m_pictureSize;
    void *m_buffer = nullptr;
    std::size_t m_bufferBytes = 0;
    QImage m_image;
    bool m_hasPicture = false;
    int m_pictureCount = 0;
};
