/*
 * Subscribes the device list model to its engine signals through GuiThreadListener, which hands
 * each event to the model's receiveEvent.
 */
#pragma once

#include "common/GuiThreadListener.h"
#include "mapping/TrellNetDevicesModel.h"

// The device list model's entry in the bus.
class TrellNetDevicesModelEventListener : public GuiThreadListener<TrellNetDevicesModel> {
public:
    explicit TrellNetDevicesModelEventListener(TrellNetDevicesModel* model)
        : GuiThreadListener<TrellNetDevicesModel>(
              model, {EnterState, DeviceList, DevicesUpdated, NodeDevicesUpdated, ProjectClosing, ArtNetDeviceCreated,
                      DeviceMapped, DeviceUnmapped}) {}
};
