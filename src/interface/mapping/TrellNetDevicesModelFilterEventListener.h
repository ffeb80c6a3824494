/*
 * Subscribes the device list filter to state, mapping selection and node-update signals, which
 * reach its receiveEvent.
 */
#pragma once

#include "common/GuiThreadListener.h"
#include "mapping/TrellNetDevicesModelFilter.h"

// The device list filter's entry in the bus.
class TrellNetDevicesModelFilterEventListener : public GuiThreadListener<TrellNetDevicesModelFilter> {
public:
    explicit TrellNetDevicesModelFilterEventListener(TrellNetDevicesModelFilter* filter)
        : GuiThreadListener<TrellNetDevicesModelFilter>(filter,
                                                        {EnterState, MappingSelectionChanged, TrellForceNodesUpdate}) {}
};
