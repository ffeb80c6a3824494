/*
 * Keeps one row per device, found by unique id, in a standard item model fed by engine events.
 * receiveEvent handles list, creation, placement and project-closing events itself. Network
 * updates go out through the invokeUpdateDevices signal to updateDevices, which adds, deletes and
 * updates rows in that order and then posts the network status. rowOf answers lookups from a hash
 * of unique id to row. Any row insertion, removal, move, reset or layout change marks that hash
 * stale, and only appends keep it valid. Each text cell carries a sort key in SortKeyRole, so the
 * proxy sorts numeric columns by value.
 */
#include "mapping/TrellNetDevicesModel.h"

#include <algorithm>
#include <vector>

#include <QStringList>

#include "common/EnginePost.h"
#include "mapping/DeviceColors.h"
#include "mapping/DeviceNames.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesModelEventListener.h"
#include "model/Device.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// The column of the device item, whose roles carry the unique id and the device itself.
const int kDeviceColumn = 4;

QString sizeText(const Device& device) {
    return QString("%1x%2").arg(device.getDeviceWidth()).arg(device.getDeviceHeight());
}

// The width goes in the high 32 bits and the height in the low ones, so sizes sort by width and
// then by height. For example, 16x8 gives 16*2^32+8, which sorts after 15x1000.
qlonglong sizeKey(const Device& device) {
    return (static_cast<qlonglong>(device.getDeviceWidth()) << 32) + static_cast<uint32_t>(device.getDeviceHeight());
}

// An IPv4 address sorts by its number; anything else after every address.
qlonglong addressKey(const Device& device) {
    const QStringList parts = QString::fromStdString(device.getDeviceIP()).split('.');
    qlonglong number = 0;
    for (const QString& part : parts) {
        bool valid = false;
        const int value = part.toInt(&valid);
        if (parts.size() != 4 || !valid || value < 0 || value > 255) return 1LL << 40;
        number = number * 256 + value;
    }
    return number;
}

// Makes a display cell whose SortKeyRole holds the value the proxy sorts by. The model takes the
// item once it is inserted.
QStandardItem* cell(const QString& text, const QVariant& sortKey) {
    auto* item = new QStandardItem(text);
    item->setData(sortKey, TrellNetDeviceItem::SortKeyRole);
    return item;
}

// Rewrites an existing cell's text and sort key, and skips a missing cell.
void setCell(QStandardItem* item, const QString& text, const QVariant& sortKey) {
    if (!item) return;
    item->setText(text);
    item->setData(sortKey, TrellNetDeviceItem::SortKeyRole);
}

}  // namespace

TrellNetDevicesModel::TrellNetDevicesModel() : QStandardItemModel(nullptr) {
    setHorizontalHeaderLabels({"Name", "Size", "ID", "IP", "Device"});
    listener = std::make_shared<TrellNetDevicesModelEventListener>(this);
    // Registers the shared pointer type so that it can be carried by signals, including
    // connections Qt may queue.
    qRegisterMetaType<std::shared_ptr<DeviceUpdateEvent>>("std::shared_ptr<DeviceUpdateEvent>");
    connect(this, &TrellNetDevicesModel::invokeUpdateDevices, this, &TrellNetDevicesModel::updateDevices);
    // Any structural change can shift rows, so the unique-id index is marked stale here and
    // rebuilt on the next rowOf.
    const auto forgetRows = [this] { rowsIndexed = false; };
    connect(this, &QAbstractItemModel::rowsInserted, this, forgetRows);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forgetRows);
    connect(this, &QAbstractItemModel::rowsMoved, this, forgetRows);
    connect(this, &QAbstractItemModel::modelReset, this, forgetRows);
    connect(this, &QAbstractItemModel::layoutChanged, this, forgetRows);
}

namespace {

// Reads the unique id stored in a row's device cell, or 0 when the row has none.
long long uniqueIdAt(const QStandardItemModel& model, int row) {
    const QStandardItem* device = model.item(row, kDeviceColumn);
    return device ? device->data(TrellNetDeviceItem::UniqueIdRole).toLongLong() : 0;
}

}  // namespace

// The listener is shared and may be held elsewhere, so it is detached here before the model is
// destroyed.
TrellNetDevicesModel::~TrellNetDevicesModel() { listener->detach(); }

void TrellNetDevicesModel::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case ProjectClosing:
        // Dropping every row empties the list, and the rowsRemoved hook marks the index stale.
        setRowCount(0);
        break;
    case DeviceList:
        // Each listed device either refreshes its row, if its unique id is already there, or is
        // appended.
        if (auto list = std::dynamic_pointer_cast<GenericListEvent<Device>>(event))
            for (const Device& device : list->getList()) upsert(device);
        break;
    case ArtNetDeviceCreated:
        // A fixture made in the Create Device panel is listed at once, to be placed.
        if (auto created = std::dynamic_pointer_cast<GenericPEvent<Device>>(event))
            if (created->getData()) upsert(*created->getData());
        break;
    case DeviceMapped:
    case DeviceUnmapped:
        // An Art-Net fixture's placement reaches the list only from here (a
        // Trell-Net device's also comes with the network's next update).
        if (auto changed = std::dynamic_pointer_cast<GenericPEvent<Device>>(event))
            if (changed->getData())
                if (const int row = rowOf(changed->getData()->getUniqueId()); row >= 0) updateRow(row, *changed->getData());
        break;
    case DevicesUpdated:
    case NodeDevicesUpdated:
        // Device updates reach updateDevices through invokeUpdateDevices, which the constructor
        // connects to it.
        if (auto update = std::dynamic_pointer_cast<DeviceUpdateEvent>(event)) emit invokeUpdateDevices(update);
        break;
    default:
        break;
    }
}

