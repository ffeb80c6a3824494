#pragma once

// What the mapping interface tests share: the interface world with a
// Trell-Net service over the recording stand-in table (its canvas is 64 x 32
// units), an undo stack that takes the pushed commands as the main window
// does, and devices and zones put into the model.

#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeTrellNet.h"
#include "InterfaceWorld.h"
#include "UndoDesk.h"
#include "common/CommandEvent.h"
#include "controllers/MappingController.h"
#include "model/Device.h"
#include "model/DeviceLockScope.h"
#include "model/Zone.h"
#include "services/TrellNetServiceImpl.h"
#include "services/ZoneService.h"

class MappingWorld : public InterfaceWorld {
protected:
    static constexpr int kCanvasWidth = 64;
    static constexpr int kCanvasHeight = 32;

    void SetUp() override {
        InterfaceWorld::SetUp();
        FakeTrellNet::instance().reset();
        FakeTrellNet::instance().setMappingSize(kCanvasWidth, kCanvasHeight);
        table = FakeTrellNet::table();
        trellNet = std::make_shared<TrellNetServiceImpl>(&table);
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(trellNet);
        undo = std::make_shared<UndoDesk>();
        listen(undo);
    }

    void TearDown() override {
        undo->stack.clear();
        for (auto& release : releases) release();
        releases.clear();
        controller.reset();
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(nullptr);
        trellNet.reset();
        InterfaceWorld::TearDown();
    }

    // The engine's mapping controller on the bus for the rest of the test.
    MappingController& mappingController() {
        if (!controller) {
            controller = std::make_shared<MappingController>();
            listen(controller);
        }
        return *controller;
    }

    // A device record; placed on the canvas at (x, y) when mapped.
    static Device makeDevice(long long uniqueId, int width, int height, bool mapped, double x = 0, double y = 0,
                             int type = DEVICE_TYPE_TRELLNET) {
        Device device;
        device.setUniqueId(uniqueId);
        device.setDeviceWidth(width);
        device.setDeviceHeight(height);
        device.setDeviceName("Bar " + std::to_string(uniqueId));
        device.setType(static_cast<DeviceType>(type));
        device.setTrellNetIndex(static_cast<int>(uniqueId % 1000));
        device.setMapped(mapped);
        device.setColor(mapped ? DEVICE_COLOR_GREEN : DEVICE_COLOR_BLACK);
        if (mapped) {
            device.setSize(SizeF(width, height));
            device.setCenter(CoordinateF(x, y));
        }
        return device;
    }

    // A device of the model (ids are the test's to keep apart).
    Device& addDevice(long long uniqueId, int width, int height, bool mapped, double x = 0, double y = 0,
                      int type = DEVICE_TYPE_TRELLNET) {
        DeviceLockScope lock(application);
        application->addMappedDevice(new Device(makeDevice(uniqueId, width, height, mapped, x, y, type)));
        return *application->getMappedDevice(uniqueId);
    }

    // A zone kept by the zone service, as a loaded project has it.
    Zone* addZone(const std::string& name, int top, int left, int bottom, int right) {
        auto* zone = new Zone(name, top, left, bottom, right, true);
        T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(zone);
        return zone;
    }

    // The payloads of every posted event of a signal, cast to T.
    template <typename T>
    std::vector<std::shared_ptr<T>> posted(Signal signal) {
        std::vector<std::shared_ptr<T>> list;
        for (const auto& event : recorder->of(signal))
            if (auto e = std::dynamic_pointer_cast<T>(event)) list.push_back(e);
        return list;
    }

    // The signals posted since the recorder was last cleared, only those of the list, in order.
    std::vector<int> postedAmong(const std::vector<int>& wanted) {
        std::vector<int> list;
        for (int signal : recorder->signalList())
            if (std::find(wanted.begin(), wanted.end(), signal) != wanted.end()) list.push_back(signal);
        return list;
    }

    // Something of the test's own to undo before the world goes.
    void releaseLater(std::function<void()> release) { releases.push_back(std::move(release)); }

    TrellNetService table{};
    std::shared_ptr<TrellNetServiceImpl> trellNet;
    std::shared_ptr<UndoDesk> undo;
    std::shared_ptr<MappingController> controller;
    std::vector<std::function<void()>> releases;
};
