/*
 * Forwards each wrapper call to the plug-in's table under one lock, with a fallback answer when
 * the table or the entry is absent, and builds model objects from the plug-in's flat records.
 * readDevicesInfo turns each described output into a Device whose unique id is kept stable through
 * the application's id map. getTrellNetDevices compares those devices with the model to fill the
 * add, update and remove lists and works out the network colour. getTrellForceNodes reads
 * interfaces, formats and output states into nodes split into groups, and updateTrellForceNode
 * writes each group's states back.
 */
#include "services/TrellNetServiceImpl.h"

#include <cstring>
#include <map>
#include <unordered_set>

#include "core/PendingClose.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/IDGenerator.h"
#include "model/TrellForceNode.h"

namespace {

// The plug-in's own limit of outputs, formats and group members per node;
// larger counts from it are not believed.
constexpr unsigned kMaxNodeCount = kTrellNetMaxNodeOutputs;

// Counts above kMaxNodeCount are cut down to it, so the loops over outputs, formats and group
// members stay bounded; smaller counts pass unchanged.
unsigned clampCount(uint32_t value) { return value > kMaxNodeCount ? kMaxNodeCount : value; }

}  // namespace

// The table stays the caller's and may be null; each call then answers with its fallback value.
TrellNetServiceImpl::TrellNetServiceImpl(TrellNetService* table) : table(table) {}

// Every entry is called through this: a missing table or entry gives the
// answer of a service without a server.
#define TRLN_CALL(entry, fallback, ...) \
    (table && table->entry ? table->entry(__VA_ARGS__) : (fallback))
// The do-while(0) makes the macro a single statement, so it works after an unbraced if and before
// an else.
#define TRLN_CALL_VOID(entry, ...)                  \
    do {                                            \
        if (table && table->entry) table->entry(__VA_ARGS__); \
    } while (0)

void TrellNetServiceImpl::clearDevices() {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(ClearDeviceList);
}

int TrellNetServiceImpl::getMappingWidth() {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetOutputWidth, 0);
}

int TrellNetServiceImpl::getMappingHeight() {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetOutputHeight, 0);
}

void TrellNetServiceImpl::start() {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(Start);
}

void TrellNetServiceImpl::stop() {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(Stop);
}

void TrellNetServiceImpl::sendBitmap(CBitMap* bitmap) {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(SendBitMapToPanels, bitmap);
}

int TrellNetServiceImpl::updateTrellNetInfo(int index, TrellNetInfo* info) {
    ScopedLock guard(&lock);
    return TRLN_CALL(UpdateTrellNetInfo, -1, index, info);
}

int TrellNetServiceImpl::loadTrellNetMapping(const std::string& folder) {
    ScopedLock guard(&lock);
    // The path is kept for saveTrellNetMapping, which writes back to the last folder loaded, even
    // when this load fails.
    mappingFilePath = folder + "Mapping.trn";
    return TRLN_CALL(LoadMapping, -1, mappingFilePath.c_str());
}

// While PendingClose holds writes, 0 is returned and the plug-in is not called; the check comes
// before the lock is taken.
int TrellNetServiceImpl::saveTrellNetMapping() {
    // The mapping held now may be half of the project's file.
    if (PendingClose::writesHeld()) return 0;
    ScopedLock guard(&lock);
    return TRLN_CALL(SaveMapping, -1, mappingFilePath.c_str());
}

int TrellNetServiceImpl::readTrellNetInfo(int index, TrellNetInfo* info) {
    ScopedLock guard(&lock);
    return TRLN_CALL(ReadTrellNetInfo, -1, index, info);
}

void TrellNetServiceImpl::addSelectDeviceOutput(int index) {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(AddSelectDeviceOutput, index);
}

void TrellNetServiceImpl::unselectDevicesOutputs() {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(UnselectDevicesOutputs);
}

void TrellNetServiceImpl::setSelectionMode(int mode) {
    ScopedLock guard(&lock);
    TRLN_CALL_VOID(SetSelectionMode, mode);
}

