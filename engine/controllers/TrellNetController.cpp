/*
 * Routes each subscribed signal from the single ActiveState to a handler for the Trell-Net
 * service. Every handler except saveMappingFile looks the service up again and copes with it being
 * null. Placement edits push device records to the plug-in and save the mapping file, while node
 * edits go through editNode and splits are checked by counting the output's windows. The handlers
 * and the destructor start and stop the poller and flasher pointers. selectionMode, set by one
 * event, decides how selectOutputs shows the next selection.
 */
#include "controllers/TrellNetController.h"

#include <cstring>

#include "controllers/ControllerEvents.h"
#include "core/EventBus.h"
#include "core/OwnedEvents.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/DeviceLockScope.h"
#include "model/TrellForceNode.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "services/DeviceUpdateEvent.h"
#include "services/PersistanceService.h"
#include "services/TrellNetServiceWrapper.h"

using ControllerEvents::as;

namespace {

// The list handed to the bus; getSubscribedSignals derives the count from the array size, so a
// signal is added or removed here alone.
Signal subscribedSignals[] = {MappingModeLeft,      DeviceMapped,       DeviceUnmapped,         DeviceMoved,
                              DeviceChanged,        DevicesRotated,     SetOutputSelectionMode, OutputSelectionDevices,
                              ApplicationClosing,   ProjectClosing,     ProjectLoaded,          DeviceDivisorChanged,
                              DeviceGeometryChanged, DevicesFlipped,    SetTrellForceGroupProtocol,
                              SetTrellForceOutputLength, DeviceResized, MappedDeviceSplit,      MappedDeviceUnsplit};

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
// Looked up on every call, so a handler sees whatever service the manager holds at that moment,
// possibly none.
std::shared_ptr<TrellNetServiceWrapper> trellNet() { return services().getTrellNetService(); }
void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

// The device an edit event carries, whichever of the two forms it has.
Device* deviceOf(const std::shared_ptr<Event>& event) {
    if (auto e = as<GenericPEvent<Device>>(event)) return e->getData();
    if (auto e = as<GenericPairEvent<Device*, bool>>(event)) return e->getFirst();
    return nullptr;
}

// Accepts an unsigned or an int triplet. An int triplet with any negative value, such as (3, -1,
// 8), or any other event returns false and leaves a, b and c unchanged.
bool tripletOf(const std::shared_ptr<Event>& event, unsigned& a, unsigned& b, unsigned& c) {
    if (auto e = as<GenericTripletEvent<unsigned, unsigned, unsigned>>(event)) {
        a = e->getFirst(), b = e->getSecond(), c = e->getThird();
        return true;
    }
    if (auto e = as<GenericTripletEvent<int, int, int>>(event)) {
        if (e->getFirst() < 0 || e->getSecond() < 0 || e->getThird() < 0) return false;
        a = (unsigned)e->getFirst(), b = (unsigned)e->getSecond(), c = (unsigned)e->getThird();
        return true;
    }
    return false;
}

// The windows of one output in the flat output list from index on: a split
// adds one, which is how a split the plug-in refused is told from one it made.
int segmentsFrom(TrellNetServiceWrapper& service, int index, long long outputId) {
    // An output has far fewer windows than this; the bound only ends the walk
    // should a broken plug-in answer every index.
    const int kMostWindows = 4096;
    int count = 0;
    // Counts consecutive records from index on that read back and carry outputId. For example,
    // records 7, 8 and 9 on output 42, followed by 10 on another output, give 3 from index 7.
    for (int i = index; i >= 0 && count < kMostWindows; ++i) {
        TrellNetInfo info;
        memset(&info, 0, sizeof info);
        if (service.readTrellNetInfo(i, &info) != 0 || info.outputId != outputId) break;
        ++count;
    }
    return count;
}

}  // namespace

