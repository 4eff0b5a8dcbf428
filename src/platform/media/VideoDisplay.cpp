#include "platform/media/VideoDisplay.h"

#include <QPainter>

VideoDisplay::VideoDisplay(QWidget *parent)
    : QWidget(parent)
{
}

VideoDisplay::~VideoDisplay() = default;

void VideoDisplay::Clear()
{
    m_hasPicture = false;
    update();
}

QRect VideoDisplay::ImageRect() const
{
    return FitPicture(size(), m_pictureSize);
}
void VideoDisplay::SetRenderMode(DisplayRenderMode mode)
{
    m_renderMode = mode;
}
QImage VideoDisplay::Grab() const
{
    return QImage();
}

QRect VideoDisplay::FitPicture(QSize area, QSize picture)
{
    if (picture.isEmpty())
        return QRect(QPoint(0, 0), area);
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect(
        QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

void VideoDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void VideoDisplay::resizeEvent(QResizeEvent *) { }
void VideoDisplay::setPictureSize(QSize size)
{
    m_pictureSize = size;
}
std::size_t VideoDisplay::prepareBuffer(QSize)
{
    return 0;
}
void VideoDisplay::pictureRendered(QSize) { }
