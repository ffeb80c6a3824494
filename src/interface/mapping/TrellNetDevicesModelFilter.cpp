/*
 * Filters and sorts the device model for the list view. filterAcceptsRow judges each row through
 * accepts and reports every decision to the scene by unique id. The state it reads is the show
 * switches, the search text, the hidden nodes and the known node ids. Each setter invalidates the
 * filter, so every row is judged again. Engine events for the mapping selection and for node
 * updates come in through receiveEvent and reach their slots through signals.
 */
#include "mapping/TrellNetDevicesModelFilter.h"

#include <algorithm>

#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesModelFilterEventListener.h"
#include "model/TrellForceNodesUpdateEvent.h"

namespace {

const int kDeviceColumn = 4;

}  // namespace

TrellNetDevicesModelFilter::TrellNetDevicesModelFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    listener = std::make_shared<TrellNetDevicesModelFilterEventListener>(this);
    // Registers the types so that they can be carried by the invoke signals and slot arguments.
    qRegisterMetaType<std::shared_ptr<Event>>("std::shared_ptr<Event>");
    qRegisterMetaType<TrellForceNode>("TrellForceNode");
    connect(this, &TrellNetDevicesModelFilter::invokeMappingSelectionUpdate, this,
            &TrellNetDevicesModelFilter::mappingSelectionUpdate);
    connect(this, &TrellNetDevicesModelFilter::invokeUpdateTrellForceNodes, this,
            &TrellNetDevicesModelFilter::updateTrellForceNodes);
    // Rows are filtered and sorted again whenever the source model changes.
    setDynamicSortFilter(true);
    // Numbers sort as numbers.
    setSortRole(TrellNetDeviceItem::SortKeyRole);
}

TrellNetDevicesModelFilter::~TrellNetDevicesModelFilter() { listener->detach(); }

void TrellNetDevicesModelFilter::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    if (event->getSignal() == MappingSelectionChanged)
        emit invokeMappingSelectionUpdate(event);
    else if (event->getSignal() == TrellForceNodesUpdate)
        emit invokeUpdateTrellForceNodes(event);
}

bool TrellNetDevicesModelFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const bool accepted = accepts(sourceRow, sourceParent);
    const QModelIndex device = sourceModel()->index(sourceRow, kDeviceColumn, sourceParent);
    const long long uniqueId = device.data(TrellNetDeviceItem::UniqueIdRole).toLongLong();
    // The scene follows: a device the list hides cannot be picked on the canvas.
    emit const_cast<TrellNetDevicesModelFilter*>(this)->setDeviceFilteredOut(uniqueId, !accepted);
    return accepted;
}

bool TrellNetDevicesModelFilter::accepts(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex device = sourceModel()->index(sourceRow, kDeviceColumn, sourceParent);
    const unsigned int deviceId = device.data(TrellNetDeviceItem::DeviceIdRole).toUInt();
    // A device whose id matches a known node id counts as a TrellForce device; any other device
    // counts as standalone.
    const bool ofNode = std::find(knownNodeIds.begin(), knownNodeIds.end(), deviceId) != knownNodeIds.end();
    if (ofNode ? !trellForceShown : !standaloneShown) return false;
    // A hidden node's devices are dropped whatever the switches say.
    if (hiddenNodes.count(deviceId)) return false;
    if (filterText.isEmpty()) return true;
    // The lowercase search text is matched against the name column and the device cell's display
    // text. For example, "ab" matches a device named "LAB-3".
    const QString name = sourceModel()->index(sourceRow, 0, sourceParent).data().toString().toLower();
    const QString id = device.data().toString().toLower();
    return name.contains(filterText) || id.contains(filterText);
}

void TrellNetDevicesModelFilter::setFilter(const QString& text) {
    // The text is lowered once here, so accepts compares lowercase against lowercase.
    filterText = text.toLower();
    invalidateFilter();
}

void TrellNetDevicesModelFilter::showTrellForceDevices(bool show) {
    trellForceShown = show;
    invalidateFilter();
}

void TrellNetDevicesModelFilter::showStandaloneDevices(bool show) {
    standaloneShown = show;
    invalidateFilter();
}

void TrellNetDevicesModelFilter::trellForceNodeDevicesVisibilityChanged(const TrellForceNode& node, bool visible) {
    // A hidden node is stored by id. Showing it again just erases it, and an id that was never
    // hidden changes nothing.
    if (visible)
        hiddenNodes.erase(node.getID());
    else
        hiddenNodes.insert_or_assign(node.getID(), node);
    invalidateFilter();
}

void TrellNetDevicesModelFilter::updateTrellForceNodes(std::shared_ptr<Event> event) {
    auto update = std::dynamic_pointer_cast<TrellForceNodesUpdateEvent>(event);
    if (!update) return;
    for (const auto& node : update->getTrellForceDevices()) {
        // Nulls and known ids are skipped, so the filter is invalidated only when a node first
        // appears.
        if (!node || std::find(knownNodeIds.begin(), knownNodeIds.end(), node->getID()) != knownNodeIds.end()) continue;
        knownNodeIds.push_back(node->getID());
        invalidateFilter();
    }
}

void TrellNetDevicesModelFilter::mappingSelectionUpdate(std::shared_ptr<Event> event) {
    // The first vector holds the selected unique ids; the second is not read.
    auto selection = std::dynamic_pointer_cast<GenericPairEvent<std::vector<long long>, std::vector<long long>>>(event);
    if (!selection) return;
    const std::vector<long long>& devices = selection->getFirst();
    // Each visible row reports whether its device is selected, so rows left out of the selection
    // are deselected. Rows the filter hides are not visited.
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex device = index(row, kDeviceColumn);
        const long long id = device.data(TrellNetDeviceItem::UniqueIdRole).toLongLong();
        emit invokeSelectDevice(device, std::find(devices.begin(), devices.end(), id) != devices.end());
    }
}
