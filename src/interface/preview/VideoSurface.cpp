#include "preview/VideoSurface.h"

#include <cstring>

#include <QPaintEvent>
#include <QPainter>

namespace {

const int kPixelFormat32 = 3;
const int kBitsPerPixel32 = 32;

}  // namespace

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    connect(this, &VideoSurface::invokeRedraw, this, &VideoSurface::doRedraw);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage VideoSurface::imageOfFrame(const CBitMap& frame) {
    if (frame.pixelFormat != kPixelFormat32 || frame.bitsPerPixel != kBitsPerPixel32 || !frame.data) return QImage();
    const int width = bitmapWidth(frame);
    const int height = bitmapHeight(frame);
    if (width <= 0 || height <= 0) return QImage();
    const qsizetype rowLength = static_cast<qsizetype>(frame.bitsPerPixel / 8) * width;
    // Rows closer together than a row's length would read into each other.
    if (frame.rowBytes < rowLength) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() || image.bytesPerLine() < rowLength) return QImage();
    const auto* source = static_cast<const unsigned char*>(frame.data);
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), source + static_cast<qsizetype>(row) * frame.rowBytes, rowLength);
    return image;
}

void VideoSurface::showFrame(const std::shared_ptr<CBitMap>& frame) {
    if (!frame || !visible.load()) return;
    if (pendingFrames.load() >= kMaxPendingFrames) return;
    QImage image = imageOfFrame(*frame);
    if (image.isNull()) return;
    ++pendingFrames;
    Q_EMIT invokeRedraw(image, image.width(), image.height());
}

void VideoSurface::doRedraw(QImage image, int width, int height) {
    if (pendingFrames.load() > 0) --pendingFrames;
    if (!visible.load()) return;
    if (width != frameWidth || height != frameHeight) {
        frameWidth = width;
        frameHeight = height;
        setFixedWidth(width);
        setFixedHeight(height);
    }
    picture = QPixmap::fromImage(image, Qt::ThresholdDither | Qt::PreferDither);
    update();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

void VideoSurface::showEvent(QShowEvent* event) {
    visible.store(true);
    QWidget::showEvent(event);
}

void VideoSurface::hideEvent(QHideEvent* event) {
    visible.store(false);
    QWidget::hideEvent(event);
}
