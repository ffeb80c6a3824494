/*
 * Shows the filtered device list as a sortable tree view and links it to the engine. A change to
 * the view's selection posts the selected unique ids as the engine's mapping selection.
 * selectDevice applies the engine's selection back with signals blocked, so it is not echoed.
 * Stepping selects the next or previous placed row after the selection. A left press followed by
 * enough movement starts a drag carrying the current row's unique id. The mapping button is
 * enabled only for a single unplaced selection.
 */
#include "mapping/TrellNetDevicesView.h"

#include <vector>

#include <QDrag>
#include <QHeaderView>
#include <QMouseEvent>

#include "common/EnginePost.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/DeviceListSteps.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesViewEventListener.h"

namespace {

const int kDeviceColumn = 4;

}  // namespace

TrellNetDevicesView::TrellNetDevicesView(QWidget* parent) : QTreeView(parent) {
    listener = std::make_shared<TrellNetDevicesViewEventListener>(this);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(false);
    connect(this, &TrellNetDevicesView::invokeSelectPreviousDevice, this, &TrellNetDevicesView::selectPreviousDevice);
    connect(this, &TrellNetDevicesView::invokeSelectNextDevice, this, &TrellNetDevicesView::selectNextDevice);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(true);
    // Every row is one line: the view then places a row without measuring all
    // those above it, which a change of thousands of devices would do for each.
    setUniformRowHeights(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

TrellNetDevicesView::~TrellNetDevicesView() { listener->detach(); }

void TrellNetDevicesView::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case EnterState:
        // On entering the state, the device column is hidden, the name column is set to 170 px and
        // the list sorts by name, ascending.
        setColumnHidden(kDeviceColumn, true);
        setColumnWidth(0, 170);
        header()->setSortIndicator(0, Qt::AscendingOrder);
        header()->setSortIndicatorShown(true);
        break;
    case DeviceMapped:
        // The device just placed cannot be placed again.
        emit enableMappingButton(false);
        break;
    default:
        // The remaining subscribed signals, the previous and next step requests, are passed to
        // DeviceListSteps.
        DeviceListSteps::forwardStep(this, event->getSignal());
        break;
    }
}

bool TrellNetDevicesView::isMappedRow(int row) const {
    // A row counts as placed when its device cell's MappedRole is true; without a model, no row
    // is.
    return model() && model()->index(row, kDeviceColumn).data(TrellNetDeviceItem::MappedRole).toBool();
}

void TrellNetDevicesView::selectRowAt(int row) {
    // ClearAndSelect with Rows selects the whole row and drops every other selected row.
    selectionModel()->select(model()->index(row, kDeviceColumn),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TrellNetDevicesView::selectNextDevice() {
    if (!model() || !selectionModel()) return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The search starts after the last entry in the selection list, or at the top when nothing is
    // selected; with row 4 last, it searches row 5 onward. Nothing changes when no placed row
    // follows.
    for (int row = rows.isEmpty() ? 0 : rows.last().row() + 1; row < model()->rowCount(); ++row)
        if (isMappedRow(row)) {
            selectRowAt(row);
            return;
        }
}

void TrellNetDevicesView::selectPreviousDevice() {
    if (!model() || !selectionModel()) return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The search starts above the last entry in the selection list, or at the bottom when nothing
    // is selected; with row 4 last, it searches rows 3 down to 0.
    for (int row = (rows.isEmpty() ? model()->rowCount() : rows.last().row()) - 1; row >= 0; --row)
        if (isMappedRow(row)) {
            selectRowAt(row);
            return;
        }
}

void TrellNetDevicesView::selectDevice(const QModelIndex& index, bool select) {
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !index.isValid()) return;
    // Following the engine's selection is no new selection for the engine.
    const bool blocked = selection->blockSignals(true);
    // Only a row whose state differs is changed, so a repeated engine selection causes no repaint.
    if (selection->isRowSelected(index.row(), index.parent()) != select) {
        selection->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                     QItemSelectionModel::Rows);
        viewport()->update();
    }
    // The button follows the selection even when nothing changed.
    updateMappingButton();
    // The earlier blocking state is restored rather than cleared, so a caller that had blocked
    // signals keeps them blocked.
    selection->blockSignals(blocked);
}

void TrellNetDevicesView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    std::vector<long long> devices;
    // The unique ids of every selected row, read from the device column, become the engine's
    // selection, and the second vector is sent empty.
    for (const QModelIndex& row : selectionModel()->selectedRows(kDeviceColumn))
        devices.push_back(row.data(TrellNetDeviceItem::UniqueIdRole).toLongLong());
    EnginePost::post(new GenericPairEvent<std::vector<long long>, std::vector<long long>>(
        SetMappingSelection, devices, std::vector<long long>()));
    updateMappingButton();
    QTreeView::selectionChanged(selected, deselected);
}

void TrellNetDevicesView::updateMappingButton() {
    const QModelIndexList rows = selectionModel()->selectedRows(kDeviceColumn);
    // Only one device, not yet on the canvas, can be placed with the button.
    emit enableMappingButton(rows.size() == 1 && !rows.first().data(TrellNetDeviceItem::MappedRole).toBool());
}

void TrellNetDevicesView::mousePressEvent(QMouseEvent* event) {
    // Only a left press sets the drag origin; the press still reaches the base class for
    // selection.
    if (event->button() == Qt::LeftButton) pressPosition = event->pos();
    QTreeView::mousePressEvent(event);
}

void TrellNetDevicesView::mouseMoveEvent(QMouseEvent* event) {
    // The device drag starts once DeviceListSteps reports the drag distance reached from the
    // press, before the base class handles the move.
    if (DeviceListSteps::dragDistanceReached(event, pressPosition)) startDeviceDrag();
    QTreeView::mouseMoveEvent(event);
}

void TrellNetDevicesView::startDeviceDrag() {
    // The drag carries the current index's row, not the whole selection. An invalid current index
    // starts nothing.
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    if (!current.isValid()) return;
    const long long id =
        model()->index(current.row(), kDeviceColumn).data(TrellNetDeviceItem::UniqueIdRole).toLongLong();
    execDrag(DeviceDragMimeData::makeDrag(this, id));
}

// Both copy and move are offered to the drop target.
void TrellNetDevicesView::execDrag(QDrag* drag) { drag->exec(Qt::CopyAction | Qt::MoveAction); }
