/*
 * The mapping controller's active state uses these handlers to apply edits to devices, zones, the
 * canvas and the grid. handleEdit sends each edit signal to the zone, canvas or device handler.
 * Each handler casts the event to its payload type and drops it when the cast fails. Devices are
 * looked up by id and changed in place, then the change is posted; zones go through the zone
 * service; canvas and grid settings live on the application model. Zone additions, renames and
 * removals are first checked against the sequences, because their visuals are written with zone
 * names. Many edits end by posting a project save, and edits to a single selected item call
 * selectDevice again so the properties panel follows.
 */
#include "controllers/MappingController.h"

#include <cmath>
#include <list>

#include "controllers/ControllerEvents.h"
#include "controllers/CropCanvasToDevicesEvent.h"
#include "controllers/MappingPosts.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/FlipDeviceEventStruct.h"
#include "model/MathTools.h"
#include "model/Message.h"
#include "model/MoveMappingItemData.h"
#include "model/RectD.h"
#include "model/ResizeMappingItemData.h"
#include "model/RotateDeviceEventStruct.h"
#include "services/DeviceUpdateEvent.h"
#include "services/SequenceRoom.h"
#include "services/TrellNetServiceWrapper.h"
#include "services/ZoneService.h"

using ControllerEvents::as;
using ControllerEvents::clampToInt;
using namespace MappingPosts;

namespace {

// Returns the one shared Trace instance; in this file it only reports user errors that refuse an
// edit.
Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// The project file's reader takes so many zones; one more is not made.
bool roomForZone(const std::shared_ptr<Application>& model) {
    // With no model the check passes. Otherwise a zone is refused once the count has reached
    // Application::MaxZones, and the refusal is reported.
    if (!model || model->getZones().size() < Application::MaxZones) return true;
    trace().UserError("No zone is added: a project holds at most %zu zones", Application::MaxZones);
    return false;
}

// Canvas limits. resizeCanvas checks both the height and the rounded width against them, and both
// bounds are inclusive.
const int kMinimumCanvas = 16;
const int kMaximumCanvas = 1024;

// Gives null when there is no zone service or no zone with that id; every caller then skips the
// edit.
Zone* zoneOf(long long id) {
    std::shared_ptr<ZoneService> zones = services().getZoneService();
    return zones ? zones->getZone(id) : nullptr;
}

// Only posts SaveProject; the project is written when that event is handled, not here.
void saveProject() { post(SaveProject); }

// These are raw pointers borrowed from the model's sequences. They are only used for the
// SequenceRoom checks made within the same call.
std::vector<Sequence*> sequencesOf(Application& model) {
    std::vector<Sequence*> sequences;
    for (const auto& sequence : model.getSequences()) sequences.push_back(sequence.get());
    return sequences;
}

// Takes a device off the canvas, as the Trell-Net service does for its own
// devices; used without that service.
void setRemoved(Device& device) {
    // Clears the mapped flag and resets the size, centre, both flips and the rotation to zero.
    device.setMapped(false);
    device.setSize(SizeF(0, 0));
    device.setCenter(CoordinateF(0, 0));
    device.setFlipHorizontal(0);
    device.setFlipVertical(0);
    device.setRotation(0);
}

}  // namespace

// Signals that are not listed fall through to handleDeviceEdit, which ignores any signal it does
// not know.
void MappingController::ActiveState::handleEdit(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case AddZone:
    case RemoveZone:
    case ToggleZoneVisibility:
    case EditZoneName:
    case RenameZone:
    case NewZoneRect:
    case ZonePositionXEdited:
    case ZonePositionYEdited:
    case MoveZones:
    case ResizeZones:
        handleZoneEdit(event);
        break;
    case ResizeCanvas:
    case CanvasResized:
    case CropCanvasToRect:
    case ToggleSnapToGrid:
    case ToggleShowGrid:
        handleCanvasEdit(event);
        break;
    default:
        handleDeviceEdit(event);
        break;
    }
}

// ---------------------------------------------------------------- devices