// The service is taken once here and kept for saveMappingFile; the one ActiveState is also the
// initial state, so addState makes it current at once.
TrellNetController::TrellNetController(unsigned long pollingPeriodMs)
    : AbstractStateMachine(ACTIVE_STATE),
      selectionMode(SELECTION_MODE_NONE),
      service(trellNet()),
      pollingPeriodMs(pollingPeriodMs) {
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    if (service) service->start();
}

// Runs before the base destructor sends ExitState, so both threads are gone by then; ActiveState
// lets ExitState fall to its default case.
TrellNetController::~TrellNetController() { stopThreads(); }

Signal* TrellNetController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof subscribedSignals / sizeof subscribedSignals[0];
    return subscribedSignals;
}

bool TrellNetController::isPolling() {
    // Shares the lock receiveEvent holds while handlers run, so the pointer is not read while an
    // event handler replaces it.
    ScopedLock scoped(&lock);
    return provider != nullptr;
}

bool TrellNetController::isFlashing() {
    ScopedLock scoped(&lock);
    return flasher != nullptr;
}

void TrellNetController::startProvider() {
    // Any earlier poller is stopped and joined first, so at most one runs; a failed start clears
    // the pointer and isPolling then answers false.
    stopProvider();
    provider = std::make_shared<TrellNetDeviceProvider>(pollingPeriodMs);
    if (!provider->start()) {
        T_StaticSingleton<Trace>::Instance().UserError("The device polling thread could not be started");
        provider.reset();
    }
}

// The polling thread refreshes the devices under the model's device lock and
// the mapping controller's lock: neither may be held here while it is joined.
void TrellNetController::stopProvider() {
    if (!provider) return;
    // stop only asks. join then waits for the current round, whose pause ends at once on the
    // request, and the pointer is dropped only afterwards.
    provider->stop();
    provider->join();
    provider.reset();
}

bool TrellNetController::stopFlasher() {
    if (!flasher) return false;
    flasher->stop();
    flasher.reset();
    return true;
}

void TrellNetController::stopThreads() {
    stopProvider();
    stopFlasher();
}

// ---------------------------------------------------------------- events

StateResult TrellNetController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    // No case asks for a transition, so every event leaves the machine in this state.
    const StateResult stay(ActionNone);
    if (!event) return stay;
    TrellNetController* controller = owner;
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    unsigned a = 0, b = 0, c = 0;
    switch (event->getSignal()) {
    case ProjectClosing:
        // The poller is joined before clearDevices, so no refresh round overlaps the clearing.
        controller->stopProvider();
        // Selected outputs are unselected here only when a flasher was stopped.
        if (controller->stopFlasher() && service) service->unselectDevicesOutputs();
        if (service) service->clearDevices();
        break;
    case ProjectLoaded:
        // A repeated ProjectLoaded restarts polling instead of adding a second poller, since
        // startProvider stops the old one.
        controller->startProvider();
        break;
    case ApplicationClosing:
        // The threads end here, before the services they call are stopped.
        controller->stopProvider();
        if (controller->stopFlasher() && service) service->unselectDevicesOutputs();
        // Saved through this event's lookup; unlike saveMappingFile, a failure is not reported.
        if (service) service->saveTrellNetMapping();
        break;
    case MappingModeLeft:
        controller->stopFlasher();
        if (service) service->unselectDevicesOutputs();
        break;
    case SetOutputSelectionMode: {
        double mode = 0;
        // Takes the typed mode or any number numberOf reads, truncated to int: 2.0 gives FLASHING
        // and 1.7 gives SOLID.
        if (auto e = as<GenericEvent<TrellNetSelectionMode>>(event))
            mode = e->getData();
        else if (!ControllerEvents::numberOf(event, mode))
            break;
        controller->selectionMode = static_cast<TrellNetSelectionMode>(static_cast<int>(mode));
        // The mode is stored before this post, so an OutputSelectionDevices event that follows is
        // shown in the new mode.
        T_StaticSingleton<EventBus>::Instance().postSignal(RequestOutputSelection);
        break;
    }
    case OutputSelectionDevices:
        if (auto e = as<GenericListEvent<int>>(event)) selectOutputs(e->getList());
        break;
    case DevicesFlipped:
    case DeviceMapped:
    case DeviceUnmapped:
    case DeviceMoved:
    case DeviceChanged:
    case DeviceGeometryChanged:
    case DeviceDivisorChanged:
        if (Device* device = deviceOf(event)) deviceEdited(event->getSignal(), device);
        break;
    case DevicesRotated:
        if (auto e = as<GenericListPEvent<Device>>(event)) devicesRotated(e->getList());
        break;
    case SetTrellForceGroupProtocol:
        if (tripletOf(event, a, b, c)) setGroupProtocol(a, b, c);
        break;
    case SetTrellForceOutputLength:
        if (tripletOf(event, a, b, c)) setOutputLength(a, b, c);
        break;
    case MappedDeviceSplit:
        if (auto e = as<GenericPairEvent<Device*, int>>(event))
            if (e->getFirst()) splitDevice(e->getFirst(), e->getSecond());
        break;
    case MappedDeviceUnsplit:
        if (auto e = as<GenericPEvent<Device>>(event))
            if (e->getData()) unsplitDevice(e->getData());
        break;
    default:
        break;
    }
    return stay;
}

