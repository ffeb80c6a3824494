#pragma once

#include "common/GuiThreadListener.h"
#include "mapping/TrellNetDevicesView.h"

// The device list view's entry in the bus.
class TrellNetDevicesViewEventListener : public GuiThreadListener<TrellNetDevicesView> {
public:
    explicit TrellNetDevicesViewEventListener(TrellNetDevicesView* view)
        : GuiThreadListener<TrellNetDevicesView>(view, {EnterState, SelectPrevious, SelectNext, DeviceMapped}) {}
};
