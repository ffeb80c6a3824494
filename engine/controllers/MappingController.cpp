/*
 * Drives the device-and-zone mapping canvas. It loads the Trell-Net and Art-Net devices into the
 * application model and sends the canvas size, zones and device lists to the UI. It also turns UI
 * events into selection updates, device-set changes, Art-Net device creation and removal, and
 * segment split or unsplit notices. Each event is handled with the model's device lock held, by a
 * single active state that tries handleMappingEvent and falls back to handleEdit. The selected
 * device and zone ids live on the controller, and results go back as posted events; several of
 * those events come back to this same controller.
 */
#include "controllers/MappingController.h"

#include <algorithm>
#include <climits>

#include "controllers/ControllerEvents.h"
#include "controllers/MappingPosts.h"
#include "core/ScopedLock.h"
#include "core/StringTools.h"
#include "model/ArtNetInfo.h"
#include "model/CreateArtNetDeviceEvent.h"
#include "model/DeviceLockScope.h"
#include "model/IDGenerator.h"
#include "model/TrellForceNode.h"
#include "model/TrellForceNodesUpdateEvent.h"
#include "services/DeviceUpdateEvent.h"
#include "services/PersistanceService.h"
#include "services/SequenceThumbnailManager.h"
#include "services/TrellNetServiceWrapper.h"
#include "services/ZoneService.h"

using ControllerEvents::as;
using namespace MappingPosts;

namespace {

// Handed out with its element count by getSubscribedSignals. It includes every signal
// handleMappingEvent switches on, and also the ones this controller posts to itself:
// SetMappingSelection, ApplyDeviceUpdate and TrellNetDevicesChanged.
Signal subscribedSignals[] = {
    EnterState,           MapDevice,           RenameDevice,         AddDeviceAt,           UnmapDevice,
    RotateDevices,        FlipDevices,         MoveDevices,          ResizeDevices,         RestoreDevice,
    ToggleSnapToGrid,     ToggleShowGrid,      AddZone,              RemoveZone,            ToggleZoneVisibility,
    ZoneSelected,         EditZoneName,        RenameZone,           NewZoneRect,           ResizeCanvas,
    CanvasResized,        DevicePositionXEdited, DevicePositionYEdited, MappingModeEntered,  MappingModeLeft,
    SelectZone,           SetMappingSelection, SetDeviceDivisor,     ZonePositionXEdited,   ZonePositionYEdited,
    MoveZones,            ResizeZones,         DeviceGeometryEdited, SetDeviceUniverse,     SetDeviceSubnet,
    SetDeviceChannel,     ArtNetManufacturerSelected, CreateArtNetDevice, RemoveArtNetDevices, TrellForceNodeSelected,
    SplitMappedDevice,    UnsplitMappedDevice, ApplyDeviceUpdate,    ApplyNodeDeviceUpdate, CropCanvasToRect,
    ProjectLoaded,        TrellNetDevicesChanged, ForgetAllDevices};

// First holds device ids, second holds zone ids. postSelection always sends an empty zone list, so
// once SetMappingSelection is handled, the stored zone selection becomes empty too.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

void postSelection(const std::vector<long long>& devices) {
    post(new SelectionEvent(SetMappingSelection, devices, std::vector<long long>()));
}

void saveProject() {
    if (auto persistence = services().getPersistanceService()) persistence->persistsCurrentProject();
}

}  // namespace

// Starts in ACTIVE_STATE, the only state added. The Art-Net output id counter starts at
// FirstArtNetOutputId and grows by 10 for each created device.
MappingController::MappingController()
    : AbstractStateMachine(ACTIVE_STATE), editedZoneId(0), nextArtNetOutputId(FirstArtNetOutputId) {
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
}

Signal* MappingController::getSubscribedSignals() {
    // The count is recomputed from the array size on each call, so a signal added to the array
    // needs no other change.
    subscribedSignalsCount = sizeof subscribedSignals / sizeof subscribedSignals[0];
    return subscribedSignals;
}

// The device lock comes first: the Trell-Net controller posts here while it
// holds it, and the polling thread must wait for the GUI thread's edits.
void MappingController::receiveEvent(std::shared_ptr<Event> event) {
    DeviceLockScope devices(application());
    AbstractStateMachine::receiveEvent(std::move(event));
}