bool TrellNetServiceImpl::updateSelectionBlinkCounters() {
    ScopedLock guard(&lock);
    // Any nonzero answer from the plug-in is true; a missing entry gives false.
    return TRLN_CALL(UpdateSelectionBlinkCounters, 0) != 0;
}

int TrellNetServiceImpl::setNumOfOutputs(int index, int count) {
    ScopedLock guard(&lock);
    return TRLN_CALL(SetNumOfOutputs, 0, index, count);
}

int TrellNetServiceImpl::getNumOfOutputs(int index) {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetNumOfOutputs, 0, index);
}

TrellNetServiceWrapper::DeviceList TrellNetServiceImpl::readDevicesInfo() {
    ScopedLock guard(&lock);
    DeviceList result;
    // n is the plug-in's output count; a missing entry gives 0 and so an empty list.
    const int n = TRLN_CALL(GetNumOutputs, 0);
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    std::map<long long, std::vector<Device*>> byOutputId;
    for (int i = 0; i < n; ++i) {
        TrellNetInfo info;
        // Zeroed so that fields the plug-in leaves unset read as 0, which the empty-output test
        // below relies on.
        memset(&info, 0, sizeof info);
        // An output the plug-in refuses to describe yields no device.
        if (TRLN_CALL(ReadTrellNetInfo, -1, i, &info) != 0) continue;
        // An output with both ids 0 is taken as empty and gives no device.
        if (info.outputId == 0 && info.trellNetId == 0) continue;
        std::unique_ptr<Device> device(new Device(info));
        // The plug-in's unique id maps to a model id through the application's table. A known one
        // reuses its id, so a device keeps its identity across reads; a new one gets a fresh id,
        // stored for the next read. Without an application, every read gives a fresh id.
        const long long trellNetUnique = device->getTrellNetUniqueId();
        if (application) {
            Application::TrellNetIdMap& ids = application->getTrellNetIdsForUnique();
            auto found = ids.find(trellNetUnique);
            if (found != ids.end()) {
                device->setUniqueId(found->second);
            } else {
                const long long id = T_StaticSingleton<IDGenerator>::Instance().getNextId();
                device->setUniqueId(id);
                ids[trellNetUnique] = id;
            }
        } else {
            device->setUniqueId(T_StaticSingleton<IDGenerator>::Instance().getNextId());
        }
        device->setTrellNetIndex(i);
        TrellNetNames names;
        memset(&names, 0, sizeof names);
        // Names, address and custom name are set only when the plug-in gives the names. strnlen
        // caps each at 64 characters, so a field without a terminator is not read past its end.
        if (TRLN_CALL(GetDeviceNames, -1, i, &names) == 0) {
            device->setManufacturerName(std::string(names.manufacturer, strnlen(names.manufacturer, 64)));
            device->setDeviceName(std::string(names.name, strnlen(names.name, 64)));
            const char* ip = TRLN_CALL(GetIPAddress, nullptr, i);
            device->setDeviceIP(ip ? std::string(ip, strnlen(ip, 64)) : std::string());
            std::string custom;
            if (application) {
                auto name = application->getCustomNames().find(device->getUniqueId());
                if (name != application->getCustomNames().end()) custom = name->second;
            }
            device->setDeviceCustomName(custom);
        }
        // Mapped means a nonzero size on both axes. The colour is 1 for an undetected output, else
        // 0 when mapped, else 2.
        const bool mapped = info.sizeX != 0 && info.sizeY != 0;
        const bool detected = TRLN_CALL(IsDeviceAlive, 0, i) != 0;
        device->setMapped(mapped);
        device->setDetected(detected);
        device->setDivisor(TRLN_CALL(GetNumOfOutputs, 0, i));
        device->setColor(!detected ? DeviceColor(1) : mapped ? DeviceColor(0) : DeviceColor(2));
        // byOutputId groups the devices of one output id, and each time one joins, the whole group
        // gets the group's size as its segment count. Example: two kept entries with outputId 7
        // give the first 1 segment, then both 2.
        std::vector<Device*>& sameOutput = byOutputId[info.outputId];
        // A divided output that is neither mapped nor detected is dropped; its unique_ptr deletes
        // it at the end of the iteration.
        if (!device->isDivided() || mapped || detected) {
            sameOutput.push_back(device.get());
            result.push_back(std::move(device));
        }
        for (Device* d : sameOutput) d->setNumberOfSegments((int)sameOutput.size());
    }
    return result;
}

