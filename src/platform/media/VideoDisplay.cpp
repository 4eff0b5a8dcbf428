/*
 * Shows the pictures a video player renders. prepareBuffer sizes a 64-byte-aligned buffer and
 * returns its row stride, and pictureRendered wraps that buffer in a QImage without copying it.
 * paintOn draws the image centred and scaled to fit, with white around it, and Grab paints the
 * same into a new image. The display and its player point at each other, and a resize or a
 * render-mode change asks the player to draw the held picture again.
 */
#include "platform/media/VideoDisplay.h"

#include "platform/media/VideoPlayer.h"

#include <QPainter>
#include <cstdlib>

namespace {

constexpr std::size_t kAlignment = 64;

std::size_t alignedUp(std::size_t bytes)
{
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

VideoDisplay::VideoDisplay(QWidget *parent)
    : QWidget(parent)
{
    // paintOn covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VideoDisplay::~VideoDisplay()
{
    // The player keeps a pointer back to this display; clearing it stops the player from reaching
    // a destroyed widget.
    if (m_player)
        m_player->m_display = nullptr;
    // The image wraps m_buffer, so it is released before the buffer is freed.
    m_image = QImage();
    std::free(m_buffer);
}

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
    if (m_renderMode == mode)
        return;
    m_renderMode = mode;
    if (!m_player)
        return;
    m_player->applyRenderMode();
    if (m_hasPicture)
        m_player->renderPicture();
}

QRect VideoDisplay::FitPicture(QSize area, QSize picture)
{
    if (picture.isEmpty() || area.isEmpty())
        return QRect(QPoint(0, 0), area);
    // Example: a 1920x1080 picture in an 800x600 area becomes 800x450 at (0, 75); expandedTo keeps
    // at least one pixel for extreme aspect ratios.
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(
        QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

QImage VideoDisplay::Grab() const
{
    QImage out(size(), QImage::Format_RGB32);
    QPainter painter(&out);
    paintOn(painter);
    return out;
}

void VideoDisplay::paintOn(QPainter &painter) const
{
    const QRect picture = ImageRect();
    if (!m_hasPicture || m_image.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // White around the picture only, so the picture's pixels are written once.
    const QRegion around = QRegion(rect()).subtracted(picture);
    for (const QRect &part : around)
        painter.fillRect(part, Qt::white);
    // An image already at the fitted size is drawn without scaling.
    if (m_image.size() == picture.size())
        painter.drawImage(picture.topLeft(), m_image);
    else
        painter.drawImage(picture, m_image);
}

void VideoDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOn(painter);
}

void VideoDisplay::resizeEvent(QResizeEvent *)
{
    // A held picture is drawn again at the new size.
    if (m_player && m_hasPicture)
        m_player->renderPicture();
}

void VideoDisplay::setPictureSize(QSize size)
{
    if (m_pictureSize == size)
        return;
    m_pictureSize = size;
    update();
}

std::size_t VideoDisplay::prepareBuffer(QSize size)
{
    // Rows are padded to 64 bytes, so a 100-pixel row of 400 bytes gets a stride of 448.
    const std::size_t stride = alignedUp(std::size_t(size.width()) * 4);
    const std::size_t bytes = stride * std::size_t(size.height());
    // The buffer only grows, so a smaller picture reuses it.
    if (bytes > m_bufferBytes) {
        // The shown image wraps the old buffer: drop it before the buffer goes.
        m_image = QImage();
        m_hasPicture = false;
        std::free(m_buffer);
        // aligned_alloc needs a size that is a multiple of the alignment.
        m_bufferBytes = alignedUp(bytes);
        m_buffer = std::aligned_alloc(kAlignment, m_bufferBytes);
        if (!m_buffer) {
            m_bufferBytes = 0;
            throw std::bad_alloc();
        }
    }
    return stride;
}

void VideoDisplay::pictureRendered(QSize size)
{
    // The stride is computed as in prepareBuffer, so the image reads rows in the layout the player
    // was given.
    const auto stride = qsizetype(alignedUp(std::size_t(size.width()) * 4));
    m_image = QImage(
        static_cast<uchar *>(m_buffer), size.width(), size.height(), stride, QImage::Format_RGB32);
    m_hasPicture = true;
    ++m_pictureCount;
    update();
}
