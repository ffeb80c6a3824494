/*
 * Routes bus events for the mapping view. The constructor subscribes it to a fixed list of
 * signals. receiveEvent hands the two output-frame signals straight to the scene on the calling
 * thread, and passes every other signal to the GUI-thread base. A mutex guards the scene pointer,
 * so detachView can clear it while a frame is being delivered; after that, frames are dropped
 * rather than shown.
 */
#include "mapping/MappingViewEventListener.h"

#include "mapping/mappingscene.h"
#include "mapping/mappingview.h"
#include "playback/FrameReadyEvent.h"

namespace {

// The signals this listener subscribes to; a signal left out of this list never reaches
// receiveEvent.
const std::vector<Signal> kViewSignals = {
    CreateAddDeviceCommand, DeviceMapped,         DeviceUnmapped,      DeviceMoved,           DeviceChanged,
    DevicesRotated,         DeviceResized,        ShowGridChanged,     SnapToGridChanged,     DeviceWidthEdited,
    DeviceHeightEdited,     MoveDeviceTo,         MappingModeEntered,  ZonesLoaded,           ZoneAdded,
    ZoneRemoved,            ZoneSelectionChanged, ZoneVisibilityChanged, CropCanvasRequested, CropCanvasToDevices,
    CreateZoneCommand,      ZoomChanged,          MappingViewCanvasResized, RequestOutputSelection,
    MappingSelectionChanged, SelectDeviceItem,    RenderMappingCanvas, ClearMappingScene,     MoveZoneTo,
    ZoneWidthEdited,        ZoneHeightEdited,     ZoneMoved,           ZoneResized,           TestPatternChanged,
    MappedDeviceList,       DevicesUpdated,       RemoveSelectedArtNetDevices, DeviceSubnetEdited,
    DeviceUniverseEdited,   DeviceChannelEdited,  SetDeviceSubnet,     SetDeviceUniverse,     SetDeviceChannel,
    TrellForceNodeSelected, SelectedDeviceOutputFrame, NodeDevicesUpdated, MoveSelectionLeft, MoveSelectionRight,
    MoveSelectionUp,        MoveSelectionDown,    MappingOutputFrame};

}  // namespace

MappingViewEventListener::MappingViewEventListener(MappingView* view)
    : GuiThreadListener<MappingView>(view, kViewSignals), scene(view->getScene()) {}

void MappingViewEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    const Signal signal = event->getSignal();
    // Frame signals skip the base class's hop to the GUI thread and are handled here on the
    // posting thread.
    if (signal == SelectedDeviceOutputFrame || signal == MappingOutputFrame) {
        // An event of another type casts to null and is dropped, but it still returns here instead
        // of reaching the view.
        auto frame = std::dynamic_pointer_cast<FrameReadyEvent>(event);
        std::lock_guard<std::mutex> guard(frameMutex);
        if (frame && scene) scene->showOutputFrame(frame->getBitMap());
        return;
    }
    GuiThreadListener<MappingView>::receiveEvent(event);
}

// The scene is cleared under the lock before the base's detach runs, so once the lock is released
// no frame can reach the scene.
void MappingViewEventListener::detachView() {
    {
        std::lock_guard<std::mutex> guard(frameMutex);
        scene = nullptr;
    }
    detach();
}
