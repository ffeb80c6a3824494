/*
 * Subscribes the device tree view to the bus for its ten signals; GuiThreadListener delivers each
 * one to the view on the GUI thread.
 */
#pragma once

#include "common/GuiThreadListener.h"
#include "mapping/DevicesView.h"

// The older device list's entry in the bus.
class DevicesViewEventListener : public GuiThreadListener<DevicesView> {
public:
    explicit DevicesViewEventListener(DevicesView* view)
        : GuiThreadListener<DevicesView>(view, {EnterState, DeviceList, MappingSelectionChanged, DevicesUpdated,
                                                ArtNetDeviceCreated, ArtNetDevicesChanged, RemoveArtNetDevicesConfirmed,
                                                RemoveArtNetDevicesCancelled, SelectPrevious, SelectNext}) {}
};