std::vector<long long> MappingController::getSelectedDevices() {
    ScopedLock scoped(&lock);
    // Copied out under the controller lock, so callers get a snapshot that later selection changes
    // do not alter.
    return selectedDevices;
}

std::vector<long long> MappingController::getSelectedZones() {
    ScopedLock scoped(&lock);
    return selectedZones;
}

void MappingController::loadMapping() {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    DeviceLockScope devices(model);
    std::shared_ptr<TrellNetServiceWrapper> trellNet = services().getTrellNetService();
    // Without the Trell-Net service there is no canvas and no network device.
    const int width = trellNet ? trellNet->getMappingWidth() : 0;
    const int height = trellNet ? trellNet->getMappingHeight() : 0;
    post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF(width, height)));

    TrellNetServiceWrapper::DeviceList reported;
    if (trellNet) reported = trellNet->readDevicesInfo();
    // The mapped set is rebuilt from scratch. Network devices are moved in, with release handing
    // ownership to the model. Then each Art-Net device is added as a clone, so the Art-Net list
    // keeps its own copies.
    model->clearMappedDevices();
    for (auto& device : reported)
        if (device) model->addMappedDevice(device.release());
    for (const auto& device : model->getArtNetDevices())
        if (device) model->addMappedDevice(device->clone());

    // Zones go to the UI as copies, with null entries skipped; sendDeviceListToUI then posts the
    // device lists.
    OwnedListPEvent<Zone>::List zones;
    for (const auto& entry : model->getZones())
        if (entry.second) zones.push_back(copyOf(*entry.second));
    post(new OwnedListPEvent<Zone>(ZonesLoaded, std::move(zones)));
    sendDeviceListToUI();
}

void MappingController::sendDeviceListToUI() {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    std::vector<Device> all, placed;
    // By id, not by position: reaching the n-th device walks the map.
    for (long long id : model->getDeviceIds()) {
        Device* device = model->getMappedDevice(id);
        if (!device) continue;
        all.push_back(*device);
        if (device->isMapped()) placed.push_back(*device);
    }
    post(new GenericListEvent<Device>(DeviceList, all));
    post(new GenericListEvent<Device>(MappedDeviceList, placed));
}

// ---------------------------------------------------------------- events

StateResult MappingController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    // Events that handleMappingEvent does not claim (it returns false) go to handleEdit. Null
    // events are ignored, and the state never changes.
    if (event && !handleMappingEvent(event)) handleEdit(event);
    return StateResult(ActionNone);
}

