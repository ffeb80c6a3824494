/*
 * Emits videoSurfaceAreaResized with the new width and height after the base class handles each
 * resize.
 */
#include "preview/VideoSurfaceArea.h"

#include <QResizeEvent>

VideoSurfaceArea::VideoSurfaceArea(QWidget* parent) : QFrame(parent) {}

void VideoSurfaceArea::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Q_EMIT videoSurfaceAreaResized(event->size().width(), event->size().height());
}
