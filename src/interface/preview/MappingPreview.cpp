/*
 * Stores the latest preview frame from any thread under a mutex and asks for a repaint on the GUI
 * thread. There, paintEvent builds an RGB32 image from the stored buffer, mirrors it by the flip
 * flags and stretches it over the widget.
 */
#include "preview/MappingPreview.h"

#include <QImage>
#include <QPainter>

#include "common/GuiHandOff.h"
#include "controllers/MappingPreviewEvent.h"
#include "preview/MappingPreviewEventListener.h"

MappingPreview::MappingPreview(QWidget* parent)
    : QWidget(parent), listener(std::make_shared<MappingPreviewEventListener>(this)) {}

void MappingPreview::receiveEvent(std::shared_ptr<Event> event) {
    auto picture = std::dynamic_pointer_cast<MappingPreviewEvent>(event);
    if (!picture) return;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The buffer is shared, so it outlives the event. All fields are replaced together under
        // the lock, so a paint never mixes two frames.
        buffer = picture->getBuffer();
        length = picture->getBufferLen();
        width = picture->getWidth();
        height = picture->getHeight();
        flipHorizontal = picture->getFlipH() != 0;
        flipVertical = picture->getFlipV() != 0;
        rotation = picture->getRotateAngle();
    }
    GuiHandOff::post(this, [this] { update(); });
}

void MappingPreview::paintEvent(QPaintEvent*) {
    QImage image;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Only a buffer that holds the whole picture is read.
        if (!buffer || width <= 0 || height <= 0 || static_cast<long long>(width) * height * 4 > length) return;
        image = QImage(buffer.get(), width, height, width * 4, QImage::Format_RGB32)
                    .mirrored(flipHorizontal, flipVertical);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
