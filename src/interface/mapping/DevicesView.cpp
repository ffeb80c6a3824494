/*
 * Shows the engine's devices as rows of a tree and keeps those rows in step with the engine's
 * device events. A DevicesViewEventListener hands each event to receiveEvent on the GUI thread.
 * Some events are handled there at once; the others are re-emitted as signals that this view
 * connects to its own slots. Selection goes both ways: a change made in the tree is posted as
 * SetMappingSelection, and a selection from the mapping side is applied with signals blocked so it
 * is not posted back. Removing Art-Net devices is a round trip: a confirmation dialog posts its
 * answer, and the confirmation returns as an event that deletes the rows whose ids are stored in
 * waitingIds.
 */
#include "mapping/DevicesView.h"

#include <algorithm>

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "common/EnginePost.h"
#include "common/ModalDialogs.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/DeviceListSteps.h"
#include "mapping/DeviceTreeWidgetItem.h"
#include "mapping/DevicesViewEventListener.h"
#include "mapping/MappingResources.h"
#include "model/Device.h"
#include "services/DeviceUpdateEvent.h"

namespace {

typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

}  // namespace

DevicesView::DevicesView(QWidget* parent) : QTreeWidget(parent) {
    MappingResources::init();
    // The listener gets this view as its target, so events can reach the view as soon as the
    // listener is added to a bus.
    listener = std::make_shared<DevicesViewEventListener>(this);
    menu = new QMenu(this);
    QAction* remove = menu->addAction(QIcon(":/Icons/Icons/Common/clear.png"), tr("Remove"));
    connect(remove, &QAction::triggered, this, &DevicesView::removeArtNetDevices);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(false);
    // Registers the shared event pointer with Qt's type system, which Qt needs before it can carry
    // that type as a signal argument through a queued connection.
    qRegisterMetaType<std::shared_ptr<Event>>("std::shared_ptr<Event>");
    // A user's selection change is posted to the engine; mappingSelectionUpdate blocks this signal
    // while it applies the engine's selection.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &DevicesView::selectionHasChanged);
    connect(this, &DevicesView::callUpdateDevices, this, &DevicesView::updateDevices);
    connect(this, &DevicesView::callUpdateArtNetDevices, this, &DevicesView::updateArtNetDevices);
    connect(this, &DevicesView::invokeSelectPreviousDevice, this, &DevicesView::selectPreviousDevice);
    connect(this, &DevicesView::invokeSelectNextDevice, this, &DevicesView::selectNextDevice);
    connect(this, &DevicesView::invokeMappingSelectionUpdate, this, &DevicesView::mappingSelectionUpdate);
}

// The listener is held by shared pointer and can outlive the view, so it is detached from the view
// here.
DevicesView::~DevicesView() { listener->detach(); }

// Walks every item depth-first and returns the first row with this id, or nullptr if none has it;
// each lookup is linear in the number of rows.
DeviceTreeWidgetItem* DevicesView::findDeviceItem(long long uniqueId) const {
    // The item iterator needs a non-const tree, so the const method casts its own constness away.
    for (QTreeWidgetItemIterator it(const_cast<DevicesView*>(this)); *it; ++it)
        if (auto* item = dynamic_cast<DeviceTreeWidgetItem*>(*it))
            if (item->getUniqueId() == uniqueId) return item;
    return nullptr;
}

void DevicesView::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    // Only the sort indicator is set, on column 3 and descending; the width of column 1 is fixed
    // at 170 pixels.
    case EnterState:
        setColumnWidth(1, 170);
        header()->setSortIndicator(3, Qt::DescendingOrder);
        header()->setSortIndicatorShown(true);
        break;
    case DeviceList:
        if (auto list = std::dynamic_pointer_cast<GenericListEvent<Device>>(event)) {
            // A full list replaces every row.
            clear();
            for (const Device& device : list->getList()) addTopLevelItem(new DeviceTreeWidgetItem(device));
        }
        break;
    case ArtNetDeviceCreated:
        if (auto created = std::dynamic_pointer_cast<GenericPEvent<Device>>(event))
            if (created->getData()) addTopLevelItem(new DeviceTreeWidgetItem(*created->getData()));
        break;
    case MappingSelectionChanged:
        emit invokeMappingSelectionUpdate(event);
        break;
    case DevicesUpdated:
        emit callUpdateDevices(event);
        break;
    case ArtNetDevicesChanged:
        emit callUpdateArtNetDevices(event);
        break;
    // This arrives after the dialog in removeArtNetDevices is answered Yes.
    case RemoveArtNetDevicesConfirmed:
        removeConfirmed();
        break;
    default:
        // Every other subscribed signal, such as SelectPrevious, SelectNext and
        // RemoveArtNetDevicesCancelled, goes to the shared list steps.
        DeviceListSteps::forwardStep(this, event->getSignal());
        break;
    }
}

