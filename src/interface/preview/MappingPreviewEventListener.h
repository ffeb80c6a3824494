#pragma once

#include "core/EventListener.h"

class MappingPreview;

// What the bus holds for a device preview: its pictures.
class MappingPreviewEventListener : public EventListener {
public:
    explicit MappingPreviewEventListener(MappingPreview* preview) : preview(preview) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    MappingPreview* preview;
};