bool MappingController::ActiveState::handleMappingEvent(const std::shared_ptr<Event>& event) {
    MappingController* controller = owner;
    switch (event->getSignal()) {
    // Accepted with no work, so the event is not passed on to handleEdit.
    case EnterState:
        break;
    case ProjectLoaded:
        controller->loadMapping();
        break;
    case MappingModeEntered: {
        std::vector<int> indexes;
        // The selected ids are turned into Trell-Net indexes; ids that no longer resolve to a
        // device are dropped.
        for (long long id : controller->selectedDevices)
            if (Device* device = deviceOf(id)) indexes.push_back(device->getTrellNetIndex());
        post(new GenericListEvent<int>(OutputSelectionDevices, indexes));
        break;
    }
    case MappingModeLeft:
        if (auto thumbnails = services().getSequenceThumbnailManager()) thumbnails->updateThumbnails(false, 3);
        break;
    case SelectZone:
        if (auto e = as<IdEvent>(event)) toggleZone(e->getId());
        break;
    case SetMappingSelection:
        if (auto e = as<SelectionEvent>(event)) updateMappingSelection(e->getFirst(), e->getSecond());
        break;
    case ZoneSelected:
        if (auto e = as<IdEvent>(event)) {
            auto zones = services().getZoneService();
            if (Zone* zone = zones ? zones->getZone(e->getId()) : nullptr) postZone(ZoneProperties, *zone);
        }
        break;
    case CreateArtNetDevice:
        if (auto e = as<CreateArtNetDeviceEvent>(event))
            createArtNetDevice(e->getProtocol(), e->getManufacturer(), e->getDevice());
        break;
    case ArtNetManufacturerSelected:
        if (auto e = as<GenericEvent<int>>(event)) {
            std::shared_ptr<Application> model = application();
            if (!model) break;
            // The manufacturer index selects its list of device type names. An index with no entry
            // posts nothing.
            auto found = model->getDevicesByManufacturer().find(e->getData());
            if (found != model->getDevicesByManufacturer().end())
                post(new GenericListEvent<std::string>(ArtNetDeviceTypeList, found->second));
        }
        break;
    case ApplyDeviceUpdate:
        // Both update signals apply the same changes to the model; only the signal of the echoed
        // event differs.
        if (auto e = as<DeviceUpdateEvent>(event)) updateMappedDevices(*e, DevicesUpdated);
        break;
    case ApplyNodeDeviceUpdate:
        if (auto e = as<DeviceUpdateEvent>(event)) updateMappedDevices(*e, NodeDevicesUpdated);
        break;
    case RemoveArtNetDevices:
        if (auto e = as<GenericListEvent<long long>>(event)) removeArtNetDevices(e->getList());
        break;
    case TrellForceNodeSelected:
        if (auto e = as<GenericIdEvent<unsigned>>(event)) selectTrellForceNode(e->getData());
        break;
    case TrellNetDevicesChanged:
        refreshDevices();
        break;
    case SplitMappedDevice:
        if (auto e = as<GenericIdEvent<int>>(event)) splitDevice(e->getId(), e->getData());
        break;
    case UnsplitMappedDevice:
        if (auto e = as<GenericIdEvent<bool>>(event)) unsplitDevice(e->getId(), e->getData());
        break;
    case ForgetAllDevices:
        forgetAllDevices();
        break;
    default:
        // Returning false is what hands the event to handleEdit.
        return false;
    }
    return true;
}

// Adds the id when absent, removes it when present, then posts the whole list. For example, {4,7}
// with id 7 becomes {4}, and with id 9 becomes {4,7,9}.
void MappingController::ActiveState::toggleZone(long long id) {
    std::vector<long long>& zones = owner->selectedZones;
    auto found = std::find(zones.begin(), zones.end(), id);
    if (found == zones.end())
        zones.push_back(id);
    else
        zones.erase(found);
    post(new GenericListEvent<long long>(ZoneSelectionChanged, zones));
}

// ---------------------------------------------------------------- selection

void MappingController::ActiveState::updateMappingSelection(const std::vector<long long>& devices,
                                                            const std::vector<long long>& zones) {
    MappingController* controller = owner;
    post(new SelectionEvent(MappingSelectionChanged, devices, zones));
    // When the new selection is not exactly one device and devices were selected before, output
    // selection is requested again.
    if (devices.size() != 1 && !controller->selectedDevices.empty()) post(RequestOutputSelection);
    // Nothing selected, two or more devices, or two or more zones clears the properties panel.
    // Otherwise at most one device and one zone remain, and exactly one of each also clears the
    // panel. In that branch, a change from the stored selection requests output selection, after
    // showing the device first when it is a lone device.
    if ((devices.empty() && zones.empty()) || devices.size() >= 2 || zones.size() >= 2) {
        post(PropertiesCleared);
    } else {
        if (devices.size() + zones.size() == 2) post(PropertiesCleared);
        if (devices != controller->selectedDevices || zones != controller->selectedZones) {
            if (devices.size() == 1 && zones.empty()) selectDevice(devices[0]);
            post(RequestOutputSelection);
        }
    }
    // The stored selection is replaced only after the comparisons above, because they need the
    // previous values.
    controller->selectedDevices = devices;
    controller->selectedZones = zones;
    post(new GenericListEvent<long long>(ZoneSelectionChanged, controller->selectedZones));

    std::vector<int> indexes;
    int placed = 0;
    Device* single = nullptr;
    for (long long id : devices) {
        Device* device = deviceOf(id);
        // An id that no longer resolves to a device ends the method here. Zone properties, the
        // drag hint and the output indexes are then not posted, although the selection was already
        // stored.
        if (!device) return;
        indexes.push_back(device->getTrellNetIndex());
        if (device->isMapped()) ++placed;
        single = device;
    }
    // Zone properties are shown only when no selected device is placed and exactly one zone is
    // selected. A zone the service cannot find ends the method before the hint.
    if (placed == 0 && controller->selectedZones.size() == 1) {
        auto zoneService = services().getZoneService();
        Zone* zone = zoneService ? zoneService->getZone(controller->selectedZones[0]) : nullptr;
        if (!zone) return;
        postZone(ZoneProperties, *zone);
    }
    // The hint is on only for a single selected device that is not placed yet. One unplaced device
    // gives true; two unplaced devices give false.
    const bool hint = devices.size() == 1 && single && !single->isMapped();
    post(new GenericIdEvent<bool>(ShowDragHint, 0, hint));
    post(new GenericListEvent<int>(OutputSelectionDevices, indexes));
}