void TrellNetController::ActiveState::saveMappingFile() {
    const std::shared_ptr<TrellNetServiceWrapper>& kept = owner->service;
    // Only a negative result is reported; with no service kept, nothing is written or logged.
    if (kept && kept->saveTrellNetMapping() < 0)
        T_StaticSingleton<Trace>::Instance().UserError("ERROR: Could not save mapping to a file!\n");
}

void TrellNetController::ActiveState::deviceEdited(Signal signal, Device* device) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    // Every edit first pushes the device's record to the plug-in; a geometry change stops there,
    // with no file save or Art-Net notice.
    if (service) service->updateTrellNetInfo(device);
    switch (signal) {
    case DeviceGeometryChanged:
        return;
    case DeviceDivisorChanged:
        if (service) service->setNumOfOutputs(device->getTrellNetIndex(), device->getDivisor());
        break;
    default:
        break;
    }
    saveMappingFile();
    // Only flip, map and unmap of an Art-Net device post ArtNetDevicesChanged and persist the
    // project; moves and other changes just save the file.
    const bool placement = signal == DevicesFlipped || signal == DeviceMapped || signal == DeviceUnmapped;
    if (placement && device->getType() == DEVICE_TYPE_ARTNET) {
        post(new OwnedPEvent<Device>(ArtNetDevicesChanged, copyOf(*device)));
        if (auto persistence = services().getPersistanceService()) persistence->persistsCurrentProject();
    }
}

void TrellNetController::ActiveState::devicesRotated(const std::vector<Device*>& devices) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    if (!service) return;
    // Each record is rebuilt from its device and written at its own index, and null entries are
    // skipped. The file is saved once after the loop, even for an empty list.
    for (Device* device : devices) {
        if (!device) continue;
        TrellNetInfo record = service->createTrellNetInfo(device);
        service->updateTrellNetInfo(device->getTrellNetIndex(), &record);
    }
    saveMappingFile();
}

void TrellNetController::ActiveState::selectOutputs(const std::vector<int>& indexes) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    if (service) {
        // Clearing the old selection and stopping the flasher come first, so the new mode starts
        // from a blank display; in NONE mode nothing more is shown.
        service->unselectDevicesOutputs();
        service->setSelectionMode(owner->selectionMode);
    }
    owner->stopFlasher();
    if (!service) return;
    if (owner->selectionMode == SELECTION_MODE_SOLID) {
        // Solid mode selects each index at once; flashing hands the whole list to a new flasher
        // thread.
        for (int index : indexes) service->addSelectDeviceOutput(index);
    } else if (owner->selectionMode == SELECTION_MODE_FLASHING) {
        owner->flasher = std::make_shared<DeviceFlasher>(indexes);
        if (!owner->flasher->start()) {
            T_StaticSingleton<Trace>::Instance().UserError("The device flashing thread could not be started");
            owner->flasher.reset();
        }
    }
}

