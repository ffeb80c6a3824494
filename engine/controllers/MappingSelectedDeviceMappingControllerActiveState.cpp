/*
 * Keeps the selected-device preview in step with mapping edits while mapping mode is on. Device
 * events replace the selection only when they concern the device already selected, or name a new
 * one. Size changes are queued as playback commands and run at the next frame or preview resize.
 * Frames from the device output clear any kept test pattern before drawing. A mapping output frame
 * is kept as the pattern, so a later preview resize can redraw it without waiting for the next
 * frame.
 */
#include "controllers/MappingSelectedDeviceMappingControllerActiveState.h"

#include "controllers/ControllerEvents.h"
#include "controllers/MappingSelectedDeviceMappingController.h"
#include "playback/FrameReadyEvent.h"
#include "playback/commands/ChangeCanvasSizeCommand.h"
#include "playback/commands/ChangePlaybackOutputSizeCommand.h"

using namespace ControllerEvents;

StateResult MappingSelectedDeviceMappingControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    MappingSelectedDeviceMappingController* controller = owner;
    const StateResult stay(ActionNone);
    const std::shared_ptr<Device>& selected = controller->getSelectedDevice();
    int width = 0, height = 0;
    switch (event->getSignal()) {
    case ProjectLoaded:
    case PropertiesCleared:
        // A new project or cleared properties leave no device selected, so no preview is drawn for
        // a device that may no longer exist.
        controller->setSelectedDevice(nullptr);
        return stay;
    case MappingModeLeft:
    case ApplicationClosing:
        return StateResult(ActionTransition, MappingSelectedDeviceMappingController::INACTIVE_STATE);
    case SelectedDeviceChanged:
        // A null payload keeps the current selection; only a real device replaces it.
        if (auto e = as<GenericPEvent<Device>>(event))
            if (e->getData()) controller->setSelectedDevice(e->getData());
        return stay;
    case DevicesFlipped:
    case DeviceGeometryChanged:
        if (auto e = as<GenericPEvent<Device>>(event))
            if (selected && e->getData() && e->getData()->getDeviceId() == selected->getDeviceId())
                controller->setSelectedDevice(e->getData());
        return stay;
    case DevicesRotated:
        if (auto e = as<GenericListPEvent<Device>>(event))
            for (Device* device : e->getList()) {
                // The selection is read again on each pass because setSelectedDevice may replace
                // it while the list is walked.
                const std::shared_ptr<Device>& current = controller->getSelectedDevice();
                if (device && current && device->getUniqueId() == current->getUniqueId())
                    controller->setSelectedDevice(device);
            }
        return stay;
    case DeviceMoved:
    case DeviceChanged:
        if (auto e = as<GenericPairEvent<Device*, bool>>(event))
            if (selected && e->getFirst() && e->getFirst()->getUniqueId() == selected->getUniqueId())
                controller->setSelectedDevice(e->getFirst());
        return stay;
    case CanvasResized:
        // The canvas size is only queued here; it takes effect at the next executeCommands, which
        // runs on a device frame or a preview resize.
        if (sizeOf(event, width, height))
            controller->queuePlaybackCommand(std::make_shared<ChangeCanvasSizeCommand>(controller, width, height));
        return stay;
    case SelectedDeviceOutputFrame:
        if (auto e = as<FrameReadyEvent>(event)) {
            // A live device frame drops the kept test pattern, so a later resize does not redraw
            // an old pattern over the live preview; queued commands run before the frame is drawn.
            controller->setPatternImage(nullptr);
            controller->executeCommands();
            controller->updatePreview(e->getBitMap().get());
        }
        return stay;
    case MappingOutputFrame:
        if (auto e = as<FrameReadyEvent>(event))
            if (e->getBitMap()) {
                // The controller keeps its own copy of the picture, so the preview can be redrawn
                // after the event and its bitmap are gone.
                controller->setPatternImage(e->getBitMap().get());
                controller->updatePreview(controller->getPatternImage());
            }
        return stay;
    case SelectedDevicePreviewResized:
        if (pairOf(event, width, height)) {
            controller->queuePlaybackCommand(
                std::make_shared<ChangePlaybackOutputSizeCommand>(controller, width, height));
            // Run at once, so the redraw below already uses the new preview size.
            controller->executeCommands();
            if (controller->getPatternImage()) controller->updatePreview(controller->getPatternImage());
        }
        return stay;
    default:
        return stay;
    }
}