void DevicesView::removeConfirmed() {
    // The removal request carries every waiting id and is posted before any row is deleted.
    EnginePost::post(new GenericListEvent<long long>(RemoveArtNetDevices, waitingIds));
    for (long long id : waitingIds) {
        DeviceTreeWidgetItem* item = findDeviceItem(id);
        // The list waits until every device has left it.
        if (!item) return;
        delete item;
    }
    waitingIds.clear();
}

// Applies one batch in a fixed order: adds, then deletes, then updates. The network status is
// posted at the end.
void DevicesView::updateDevices(std::shared_ptr<Event> event) {
    auto update = std::dynamic_pointer_cast<DeviceUpdateEvent>(event);
    if (!update) return;
    for (const auto& device : update->getDevicesToAdd()) {
        // An add for an id that already has a row updates that row, so a repeated add never makes
        // a second row.
        if (DeviceTreeWidgetItem* item = findDeviceItem(device->getUniqueId())) {
            item->updateDevice(*device);
            continue;
        }
        DeviceTreeWidgetItem* parent = device->isDivided() ? findDeviceItem(device->getParentTrellNetUniqueId()) : nullptr;
        // A divided device goes below its parent row, offset by its output number. For example, a
        // parent at index 2 with output 3 puts the row at index 5. An index past the end, or a
        // parent that is not found, appends the row instead.
        const int at = parent ? indexOfTopLevelItem(parent) + device->getOutputNumber() : -1;
        if (at >= 0 && at <= topLevelItemCount())
            insertTopLevelItem(at, new DeviceTreeWidgetItem(*device));
        else
            addTopLevelItem(new DeviceTreeWidgetItem(*device));
    }
    // An id with no row gives nullptr here, and deleting nullptr does nothing.
    for (const auto& device : update->getDevicesToDelete()) delete findDeviceItem(device->getUniqueId());
    for (const auto& device : update->getDevicesToUpdate())
        if (DeviceTreeWidgetItem* item = findDeviceItem(device->getUniqueId())) item->updateDevice(*device);
    EnginePost::post(new GenericPairEvent<NetworkColor, int>(TrellNetStatus, update->getNetworkColor(),
                                                             update->getTrellNetServerStatus()));
}

void DevicesView::updateArtNetDevices(std::shared_ptr<Event> event) {
    auto changed = std::dynamic_pointer_cast<GenericPEvent<Device>>(event);
    if (!changed || !changed->getData()) return;
    Device device = *changed->getData();
    // The row colour comes only from the mapped state: green when mapped, black otherwise.
    device.setColor(device.isMapped() ? DEVICE_COLOR_GREEN : DEVICE_COLOR_BLACK);
    if (DeviceTreeWidgetItem* item = findDeviceItem(device.getUniqueId())) item->updateDevice(device);
}

void DevicesView::mappingSelectionUpdate(std::shared_ptr<Event> event) {
    auto selection = std::dynamic_pointer_cast<SelectionEvent>(event);
    if (!selection) return;
    // Only the first id list of the pair is applied; rows whose ids are not in it are deselected.
    const std::vector<long long>& ids = selection->getFirst();
    // Keeps the selection changes below from reaching selectionHasChanged and being posted back to
    // the engine.
    const bool blocked = blockSignals(true);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (auto* item = dynamic_cast<DeviceTreeWidgetItem*>(*it))
            item->setSelected(std::find(ids.begin(), ids.end(), item->getUniqueId()) != ids.end());
    blockSignals(blocked);
}