void MappingController::ActiveState::handleDeviceEdit(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case AddDeviceAt:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event)) {
            // A drop on an unknown or already mapped device does nothing. Otherwise the device is
            // left untouched here: a CreateAddDeviceCommand carrying the drop point is posted, and
            // the drag hint is hidden.
            Device* device = deviceOf(e->getId());
            if (!device || device->isMapped()) break;
            post(new GenericIdEvent<CoordinateF>(CreateAddDeviceCommand, e->getId(), e->getData()));
            post(new GenericIdEvent<bool>(ShowDragHint, 0, false));
        }
        break;
    case MapDevice:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event)) mapDevice(e->getId(), e->getData().x, e->getData().y);
        break;
    case RestoreDevice:
        if (auto e = as<GenericPEvent<Device>>(event))
            if (e->getData()) restoreDevice(*e->getData());
        break;
    case UnmapDevice:
        if (auto e = as<IdEvent>(event)) unmapDevice(e->getId());
        break;
    case MoveDevices:
        moveDevices(event);
        break;
    case ResizeDevices:
        resizeDevices(event);
        break;
    case DeviceGeometryEdited:
        editDeviceGeometry(event);
        break;
    case RotateDevices:
        rotateDevices(event);
        break;
    case FlipDevices:
        flipDevices(event);
        break;
    case DevicePositionXEdited:
    case DevicePositionYEdited:
        if (auto e = as<GenericIdEvent<double>>(event))
            editDevicePosition(e->getId(), e->getData(), event->getSignal() == DevicePositionXEdited);
        break;
    case RenameDevice:
        if (auto e = as<GenericIdEvent<std::string>>(event)) renameDevice(e->getId(), e->getData());
        break;
    case SetDeviceDivisor:
        if (auto e = as<GenericIdEvent<int>>(event)) {
            Device* device = deviceOf(e->getId());
            if (!device) break;
            // A divisor of 0 is stored as 1; every other value, negative ones included, is stored
            // as given.
            device->setDivisor(e->getData() == 0 ? 1 : e->getData());
            postDevice(DeviceDivisorChanged, *device);
            // The properties panel shows the divisor of the one selected device:
            // an undone or redone divisor must show there too.
            if (owner->selectedDevices.size() == 1 && owner->selectedDevices[0] == e->getId() &&
                owner->selectedZones.empty())
                selectDevice(e->getId());
        }
        break;
    case SetDeviceSubnet:
    case SetDeviceUniverse:
    case SetDeviceChannel:
        if (auto e = as<GenericIdEvent<double>>(event)) {
            Device* device = deviceOf(e->getId());
            if (!device) break;
            // One branch serves three signals. The double is converted once with clampToInt, and
            // the setter is then chosen by the signal.
            const int value = clampToInt(e->getData());
            if (event->getSignal() == SetDeviceSubnet)
                device->setSubnet(value);
            else if (event->getSignal() == SetDeviceUniverse)
                device->setUniverse(value);
            else
                device->setChannel(value);
            postDevice(SelectedDeviceChanged, *device);
            saveProject();
        }
        break;
    default:
        break;
    }
}

void MappingController::ActiveState::mapDevice(long long id, double x, double y) {
    Device* device = deviceOf(id);
    if (!device || device->isMapped()) return;
    // x and y are the top-left corner of the drop. An 8×4 device dropped at (10, 20) gets size 8×4
    // and centre (14, 22).
    const int width = device->getDeviceWidth(), height = device->getDeviceHeight();
    device->setSize(SizeF(width, height));
    device->setMapped(true);
    // The halves are taken in single precision.
    device->setCenter(CoordinateF(x + width * 0.5f, y + height * 0.5f));
    postDevice(DeviceMapped, *device);
    // SelectDeviceItem updates the view's selection, and selectDevice updates the controller's own
    // selection.
    post(new IdEvent(SelectDeviceItem, device->getUniqueId()));
    selectDevice(id);
}

