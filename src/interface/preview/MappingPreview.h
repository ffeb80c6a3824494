#pragma once

#include <memory>
#include <mutex>

#include <QWidget>

#include "core/EventListener.h"

class MappingPreviewEventListener;

// A device's picture, mirrored as the device is flipped and stretched over
// the widget. Its pictures may come from any thread; it paints on the GUI
// thread.
class MappingPreview : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit MappingPreview(QWidget* parent = nullptr);

    std::shared_ptr<MappingPreviewEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::mutex mutex;
    std::shared_ptr<unsigned char[]> buffer;
    int length = 0;
    int width = 0;
    int height = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    int rotation = 0;
    std::shared_ptr<MappingPreviewEventListener> listener;
};
