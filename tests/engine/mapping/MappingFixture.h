#pragma once

// The sequence tests' home, model, services and event recorder, with the
// Trell-Net service of the host over the recording stand-in table, and the
// mapping controllers registered with the bus for the length of a test.

#include <functional>
#include <memory>
#include <vector>

#include "FakeTrellNet.h"
#include "SequenceFixture.h"
#include "model/Device.h"
#include "model/TrellForceNode.h"
#include "services/TrellNetServiceImpl.h"

class MappingFixture : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        net().reset();
        table = FakeTrellNet::table();
        trellNet = std::make_shared<TrellNetServiceImpl>(&table);
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(trellNet);
    }

    void TearDown() override {
        // Listeners go first, while the services they call on the way out exist.
        for (auto& remove : removals) remove();
        removals.clear();
        trellNet.reset();
        SequenceFixture::TearDown();
    }

    static FakeTrellNet& net() { return FakeTrellNet::instance(); }

    // Registers a controller with the bus for its own signals until the test ends.
    template <typename Controller>
    std::shared_ptr<Controller> enlist(std::shared_ptr<Controller> controller) {
        Signal* signals = controller->getSubscribedSignals();
        int count = controller->getSubscribedSignalsCount();
        EventBus& bus = T_StaticSingleton<EventBus>::Instance();
        bus.addListener(controller, count, signals);
        removals.push_back([controller, count, signals]() mutable {
            T_StaticSingleton<EventBus>::Instance().removeListener(controller, count, signals);
            controller.reset();
        });
        return controller;
    }

    // A Trell-Net device of the model, as the service would report it.
    Device* addDevice(long long uniqueId, uint32_t node, int output, int width, int height, bool mapped,
                      int trellNetIndex, int segment = 0) {
        auto* device = new Device(FakeTrellNet::output(node, output, segment, width, height, mapped));
        device->setUniqueId(uniqueId);
        device->setTrellNetIndex(trellNetIndex);
        device->setMapped(mapped);
        application->addMappedDevice(device);
        return application->getMappedDevice(uniqueId);
    }

    static void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
    static void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }

    TrellNetService table{};
    std::shared_ptr<TrellNetServiceImpl> trellNet;
    std::vector<std::function<void()>> removals;
};