// Restores the saved size, centre, rotation and flips of a device that is currently unmapped.
// Unlike mapDevice, it does not call selectDevice.
void MappingController::ActiveState::restoreDevice(const Device& saved) {
    Device* device = deviceOf(saved.getUniqueId());
    if (!device || device->isMapped()) return;
    device->setMapped(true);
    device->setSize(saved.getSize());
    device->setCenter(saved.getCenter());
    device->setRotation(saved.getRotation());
    device->setFlipHorizontal(saved.getFlipHorizontal());
    device->setFlipVertical(saved.getFlipVertical());
    postDevice(DeviceMapped, *device);
    post(new IdEvent(SelectDeviceItem, device->getUniqueId()));
}

void MappingController::ActiveState::unmapDevice(long long id) {
    Device* device = deviceOf(id);
    if (!device) return;
    // When the Trell-Net service exists, it does the removal; otherwise setRemoved resets the
    // device here.
    if (auto trellNet = services().getTrellNetService())
        trellNet->setRemovedDevice(device);
    else
        setRemoved(*device);
    postDevice(DeviceUnmapped, *device);
}

// Each item's x and y become the device's new centre. An unknown id ends the whole call at that
// item: earlier items stay moved, and later items and the selection update are skipped.
void MappingController::ActiveState::moveDevices(const std::shared_ptr<Event>& event) {
    auto e = as<GenericListEvent<MoveMappingItemData>>(event);
    if (!e) return;
    const std::vector<MoveMappingItemData>& items = e->getList();
    for (const MoveMappingItemData& item : items) {
        Device* device = deviceOf(item.id);
        if (!device) return;
        device->setCenter(CoordinateF(item.x, item.y));
        // The item's changed flag picks DeviceChanged over DeviceMoved. The showProperties flag
        // travels with the device copy.
        post(new OwnedPairEvent<Device, bool>(item.changed ? DeviceChanged : DeviceMoved, copyOf(*device),
                                              item.showProperties));
    }
    if (items.size() == 1 && items[0].showProperties) selectDevice(items[0].id);
}

void MappingController::ActiveState::resizeDevices(const std::shared_ptr<Event>& event) {
    auto e = as<GenericListEvent<ResizeMappingItemData>>(event);
    if (!e) return;
    for (const ResizeMappingItemData& item : e->getList()) {
        Device* device = deviceOf(item.id);
        if (!device) return;
        // An item whose width or height is zero, negative or NaN is skipped, because NaN fails the
        // > 0 test. The loop then goes on to the next item.
        if (!(item.width > 0 && item.height > 0)) continue;
        const SizeF size(item.width, item.height);
        device->setSize(size);
        post(new GenericIdPairEvent<SizeF, bool>(DeviceResized, device->getUniqueId(), size, item.flag));
    }
}

void MappingController::ActiveState::editDeviceGeometry(const std::shared_ptr<Event>& event) {
    auto e = as<GenericIdPairEvent<SizeF, CoordinateF>>(event);
    Device* device = e ? deviceOf(e->getId()) : nullptr;
    if (!device) return;
    const SizeF& size = e->getFirst();
    const CoordinateF& centre = e->getSecond();
    // A size of exactly 0×0 leaves the size as it is, and a centre of exactly (0, 0) leaves the
    // centre as it is. The other part is still applied.
    if (!(size.width == 0 && size.height == 0)) device->setSize(size);
    if (!(centre.x == 0 && centre.y == 0)) device->setCenter(centre);
    postDevice(DeviceGeometryChanged, *device);
    // The properties panel is refreshed when one device and no zone are selected.
    if (owner->selectedDevices.size() == 1 && owner->selectedZones.empty()) selectDevice(device->getUniqueId());
}