// Only the model device changes; nothing is sent to the plug-in.
void TrellNetServiceImpl::setRemovedDevice(Device* device) {
    if (!device) return;
    device->setMapped(false);
    device->setSize(SizeF(0, 0));
    device->setCenter(CoordinateF(0, 0));
    device->setFlipHorizontal(0);
    device->setFlipVertical(0);
    device->setRotation(0);
}

TrellNetInfo TrellNetServiceImpl::createTrellNetInfo(Device* device) {
    TrellNetInfo info;
    memset(&info, 0, sizeof info);
    if (!device) return info;
    // Size and centre go to the plug-in as fixed point with 8 fraction bits: a width of 1.5
    // becomes 384, and the cast truncates, so 1.999 becomes 511.
    info.sizeX = (int32_t)(device->getSize().width * 256);
    info.sizeY = (int32_t)(device->getSize().height * 256);
    info.centerX = (int32_t)(device->getCenter().x * 256);
    info.centerY = (int32_t)(device->getCenter().y * 256);
    info.rotation = device->getRotation();
    info.flipVertical = device->getFlipVertical();
    info.flipHorizontal = device->getFlipHorizontal();
    info.outputId = device->getOutputId();
    info.trellNetId = device->getDeviceId();
    info.manufacturerId = (uint32_t)device->getManufacturerId();
    info.outputNumber = device->getOutputNumber();
    info.deviceWidth = device->getDeviceWidth();
    info.deviceHeight = device->getDeviceHeight();
    return info;
}

void TrellNetServiceImpl::updateTrellNetInfo(Device* device) {
    ScopedLock guard(&lock);
    if (!device) return;
    TrellNetInfo info = createTrellNetInfo(device);
    // The plug-in's result is dropped; the device's stored plug-in index picks the record to
    // overwrite.
    TRLN_CALL(UpdateTrellNetInfo, -1, device->getTrellNetIndex(), &info);
}

std::pair<NetworkColor, int> TrellNetServiceImpl::getTrellNetDevices(DeviceList& update, DeviceList& add,
                                                                     DeviceList& remove, TrellForceNodeList& nodes) {
    ScopedLock guard(&lock);
    // Nodes are read first so that each device can be tied to its node before the comparison.
    getTrellForceNodes(nodes);
    DeviceList devices = readDevicesInfo();
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    std::vector<long long> ids;
    if (application) ids = application->getDeviceIds();
    // Red with no devices and green otherwise; yellow when any device has the undetected colour 1,
    // or when green meets a server state of 0.
    NetworkColor colour = devices.empty() ? NetworkColorRed : NetworkColorGreen;
    // Ids reported now, so that the model's ids left over are found in one pass.
    std::unordered_set<long long> reported;
    reported.reserve(devices.size());
    // Reported devices missing from the model go to add, and those that differ from their model
    // copy go to update. The lists get clones, since devices is freed on return.
    for (std::unique_ptr<Device>& device : devices) {
        setBelongsToTrellForceNode(*device, nodes);
        if (device->getColor() == DeviceColor(1)) colour = NetworkColorYellow;
        reported.insert(device->getUniqueId());
        Device* known = application ? application->getMappedDevice(device->getUniqueId()) : nullptr;
        if (!known)
            add.push_back(std::unique_ptr<Device>(device->clone()));
        else if (*known != *device)
            update.push_back(std::unique_ptr<Device>(device->clone()));
    }
    // Model ids not reported in this read go to remove, but only for model devices of type 0;
    // others stay.
    for (long long id : ids) {
        if (reported.count(id)) continue;
        Device* known = application ? application->getMappedDevice(id) : nullptr;
        if (known && known->getType() == DeviceType(0)) remove.push_back(std::unique_ptr<Device>(known->clone()));
    }
    const int serverState = TRLN_CALL(TrellNetServerState, 0);
    if (colour == NetworkColorGreen && serverState == 0) colour = NetworkColorYellow;
    return {colour, serverState};
}

