/*
 * Turns engine frames into painted pixmaps across threads: showFrame copies a frame into an image
 * on the caller's thread and emits invokeRedraw, whose connection to doRedraw, made in the
 * constructor, runs on the widget's thread; doRedraw sizes the widget to the frame and stores the
 * pixmap that paintEvent draws. The show and hide events set the visibility flag that both sides
 * read.
 */
#include "preview/VideoSurface.h"

#include <QPaintEvent>
#include <QPainter>

#include "preview/BitmapImage.h"

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    connect(this, &VideoSurface::invokeRedraw, this, &VideoSurface::doRedraw);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage VideoSurface::imageOfFrame(const CBitMap& frame) { return BitmapImage::copy(frame); }

void VideoSurface::showFrame(const std::shared_ptr<CBitMap>& frame) {
    if (!frame || !visible.load()) return;
    // Checked before the copy, so a backlog costs no copying; the counter rises here and falls in
    // doRedraw.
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