void MappingController::ActiveState::rotateDevices(const std::shared_ptr<Event>& event) {
    auto e = as<GenericEvent<std::vector<RotateDeviceEventStruct>>>(event);
    if (!e) return;
    OwnedListPEvent<Device>::List rotated;
    for (const RotateDeviceEventStruct& item : e->getData()) {
        Device* device = deviceOf(item.deviceId);
        if (!device) return;
        // Rotation is stored as an int, so a fractional angle from the event is converted by
        // clampToInt.
        device->setRotation(clampToInt(item.rotation));
        rotated.push_back(copyOf(*device));
    }
    const size_t count = rotated.size();
    // The single id is read before rotated is moved into the event, because the vector cannot be
    // read after std::move.
    const long long single = count == 1 ? rotated[0]->getUniqueId() : 0;
    post(new OwnedListPEvent<Device>(DevicesRotated, std::move(rotated)));
    if (count == 1) selectDevice(single);
}

void MappingController::ActiveState::flipDevices(const std::shared_ptr<Event>& event) {
    auto e = as<GenericEvent<std::vector<FlipDeviceEventStruct>>>(event);
    // An empty list posts nothing and changes no selection.
    if (!e || e->getData().empty()) return;
    const std::vector<FlipDeviceEventStruct>& items = e->getData();
    for (const FlipDeviceEventStruct& item : items) {
        Device* device = deviceOf(item.deviceId);
        if (!device) return;
        device->setFlipVertical(item.flipVertical);
        device->setFlipHorizontal(item.flipHorizontal);
        postDevice(DevicesFlipped, *device);
    }
    if (items.size() == 1) selectDevice(items[0].deviceId);
}

void MappingController::ActiveState::editDevicePosition(long long id, double value, bool horizontal) {
    Device* device = deviceOf(id);
    if (!device) return;
    const CoordinateF corner = device->getTopLeftCoordinate();
    // value is the wanted top-left edge, and the centre moves by the same shift. With left 10,
    // centre x 14 and value 25, the shift is 15 and the target centre x is 29.
    const double shift = value - (horizontal ? corner.x : corner.y);
    // A zero shift, or one that is infinite or NaN, posts nothing.
    if (shift == 0 || !std::isfinite(shift)) return;
    const CoordinateF& centre = device->getCenter();
    const CoordinateF target = horizontal ? CoordinateF(centre.x + shift, centre.y) : CoordinateF(centre.x, centre.y + shift);
    // The centre is not set here: MoveDeviceTo is posted with the target centre.
    post(new GenericIdEvent<CoordinateF>(MoveDeviceTo, id, target));
}

void MappingController::ActiveState::renameDevice(long long id, const std::string& name) {
    std::shared_ptr<Application> model = application();
    Device* device = deviceOf(id);
    if (!model || !device) return;
    Application::CustomNameMap& names = model->getCustomNames();
    // Clearing a name, or naming a device by its own name, stores nothing.
    const bool adds = !name.empty() && name != device->getDeviceName() && !names.count(id);
    // The byte limit applies to every rename. The count limit applies only when a new entry would
    // be added to the map.
    if (name.size() > Application::MaxCustomNameBytes || (adds && names.size() >= Application::MaxCustomDeviceNames)) {
        trace().UserError("Device '%s' is not renamed: a custom name has at most %zu bytes, a project at most %zu",
                          device->getDeviceName().c_str(), Application::MaxCustomNameBytes,
                          Application::MaxCustomDeviceNames);
        return;
    }
    // The old entry is always dropped first. A name equal to the device's own name therefore
    // leaves no entry, and an empty name resets the custom name to the device name.
    names.erase(device->getUniqueId());
    if (name.empty()) {
        device->setDeviceCustomName(device->getDeviceName());
    } else {
        device->setDeviceCustomName(name);
        if (name != device->getDeviceName()) names[id] = name;
    }
    postDevice(SelectedDeviceChanged, *device);
    DeviceUpdateEvent::DeviceList update;
    update.push_back(copyOf(*device));
    // The renamed device is also sent as a one-device DeviceUpdateEvent on ApplyDeviceUpdate.
    post(new DeviceUpdateEvent(ApplyDeviceUpdate, update, {}, {}, NetworkColorGreen, 1));
    saveProject();
}

// ---------------------------------------------------------------- zones