int TrellNetServiceImpl::getNumberOfInterfaces() {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetNumInterfaces, 0);
}

bool TrellNetServiceImpl::getInterfaceNames(int iface, TrellNetNames& names) {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetInterfaceNames, -1, iface, &names) == 0;
}

void TrellNetServiceImpl::getTrellForceNodes(TrellForceNodeList& nodes) {
    ScopedLock guard(&lock);
    // getNumberOfInterfaces and the other helpers take lock again from this same thread.
    const int count = getNumberOfInterfaces();
    for (int i = 0; i < count; ++i) {
        TrellNetNames names;
        TrellNetInterfaceDecription description;
        TrellNetInterfaceFormat format;
        memset(&names, 0, sizeof names);
        memset(&description, 0, sizeof description);
        memset(&format, 0, sizeof format);
        // An interface that fails any of the three descriptions is left out of nodes.
        if (!getInterfaceNames(i, names) || !getInterfaceOutputDescription(i, &description) ||
            !getInterfaceFormatMainDescription(i, &format))
            continue;
        description.numOutputs = clampCount(description.numOutputs);
        format.numFormats = clampCount(format.numFormats);
        format.groupSize = clampCount(format.groupSize);
        if (format.groupSize == 0) {
            // No group size would make no groups (and a division by zero for
            // whoever counts them): every output is taken as a group of its own.
            T_StaticSingleton<Trace>::Instance().UserLog("TrellForce node %u reports a group size of 0: one output per group",
                                                         description.nodeId);
            format.groupSize = 1;
        }
        std::unique_ptr<TrellForceNode> node(new TrellForceNode(names, description, format));
        for (unsigned f = 0; f < format.numFormats; ++f) {
            TrellNetInterfaceFormatDesciption fd;
            memset(&fd, 0, sizeof fd);
            // A format the plug-in fails to describe is skipped, so a node can hold fewer formats
            // than numFormats.
            if (getInterfaceFormatIndexDescription(i, (int)f, &fd)) node->addFormat(TrellForceNodeFormat(fd));
        }
        const unsigned size = format.groupSize, outputs = description.numOutputs;
        // Groups round up: 10 outputs in groups of 4 give 3 groups, the last holding outputs 8 and
        // 9; its k of 2 and 3 give o of 10 and 11, which are past the end and skipped. States are
        // keyed by k, each carrying its absolute output o.
        const unsigned groups = (outputs + size - 1) / size;
        for (unsigned g = 0; g < groups; ++g) {
            TrellForceNodeGroup::OutputStateMap states;
            for (unsigned k = 0; k < size; ++k) {
                const unsigned o = g * size + k;
                TrellNetInterfaceOutputState state;
                memset(&state, 0, sizeof state);
                if (o < outputs && getInterfaceOutputIndexState(i, (int)o, &state))
                    states.emplace(k, TrellForceNodeOutputState(o, state));
            }
            // A group whose outputs all failed to answer keeps its place, with no format.
            TrellForceNodeGroup group(states.empty() ? 0u : states.begin()->second.getFormatID());
            // The group made above takes the format of its lowest-numbered member that answered.
            group.addOutputStates(states);
            node->addGroup(group);
        }
        nodes.push_back(std::move(node));
    }
}

bool TrellNetServiceImpl::getInterfaceOutputDescription(int iface, TrellNetInterfaceDecription* description) {
    return TRLN_CALL(GetInterfaceOutputDescription, -1, iface, description) == 0;
}

bool TrellNetServiceImpl::getInterfaceFormatMainDescription(int iface, TrellNetInterfaceFormat* format) {
    return TRLN_CALL(GetInterfaceFormatMainDescription, -1, iface, format) == 0;
}