void DevicesView::selectionHasChanged() {
    std::vector<long long> ids;
    for (QTreeWidgetItem* selected : selectedItems())
        if (auto* item = dynamic_cast<DeviceTreeWidgetItem*>(selected)) ids.push_back(item->getUniqueId());
    // The second list of the pair is always empty here.
    EnginePost::post(new SelectionEvent(SetMappingSelection, ids, std::vector<long long>()));
}

// Steps through the rows in display order and returns the nearest mapped device row in that
// direction, or nullptr at either end of the list.
QTreeWidgetItem* DevicesView::nextMapped(QTreeWidgetItem* from, bool downwards) const {
    for (QTreeWidgetItem* item = downwards ? itemBelow(from) : itemAbove(from); item;
         item = downwards ? itemBelow(item) : itemAbove(item))
        if (auto* device = dynamic_cast<DeviceTreeWidgetItem*>(item))
            if (device->isMapped()) return item;
    return nullptr;
}

// The clear is silent, but the final select emits one selection change, so the engine is told
// about the new row only. A null item leaves the selection as it is.
void DevicesView::selectQuietly(QTreeWidgetItem* item) {
    if (!item) return;
    const bool blocked = blockSignals(true);
    QTreeWidget::clearSelection();
    blockSignals(blocked);
    item->setSelected(true);
}

void DevicesView::selectNextDevice() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Moves from the first selected row; with nothing selected nothing happens.
    if (!selected.isEmpty()) selectQuietly(nextMapped(selected.first(), true));
}

void DevicesView::selectPreviousDevice() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) selectQuietly(nextMapped(selected.first(), false));
}

void DevicesView::keyPressEvent(QKeyEvent* event) {
    // Backspace and Delete remove rows; all other keys keep the tree's normal handling.
    if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    std::vector<long long> artNet;
    bool onlyArtNet = true;
    for (QTreeWidgetItem* selected : selectedItems()) {
        auto* item = dynamic_cast<DeviceTreeWidgetItem*>(selected);
        // One selected row that is not an Art-Net device stops the scan and turns off the
        // confirmed path.
        if (!item || item->getType() != DEVICE_TYPE_ARTNET) {
            onlyArtNet = false;
            break;
        }
        artNet.push_back(item->getUniqueId());
    }
    // The dialog only opens when every selected row is an Art-Net device. A mixed selection, or no
    // selection at all, only posts RemoveSelectedArtNetDevices and empties waitingIds.
    if (onlyArtNet && !artNet.empty()) {
        waitingIds = artNet;
        removeArtNetDevices();
    } else {
        waitingIds.clear();
        EnginePost::post(RemoveSelectedArtNetDevices);
    }
}

void DevicesView::removeArtNetDevices() {
    EnginePost::post(RemoveSelectedArtNetDevices);
    // The dialog is modal, so this waits for the user's answer. The answer is posted as an event,
    // and removeConfirmed then runs from receiveEvent.
    const bool yes = ModalDialogs::message(QMessageBox::Warning, nullptr, tr("Zandrel Lumivane"),
                                           tr("Are you sure that you want to remove \n device(s) from the list?"),
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    EnginePost::post(yes ? RemoveArtNetDevicesConfirmed : RemoveArtNetDevicesCancelled);
}

void DevicesView::mousePressEvent(QMouseEvent* event) {
    // Only a left press sets the point that the drag distance is measured from.
    if (event->button() == Qt::LeftButton) pressPosition = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void DevicesView::mouseMoveEvent(QMouseEvent* event) {
    // The drag carries the current item's id. The tree's own drag is turned off by the empty
    // startDrag override.
    if (DeviceListSteps::dragDistanceReached(event, pressPosition))
        if (auto* item = dynamic_cast<DeviceTreeWidgetItem*>(currentItem()))
            execDrag(DeviceDragMimeData::makeDrag(this, item->getUniqueId()));
    QTreeWidget::mouseMoveEvent(event);
}

void DevicesView::execDrag(QDrag* drag) { drag->exec(Qt::CopyAction | Qt::MoveAction); }