void MappingController::ActiveState::selectDevice(long long id) {
    if (Device* device = deviceOf(id)) postDevice(SelectedDeviceChanged, *device);
}

// Clears only the stored device ids; the selected zones stay as they are.
void MappingController::ActiveState::noDeviceSelected() { owner->selectedDevices.clear(); }

// ---------------------------------------------------------------- device set

void MappingController::ActiveState::updateMappedDevices(const DeviceUpdateEvent& event, Signal signal) {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    DeviceUpdateEvent::DeviceList update = event.getDevicesToUpdate();
    DeviceUpdateEvent::DeviceList add = event.getDevicesToAdd();
    DeviceUpdateEvent::DeviceList remove = event.getDevicesToDelete();
    // Additions and removals are applied before updates. Each device is cloned, so the model owns
    // its own copy and the event's lists stay untouched.
    for (const auto& device : add) model->addMappedDevice(device->clone());
    for (const auto& device : remove) model->removeMappedDevice(device->getUniqueId());
    for (const auto& device : update) {
        Device* replacement = device->clone();
        model->updateMappedDevice(replacement);
        // The model leaves an id it does not hold to the caller.
        if (model->getMappedDevice(replacement->getUniqueId()) != replacement) delete replacement;
    }
    // The same lists are posted again under the given signal, together with the network color and
    // server status taken from the incoming event.
    post(new DeviceUpdateEvent(signal, update, add, remove, event.getNetworkColor(), event.getTrellNetServerStatus()));
}

void MappingController::ActiveState::refreshDevices() {
    std::shared_ptr<TrellNetServiceWrapper> trellNet = services().getTrellNetService();
    if (!trellNet) return;
    TrellNetServiceWrapper::DeviceList update, add, remove;
    TrellNetServiceWrapper::TrellForceNodeList nodes;
    // The service fills the three device lists and the node list and returns the network color and
    // server status. The lists come back to this controller as ApplyDeviceUpdate and are applied
    // by updateMappedDevices.
    const std::pair<NetworkColor, int> state = trellNet->getTrellNetDevices(update, add, remove, nodes);
    post(new DeviceUpdateEvent(ApplyDeviceUpdate, update, add, remove, state.first, state.second));
    post(new TrellForceNodesUpdateEvent(TrellForceNodesUpdate, nodes));
}

// ---------------------------------------------------------------- Art-Net