bool TrellNetServiceImpl::getInterfaceFormatIndexDescription(int iface, int index,
                                                             TrellNetInterfaceFormatDesciption* format) {
    return TRLN_CALL(GetInterfaceFormatIndexDescription, -1, iface, index, format) == 0;
}

// Reads every node afresh and copies the first one whose id matches; on false, node is left
// untouched.
bool TrellNetServiceImpl::getTrellForceNode(unsigned id, TrellForceNode& node) {
    ScopedLock guard(&lock);
    TrellForceNodeList nodes;
    getTrellForceNodes(nodes);
    for (const auto& n : nodes)
        if (n->getID() == id) {
            node = *n;
            return true;
        }
    return false;
}

bool TrellNetServiceImpl::setInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) {
    ScopedLock guard(&lock);
    return TRLN_CALL(SetInterfaceOutputIndexState, -1, iface, output, state) == 0;
}

bool TrellNetServiceImpl::getInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) {
    ScopedLock guard(&lock);
    return TRLN_CALL(GetInterfaceOutputIndexState, -1, iface, output, state) == 0;
}

int TrellNetServiceImpl::getTrellForceNodeNumber(unsigned id) {
    ScopedLock guard(&lock);
    TrellForceNodeList nodes;
    getTrellForceNodes(nodes);
    // The node's position in a fresh read, or -1 when no node has the id.
    for (size_t k = 0; k < nodes.size(); ++k)
        if (nodes[k]->getID() == id) return (int)k;
    return -1;
}

void TrellNetServiceImpl::updateTrellForceNodeOutput(unsigned iface, const TrellForceNodeOutputState& state) {
    TrellNetInterfaceOutputState record;
    // Only format and size are filled in; every other field of the record goes to the plug-in as
    // 0.
    memset(&record, 0, sizeof record);
    record.formatId = state.getFormatID();
    record.width = state.getWidth();
    record.height = state.getHeight();
    // The output number held in the state is absolute across the interface, as getTrellForceNodes
    // builds it.
    setInterfaceOutputIndexState((int)iface, (int)state.getOutputNumber(), &record);
}

void TrellNetServiceImpl::updateTrellForceNodeGroup(unsigned iface, const TrellForceNodeGroup& group) {
    for (const auto& entry : group.getOutputStates()) updateTrellForceNodeOutput(iface, entry.second);
}

void TrellNetServiceImpl::updateTrellForceNode(const TrellForceNode& node) {
    ScopedLock guard(&lock);
    // A node id that the plug-in no longer reports makes the call do nothing.
    const int iface = getTrellForceNodeNumber(node.getID());
    if (iface < 0) return;
    for (const TrellForceNodeGroup& group : node.getGroups()) updateTrellForceNodeGroup((unsigned)iface, group);
}

// The first node whose id equals the device id is set on the device; a device with no match keeps
// the node id it had.
void TrellNetServiceImpl::setBelongsToTrellForceNode(Device& device, const TrellForceNodeList& nodes) {
    for (const auto& node : nodes)
        if (node->getID() == device.getDeviceId()) {
            device.setTrellForceNodeID(node->getID());
            return;
        }
}

int TrellNetServiceImpl::splitDevice(int index, int position) {
    ScopedLock guard(&lock);
    return TRLN_CALL(SplitDevice, -1, index, position);
}

// Answers 0 when the entry is missing.
int TrellNetServiceImpl::getServerState() { return TRLN_CALL(TrellNetServerState, 0); }

int TrellNetServiceImpl::getTrellNetDeviceNumber(unsigned uniqueId) {
    std::shared_ptr<TrellNetServiceWrapper> wrapper = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    // Reads through the service registered with ServiceManager when there is one, else through
    // this instance. The unique id is compared after conversion to unsigned, and -1 means no
    // device has it.
    DeviceList devices = wrapper ? wrapper->readDevicesInfo() : readDevicesInfo();
    for (const auto& d : devices)
        if ((unsigned)d->getUniqueId() == uniqueId) return d->getTrellNetIndex();
    return -1;
}