void MappingController::ActiveState::handleZoneEdit(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case AddZone:
        if (auto e = as<GenericPEvent<Zone>>(event)) addZone(e->getData());
        break;
    case RemoveZone:
        if (auto e = as<IdEvent>(event)) removeZone(e->getId());
        break;
    case ToggleZoneVisibility:
        if (auto e = as<IdEvent>(event)) {
            Zone* zone = zoneOf(e->getId());
            if (!zone) break;
            // Flips the current visibility, so a second toggle on the same zone restores it.
            zone->setVisible(!zone->isVisible());
            postZone(ZoneVisibilityChanged, *zone);
            saveProject();
        }
        break;
    case EditZoneName:
        // Only records the id. A following RenameZone renames this zone, so EditZoneName must come
        // first.
        if (auto e = as<IdEvent>(event)) owner->editedZoneId = e->getId();
        break;
    case RenameZone:
        if (auto e = as<GenericEvent<std::string>>(event)) renameZone(e->getData());
        break;
    case NewZoneRect:
        proposeZone(event);
        break;
    case ZonePositionXEdited:
    case ZonePositionYEdited:
        if (auto e = as<GenericIdEvent<double>>(event))
            editZonePosition(e->getId(), e->getData(), event->getSignal() == ZonePositionXEdited);
        break;
    case MoveZones:
        moveZones(event);
        break;
    case ResizeZones:
        resizeZones(event);
        break;
    default:
        break;
    }
}

void MappingController::ActiveState::addZone(Zone* zone) {
    // addZone owns the passed zone. Each refusal below deletes it, and only zones->addZone takes
    // it over.
    if (!zone) return;
    std::shared_ptr<ZoneService> zones = services().getZoneService();
    if (!zones) {
        delete zone;  // handed over to be kept: no one keeps it
        return;
    }
    if (!roomForZone(application())) {
        delete zone;
        return;
    }
    const long long id = zone->getId();
    // A zone brought back: the visuals left with its id are written with its
    // name again instead of the default zone's.
    std::shared_ptr<Application> model = application();
    // The sequence check applies only when no zone holds this id yet, that is, a zone that is
    // coming back.
    if (model && !zones->getZone(id) && !SequenceRoom::admitsZoneName(sequencesOf(*model), id, zone->getName())) {
        delete zone;
        return;
    }
    zones->addZone(zone);
    // A zone whose id was taken is not kept: the one under the id is announced.
    if (Zone* kept = zones->getZone(id)) postZone(ZoneAdded, *kept);
    saveProject();
}

void MappingController::ActiveState::removeZone(long long id) {
    std::shared_ptr<ZoneService> zones = services().getZoneService();
    std::shared_ptr<Application> model = application();
    Zone* zone = zones ? zones->getZone(id) : nullptr;
    // The default zone is the whole canvas: it stays.
    if (!zone || !model || zone == zones->getDefaultZone()) return;
    // Its visuals are written with the default zone's name from then on.
    if (!SequenceRoom::admitsZoneName(sequencesOf(*model), id, zones->getDefaultZone()->getName())) return;
    zones->removeZone(id);
    saveProject();
    post(new IdEvent(ZoneRemoved, id));
    // Runs after the removal, so sequences that used this id are marked updated once the zone is
    // gone.
    model->setSequencesUsingZoneUpdated(id);
}

void MappingController::ActiveState::renameZone(const std::string& name) {
    std::shared_ptr<ZoneService> zones = services().getZoneService();
    if (!zones) return;
    Zone* zone = zones->getZone(owner->editedZoneId);
    // A name already held by this zone or by the default zone is accepted. A name held by any
    // other zone refuses the rename silently, as does an empty name.
    Zone* named = zones->getZone(name);
    if (!zone || name.empty() || (named != zone && named != zones->getDefaultZone())) return;
    if (name.size() > Application::MaxZoneNameBytes) {
        trace().UserError("Zone '%s' is not renamed: a zone name has at most %zu bytes", zone->getName().c_str(),
                          Application::MaxZoneNameBytes);
        return;
    }
    // Every visual of the zone is written with its name.
    std::shared_ptr<Application> model = application();
    if (model && !SequenceRoom::admitsZoneName(sequencesOf(*model), zone->getId(), name)) {
        // On refusal, the unchanged zone is posted again so the name shown goes back to the stored
        // one.
        postZone(ZoneNameChanged, *zone);
        return;
    }
    zone->setName(name);
    postZone(ZoneNameChanged, *zone);
    // SaveSequence is posted besides the project save, because the sequences' visuals carry the
    // zone name.
    post(SaveSequence);
    saveProject();
}

