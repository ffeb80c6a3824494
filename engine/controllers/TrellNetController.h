#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controllers/DeviceFlasher.h"
#include "controllers/TrellNetDeviceProvider.h"
#include "controllers/TrellNetSelectionMode.h"
#include "core/AbstractStateMachine.h"
#include "core/State.h"

class Device;
class TrellForceNode;
class TrellNetServiceWrapper;

// Keeps the LED network in step with the device mapping: starts the Trell-Net
// service, writes placement changes to the plug-in and the mapping file,
// applies node edits (LED group protocol, output length, splitting and joining
// outputs), shows the selected outputs on the LEDs and runs the device polling
// thread while a project is open. Without a Trell-Net service it starts nothing
// and its handlers leave the service alone.
class TrellNetController : public AbstractStateMachine {
public:
    enum { ACTIVE_STATE = 0 };

    explicit TrellNetController(unsigned long pollingPeriodMs = TrellNetDeviceProvider::PeriodMs);
    // Stops and joins the polling and flashing threads.
    ~TrellNetController() override;

    Signal* getSubscribedSignals() override;

    bool isPolling();
    bool isFlashing();

    class ActiveState : public State<TrellNetController> {
    public:
        explicit ActiveState(TrellNetController* owner) : State<TrellNetController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        // Writes the mapping file through the service kept at construction.
        void saveMappingFile();

    private:
        void deviceEdited(Signal signal, Device* device);
        void devicesRotated(const std::vector<Device*>& devices);
        void selectOutputs(const std::vector<int>& indexes);
        // Reads the node, lets edit change it (false when there is nothing to
        // change), writes it back, saves the mapping file and announces the node.
        bool editNode(unsigned nodeId, const std::function<bool(TrellForceNode&)>& edit);
        void setGroupProtocol(unsigned nodeId, unsigned group, unsigned format);
        void setOutputLength(unsigned nodeId, unsigned output, unsigned length);
        void splitDevice(Device* device, int position);
        void unsplitDevice(Device* device);
        // Posts the devices the service now reports as ApplyNodeDeviceUpdate.
        void postNodeDeviceUpdate();
    };

private:
    void startProvider();
    void stopProvider();
    // True when a flasher was running.
    bool stopFlasher();
    void stopThreads();

    TrellNetSelectionMode selectionMode;
    std::shared_ptr<TrellNetServiceWrapper> service;
    std::shared_ptr<DeviceFlasher> flasher;
    std::shared_ptr<TrellNetDeviceProvider> provider;
    const unsigned long pollingPeriodMs;
};