QVariant TrellNetDevicesModel::data(const QModelIndex& index, int role) const {
    if (index.isValid()) {
        // Every cell is centred. The text colour of every column comes from the row's device item,
        // so one device colour paints the whole row.
        if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
        if (role == Qt::ForegroundRole)
            if (auto* device = dynamic_cast<TrellNetDeviceItem*>(item(index.row(), kDeviceColumn)))
                return deviceColor(device->getDevice().getColor());
    }
    return QStandardItemModel::data(index, role);
}

void TrellNetDevicesModel::insertDeviceRow(const Device& device, int row) {
    QList<QStandardItem*> cells;
    // The name sorts as text, while size, output id and IP sort by their numeric keys. The device
    // item goes in the fifth column.
    cells << cell(listedDeviceName(device), listedDeviceName(device)) << cell(sizeText(device), sizeKey(device))
          << cell(QString::number(device.getOutputId()), static_cast<qlonglong>(device.getOutputId()))
          << cell(QString::fromStdString(device.getDeviceIP()), addressKey(device)) << new TrellNetDeviceItem(device);
    // Both values are read before insertRow, because its rowsInserted signal clears rowsIndexed.
    const bool appended = row >= rowCount(), indexed = rowsIndexed;
    insertRow(row, cells);
    // A row added at the end moves no other row: the index stays right.
    if (appended && indexed) {
        // The new row's id is added and the flag is restored, which keeps the index valid without
        // a full rebuild. An insertion anywhere else leaves the index stale.
        const int added = rowCount() - 1;
        rowByUniqueId.insert(uniqueIdAt(*this, added), added);
        rowsIndexed = true;
    }
}

// With a valid index, a hit is checked against the row's actual id, and a miss returns -1 at once.
// A stale or mismatched entry falls through to a full rebuild.
int TrellNetDevicesModel::rowOf(long long uniqueId) const {
    if (rowsIndexed) {
        const auto found = rowByUniqueId.constFind(uniqueId);
        if (found == rowByUniqueId.cend()) return -1;
        if (found.value() < rowCount() && uniqueIdAt(*this, found.value()) == uniqueId) return found.value();
    }
    rowByUniqueId.clear();
    rowByUniqueId.reserve(rowCount());
    // Walking from the bottom up, each higher row overwrites the entry, so the topmost row wins
    // when an id is listed twice.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (item(row, kDeviceColumn)) rowByUniqueId.insert(uniqueIdAt(*this, row), row);
    rowsIndexed = true;
    return rowByUniqueId.value(uniqueId, -1);
}

void TrellNetDevicesModel::updateRow(int row, const Device& device) {
    // Only rows that hold a device item are updated; any other row is left as it is.
    auto* deviceItem = dynamic_cast<TrellNetDeviceItem*>(item(row, kDeviceColumn));
    if (!deviceItem) return;
    deviceItem->setDevice(device);
    setCell(item(row, 0), listedDeviceName(device), listedDeviceName(device));
    setCell(item(row, 1), sizeText(device), sizeKey(device));
    setCell(item(row, 3), QString::fromStdString(device.getDeviceIP()), addressKey(device));
    // The colour comes from the Device cell: the whole row repaints.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole});
}

void TrellNetDevicesModel::upsert(const Device& device) {
    const int row = rowOf(device.getUniqueId());
    if (row >= 0)
        updateRow(row, device);
    else
        insertDeviceRow(device, rowCount());
}

void TrellNetDevicesModel::updateDevices(std::shared_ptr<DeviceUpdateEvent> event) {
    if (!event) return;
    for (const auto& device : event->getDevicesToAdd()) {
        // An id that is already listed is refreshed instead of added, so repeated additions never
        // duplicate a row.
        if (rowOf(device->getUniqueId()) >= 0) {
            upsert(*device);
            continue;
        }
        // An output of a divided unit goes just above its parent's row.
        const int parent = device->isDivided() ? rowOf(device->getParentTrellNetUniqueId()) : -1;
        // Inserting at the parent's row pushes the parent down by one: with the parent at row 3,
        // the output goes to 3 and the parent moves to 4. The insertion marks the index stale, so
        // the next rowOf rebuilds it.
        insertDeviceRow(*device, parent >= 0 ? parent : rowCount());
    }
    // Rows are found before any goes, then removed from the bottom up, so that
    // one lookup index serves the whole list.
    std::vector<int> gone;
    for (const auto& device : event->getDevicesToDelete())
        if (const int row = rowOf(device->getUniqueId()); row >= 0) gone.push_back(row);
    // Sorting and deduplicating removes a device named twice only once. For example, rows {5,2,5}
    // become {2,5}; row 5 goes first, so row 2 is still in place when it is removed.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (auto row = gone.rbegin(); row != gone.rend(); ++row) removeRow(*row);
    // Updates run after the deletions, and rowOf rebuilds the index first because the removals
    // marked it stale.
    for (const auto& device : event->getDevicesToUpdate()) {
        const int row = rowOf(device->getUniqueId());
        if (row >= 0) updateRow(row, *device);
    }
    // The network colour and server status come with every update and are reposted as a
    // TrellNetStatus event.
    EnginePost::post(new GenericPairEvent<NetworkColor, int>(TrellNetStatus, event->getNetworkColor(),
                                                             event->getTrellNetServerStatus()));
}