void MappingController::ActiveState::proposeZone(const std::shared_ptr<Event>& event) {
    auto e = as<GenericEvent<RectD>>(event);
    std::shared_ptr<ZoneService> zones = services().getZoneService();
    if (!e || !zones || !roomForZone(application())) return;
    // The name is picked by StringTools::getNextName against all current zone names. The zone
    // itself is not made here; only CreateZoneCommand is posted.
    const std::string name = StringTools::getNextName(zones->getZoneNames(), "Zone");
    post(new GenericPairEvent<std::string, RectD>(CreateZoneCommand, name, e->getData()));
}

void MappingController::ActiveState::editZonePosition(long long id, double value, bool horizontal) {
    Zone* zone = zoneOf(id);
    if (!zone) return;
    // The edited value is rounded and converted to int. When it equals the current left or top
    // edge, nothing is posted.
    const int edge = clampToInt(MathTools::round(value));
    if (edge == (horizontal ? zone->getLeft() : zone->getTop())) return;
    // The other edge keeps its current value; the zone moves through a posted MoveZoneTo rather
    // than in place.
    const CoordinateF target = horizontal ? CoordinateF(edge, zone->getTop()) : CoordinateF(zone->getLeft(), edge);
    post(new GenericIdEvent<CoordinateF>(MoveZoneTo, id, target));
}

void MappingController::ActiveState::moveZones(const std::shared_ptr<Event>& event) {
    auto e = as<GenericListEvent<MoveMappingItemData>>(event);
    if (!e) return;
    const std::vector<MoveMappingItemData>& items = e->getList();
    for (const MoveMappingItemData& item : items) {
        Zone* zone = zoneOf(item.id);
        if (!zone) return;
        // Width and height are read before setLeft and setTop so the far edges follow. A zone with
        // left 10 and right 30 moved to x 50 gets right 70.
        const int width = zone->getWidth(), height = zone->getHeight();
        zone->setLeft(clampToInt(item.x));
        zone->setTop(clampToInt(item.y));
        zone->setRight(zone->getLeft() + width);
        zone->setBottom(zone->getTop() + height);
        post(new GenericIdEvent<CoordinateF>(ZoneMoved, item.id, CoordinateF(item.x, item.y)));
    }
    saveProject();
    // The properties are refreshed only for a single moved zone, when exactly one zone and no
    // device are selected.
    if (items.size() != 1 || owner->selectedZones.size() != 1 || !owner->selectedDevices.empty()) return;
    Zone* zone = zoneOf(items[0].id);
    std::shared_ptr<Application> model = application();
    if (!zone || !model) return;
    model->setSequencesUsingZoneUpdated(zone->getId());
    postZone(ZoneProperties, *zone);
}

void MappingController::ActiveState::resizeZones(const std::shared_ptr<Event>& event) {
    auto e = as<GenericListEvent<ResizeMappingItemData>>(event);
    if (!e) return;
    for (const ResizeMappingItemData& item : e->getList()) {
        Zone* zone = zoneOf(item.id);
        if (!zone) return;
        if (!(item.width > 0 && item.height > 0)) continue;
        // Left and top stay fixed, so a resize keeps the top-left corner and moves the right and
        // bottom edges.
        zone->setRight(clampToInt(zone->getLeft() + item.width));
        zone->setBottom(clampToInt(zone->getTop() + item.height));
        post(new GenericIdEvent<SizeF>(ZoneResized, item.id, SizeF(item.width, item.height)));
    }
    saveProject();
}

// ---------------------------------------------------------------- canvas and grid