bool TrellNetController::ActiveState::editNode(unsigned nodeId, const std::function<bool(TrellForceNode&)>& edit) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    TrellForceNode node;
    // Any failing step (no service, no node, or an edit that declines) ends here, with nothing
    // written, saved or posted.
    if (!service || !service->getTrellForceNode(nodeId, node) || !edit(node)) return false;
    service->updateTrellForceNode(node);
    saveMappingFile();
    post(new TrellForceNodeUpdateEvent(TrellForceNodeUpdate, node));
    return true;
}

void TrellNetController::ActiveState::setGroupProtocol(unsigned nodeId, unsigned group, unsigned format) {
    editNode(nodeId, [group, format](TrellForceNode& node) {
        if (!node.getGroup(group)) return false;
        node.setGroupFormatID(group, format);
        return true;
    });
}

void TrellNetController::ActiveState::setOutputLength(unsigned nodeId, unsigned output, unsigned length) {
    const bool edited = editNode(nodeId, [output, length](TrellForceNode& node) {
        if (!node.getTrellForceOutputState(output)) return false;
        node.setOutputWidth(output, length);
        return true;
    });
    if (edited) postNodeDeviceUpdate();
}

void TrellNetController::ActiveState::splitDevice(Device* device, int position) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    if (!service) return;
    const int index = device->getTrellNetIndex();
    // For example, a device at index 5 whose output has records 5 and 6 counts 2. A split that was
    // made gives 3, a refused one stays at 2, and 0 before means the device's own record was
    // missing.
    const int before = segmentsFrom(*service, index, device->getOutputId());
    const int result = service->splitDevice(index, position);
    // The plug-in answers a split it refused like one it made: the count of
    // the output's windows tells them apart.
    if (result < 0 || before == 0 || segmentsFrom(*service, index, device->getOutputId()) != before + 1) {
        T_StaticSingleton<Trace>::Instance().UserError("Device %lld could not be split at pixel %d",
                                                       device->getUniqueId(), position);
        return;
    }
    saveMappingFile();
    postNodeDeviceUpdate();
}

void TrellNetController::ActiveState::unsplitDevice(Device* device) {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    TrellForceNode node;
    if (!service || !service->getTrellForceNode(device->getTrellForceNodeID(), node)) return;
    int start;
    {
        // The device lock is held only to read the start and is released before the node is
        // written back. A missing application gives -1.
        DeviceLockScope devices(services().getApplication());
        start = devices.get() ? devices.get()->getSegmentStart(device->getUniqueId()) : -1;
    }
    if (start < 0) return;
    const unsigned output = static_cast<unsigned>(device->getOutputNumber());
    TrellForceNodeOutputState* state = node.getTrellForceOutputState(output);
    if (!state) return;
    const unsigned width = state->getWidth();
    // Shrinking the output to the segment's start and growing it back makes the
    // node drop the cuts behind that start.
    node.setOutputWidth(output, static_cast<unsigned>(start));
    // For example, with width 300 and start 120, the output is written as 120 and then as 300
    // again, in that order.
    service->updateTrellForceNode(node);
    node.setOutputWidth(output, width);
    service->updateTrellForceNode(node);
    postNodeDeviceUpdate();
}

void TrellNetController::ActiveState::postNodeDeviceUpdate() {
    std::shared_ptr<TrellNetServiceWrapper> service = trellNet();
    if (!service) return;
    // The service compares the network with the model's devices.
    DeviceLockScope devices(services().getApplication());
    // The device lock spans the service's comparison and the post, and the four lists and the
    // network state go out in one event.
    TrellNetServiceWrapper::DeviceList update, add, remove;
    TrellNetServiceWrapper::TrellForceNodeList nodes;
    const std::pair<NetworkColor, int> state = service->getTrellNetDevices(update, add, remove, nodes);
    post(new DeviceUpdateEvent(ApplyNodeDeviceUpdate, update, add, remove, state.first, state.second));
}
