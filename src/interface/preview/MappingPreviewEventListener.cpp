/*
 * Subscribes to MappingPreviewFrame alone and hands every non-null event to the preview it was
 * built with.
 */
#include "preview/MappingPreviewEventListener.h"

#include "preview/MappingPreview.h"

namespace {

Signal previewSignals[] = {MappingPreviewFrame};

}  // namespace

Signal* MappingPreviewEventListener::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(previewSignals) / sizeof(previewSignals[0]);
    return previewSignals;
}

void MappingPreviewEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) preview->receiveEvent(event);
}