void MappingController::ActiveState::handleCanvasEdit(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case ResizeCanvas:
        if (auto e = as<GenericIdEvent<SizeF>>(event)) resizeCanvas(e->getData().width, e->getData().height);
        break;
    case CanvasResized:
        if (auto e = as<GenericIdEvent<SizeF>>(event)) canvasResized(e->getData().width, e->getData().height);
        break;
    case CropCanvasToRect:
        cropCanvas(event);
        break;
    case ToggleSnapToGrid:
        toggleGrid(true);
        break;
    case ToggleShowGrid:
        toggleGrid(false);
        break;
    default:
        break;
    }
}

void MappingController::ActiveState::resizeCanvas(double width, double height) {
    // A size that is not a number is below every limit.
    if (!std::isfinite(width) || !std::isfinite(height) || height < kMinimumCanvas) {
        // The height is checked here; the width is checked only after rounding below.
        post(new GenericEvent<Message>(ShowMessage, MESSAGE_MINIMUM_CANVAS_SIZE));
        return;
    }
    // The width rounded up to a multiple of 4, counted in whole pixels.
    const long long whole = (long long)std::max(std::min(width - 1, 1e9), -1e9);
    // For example, 100 → 99 → 96 + 4 = 100; 101 → 100 → 104; 16 → 15 → 16. A width that is already
    // a multiple of 4 is kept.
    const long long rounded = whole / 4 * 4 + 4;
    if (rounded < kMinimumCanvas) {
        post(new GenericEvent<Message>(ShowMessage, MESSAGE_MINIMUM_CANVAS_SIZE));
        return;
    }
    if (height > kMaximumCanvas || rounded > kMaximumCanvas) {
        post(new GenericEvent<Message>(ShowMessage, MESSAGE_MAXIMUM_CANVAS_SIZE));
        return;
    }
    // Nothing is resized here. CanvasResized is posted with the rounded width and the unchanged
    // height, and canvasResized handles it.
    post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF((double)rounded, height)));
}

void MappingController::ActiveState::canvasResized(double width, double height) {
    post(new GenericIdEvent<SizeF>(MappingViewCanvasResized, 0, SizeF(width, height)));
    std::shared_ptr<Application> model = application();
    if (!model) return;
    // The default zone's right and bottom edges are set to the canvas width and height.
    model->getDefaultZone()->setRight(clampToInt(width));
    model->getDefaultZone()->setBottom(clampToInt(height));
}

void MappingController::ActiveState::cropCanvas(const std::shared_ptr<Event>& event) {
    auto e = as<GenericEvent<RectD>>(event);
    std::shared_ptr<Application> model = application();
    if (!e || !model) return;
    // Holds copies of every mapped device, so the event does not point into the model.
    std::list<Device> placed;
    for (long long id : model->getDeviceIds()) {
        Device* device = model->getMappedDevice(id);
        if (device && device->isMapped()) placed.push_back(*device);
    }
    const RectD& rect = e->getData();
    // The rectangle is passed on as its top-left corner plus a size: width is right − left and
    // height is bottom − top.
    post(new CropCanvasToDevicesEvent(CropCanvasToDevices, CoordinateF(rect.left, rect.top), placed,
                                      SizeF(rect.right - rect.left, rect.bottom - rect.top)));
}

void MappingController::ActiveState::toggleGrid(bool snap) {
    std::shared_ptr<Application> model = application();
    if (!model) return;
    int value;
    if (snap) {
        // The setting is flipped and then read back, so the posted 1 or 0 is the stored value.
        model->setSnapToGrid(!model->getSnapToGrid());
        value = model->getSnapToGrid() ? 1 : 0;
    } else {
        model->setShowGrid(!model->getShowGrid());
        value = model->getShowGrid() ? 1 : 0;
    }
    post(new GenericEvent<int>(snap ? SnapToGridChanged : ShowGridChanged, value));
    post(RefreshToolbar);
    // Grid settings post SaveApplication instead of the SaveProject used by the other edits.
    post(SaveApplication);
}
