#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "core/Event.h"

class Application;
class Device;
class DeviceUpdateEvent;
class Zone;

// The engine side of mapping mode. The devices, their placement and the zones
// live in the model; this keeps only the selection. It loads the mapping when a
// project is loaded, applies the device changes of the LED network, creates and
// removes Art-Net devices, splits and joins device segments and handles the
// edits of devices, zones, the canvas and its grid.
//
// Entered on the GUI thread and on the device polling thread: every event is
// handled under the model's device lock (taken before the machine's own), and
// every device or zone the controller posts is the event's own copy.
class MappingController : public AbstractStateMachine {
public:
    enum { ACTIVE_STATE = 0 };
    static constexpr int FirstArtNetOutputId = 82000;

    MappingController();
    ~MappingController() override = default;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    // Reloads the project's devices and zones into the model and the GUI.
    void loadMapping();
    void sendDeviceListToUI();

    std::vector<long long> getSelectedDevices();
    std::vector<long long> getSelectedZones();

    class ActiveState : public State<MappingController> {
    public:
        explicit ActiveState(MappingController* owner) : State<MappingController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

        void updateMappingSelection(const std::vector<long long>& devices, const std::vector<long long>& zones);
        void selectDevice(long long id);
        void updateMappedDevices(const DeviceUpdateEvent& event, Signal signal);
        void noDeviceSelected();

    private:
        // The controller's own signals; false for the edit signals.
        bool handleMappingEvent(const std::shared_ptr<Event>& event);
        void toggleZone(long long id);
        void createArtNetDevice(int protocol, int manufacturer, int device);
        void removeArtNetDevices(const std::vector<long long>& ids);
        void selectTrellForceNode(unsigned id);
        void refreshDevices();
        void splitDevice(long long id, int position);
        void unsplitDevice(long long id, bool wholeDevice);
        void forgetAllDevices();

        // The edits of devices, zones, the canvas and the grid.
        void handleEdit(const std::shared_ptr<Event>& event);
        void handleDeviceEdit(const std::shared_ptr<Event>& event);
        void handleZoneEdit(const std::shared_ptr<Event>& event);
        void handleCanvasEdit(const std::shared_ptr<Event>& event);
        void mapDevice(long long id, double x, double y);
        void restoreDevice(const Device& saved);
        void unmapDevice(long long id);
        void moveDevices(const std::shared_ptr<Event>& event);
        void resizeDevices(const std::shared_ptr<Event>& event);
        void editDeviceGeometry(const std::shared_ptr<Event>& event);
        void rotateDevices(const std::shared_ptr<Event>& event);
        void flipDevices(const std::shared_ptr<Event>& event);
        void editDevicePosition(long long id, double value, bool horizontal);
        void renameDevice(long long id, const std::string& name);
        void addZone(Zone* zone);
        void removeZone(long long id);
        void renameZone(const std::string& name);
        void proposeZone(const std::shared_ptr<Event>& event);
        void editZonePosition(long long id, double value, bool horizontal);
        void moveZones(const std::shared_ptr<Event>& event);
        void resizeZones(const std::shared_ptr<Event>& event);
        void resizeCanvas(double width, double height);
        void canvasResized(double width, double height);
        void cropCanvas(const std::shared_ptr<Event>& event);
        void toggleGrid(bool snap);
    };

private:
    std::vector<long long> selectedDevices;
    std::vector<long long> selectedZones;
    long long editedZoneId;
    int nextArtNetOutputId;
};