void MappingController::ActiveState::createArtNetDevice(int protocol, int manufacturer, int device) {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    const std::vector<std::string>& manufacturers = model->getManufacturers();
    // Both indexes are bounds-checked and must name a non-empty entry. For example, manufacturer 2
    // among three manufacturers passes only if its name is not empty.
    if (manufacturer < 0 || manufacturer >= (int)manufacturers.size() || manufacturers[manufacturer].empty()) return;
    auto found = model->getDevicesByManufacturer().find(manufacturer);
    if (found == model->getDevicesByManufacturer().end()) return;
    const std::vector<std::string>& names = found->second;
    if (device < 0 || device >= (int)names.size() || names[device].empty()) return;
    // The device types count one above the panel's protocol list.
    const std::string typeName = StringTools::DeviceTypeToString(protocol == INT_MAX ? -1 : protocol + 1);
    if (typeName.empty()) return;

    ArtNetInfo info;
    info.sizeX = info.sizeY = info.centerX = info.centerY = 1;
    // Each device takes the current counter, and the counter then advances by 10. The second
    // device created gets FirstArtNetOutputId plus 10.
    info.outputId = owner->nextArtNetOutputId;
    info.deviceWidth = info.deviceHeight = 1;
    info.ip = "ip adress";
    info.manufacturerName = manufacturers[manufacturer];
    info.deviceName = names[device];
    info.kind = "fixture";
    info.protocolName = typeName;
    info.subnet = info.universe = 0;
    info.channel = 1;
    owner->nextArtNetOutputId += 10;

    // The UI event is built from the new device before the device is stored. A clone goes into the
    // Art-Net list, the device itself goes to the model's mapped set, and then the project is
    // saved.
    auto* created = new Device(info);
    created->setUniqueId(T_StaticSingleton<IDGenerator>::Instance().getNextId());
    postDevice(ArtNetDeviceCreated, *created);
    model->getArtNetDevices().emplace_back(created->clone());
    model->addMappedDevice(created);
    saveProject();
}

void MappingController::ActiveState::removeArtNetDevices(const std::vector<long long>& ids) {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    Application::DeviceList& artNet = model->getArtNetDevices();
    for (long long id : ids) {
        model->removeMappedDevice(id);
        // Out of the Art-Net list too, or the next load would bring it back.
        artNet.erase(std::remove_if(artNet.begin(), artNet.end(),
                                    [id](const std::unique_ptr<Device>& d) { return d && d->getUniqueId() == id; }),
                     artNet.end());
    }
    // The project is saved once after all ids are processed, including ids that matched nothing.
    saveProject();
}

// ---------------------------------------------------------------- nodes and segments

void MappingController::ActiveState::selectTrellForceNode(unsigned id) {
    std::shared_ptr<TrellNetServiceWrapper> trellNet = services().getTrellNetService();
    TrellForceNode node;
    // Nothing is posted when the service is missing or does not know the node. Otherwise the
    // device and zone selection is cleared through SetMappingSelection first, and then the node's
    // properties are sent.
    if (!trellNet || !trellNet->getTrellForceNode(id, node)) return;
    postSelection({});
    post(new GenericEvent<TrellForceNode>(TrellForceNodeProperties, node));
}

void MappingController::ActiveState::splitDevice(long long id, int position) {
    Device* device = deviceOf(id);
    if (!device) return;
    // A copy of the device is posted with the split position. The selection then moves to the
    // segment after id, or is cleared when there is none or the model is missing.
    post(new OwnedPairEvent<Device, int>(MappedDeviceSplit, copyOf(*device), position));
    std::shared_ptr<Application> model = application();
    Device* next = model ? model->getNextSegment(id) : nullptr;
    postSelection(next ? std::vector<long long>{next->getUniqueId()} : std::vector<long long>());
}

void MappingController::ActiveState::unsplitDevice(long long id, bool wholeDevice) {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    long long selected;
    // For a whole device, the notice names the first segment of id and that segment becomes the
    // selection. Otherwise the notice names id itself, and the selection moves to the previous
    // segment, or stays on id when id is the first segment.
    if (wholeDevice) {
        Device* first = model->getFirstSegment(id);
        Device* device = first ? model->getMappedDevice(first->getUniqueId()) : nullptr;
        if (!device) return;
        selected = device->getUniqueId();
        postDevice(MappedDeviceUnsplit, *device);
    } else {
        Device* device = model->getMappedDevice(id);
        if (!device) return;
        Device* previous = model->getPreviousSegment(id);
        selected = previous ? previous->getUniqueId() : device->getUniqueId();
        postDevice(MappedDeviceUnsplit, *device);
    }
    postSelection({selected});
}

// Clears the selection, drops the devices held by the Trell-Net service, then posts
// TrellNetDevicesChanged. This controller handles that with refreshDevices, so the model follows
// the service's emptied lists.
void MappingController::ActiveState::forgetAllDevices() {
    postSelection({});
    if (auto trellNet = services().getTrellNetService()) trellNet->clearDevices();
    post(TrellNetDevicesChanged);
}
