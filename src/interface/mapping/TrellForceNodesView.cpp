/*
 * Keeps the node tree in step with the engine's node updates and turns the properties panel's
 * group and output edits into undo commands. Node updates and selection clears arrive in
 * receiveEvent and are re-emitted as signals wired to this view's own slots. A node-list update
 * drops the rows whose ids are gone, refreshes the rest and adds new rows. Edit events find their
 * row by node id, and the row's node copy supplies the old value each command records.
 */
#include "mapping/TrellForceNodesView.h"

#include <algorithm>
#include <vector>

#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/TrellForceChangeLEDGroupProtocolCommand.h"
#include "mapping/DeviceListSteps.h"
#include "mapping/TrellForceChangeLEDOutputLengthCommand.h"
#include "mapping/TrellForceNodeDevicesVisibilitySelector.h"
#include "mapping/TrellForceNodeTreeWidgetItem.h"
#include "mapping/TrellForceNodesViewEventListener.h"
#include "mapping/TrellForceNodesViewHeader.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "model/TrellForceNodesUpdateEvent.h"

namespace {

// Both edit handlers read it in this order: the node id, then the group or output index, then the
// new value.
typedef GenericTripletEvent<unsigned int, unsigned int, unsigned int> NodeEditEvent;

}  // namespace

TrellForceNodesView::TrellForceNodesView(QWidget* parent) : QTreeWidget(parent) {
    // The listener is handed this view, and the destructor detaches it before the view is
    // destroyed.
    listener = std::make_shared<TrellForceNodesViewEventListener>(this);
    nodesHeader = new TrellForceNodesViewHeader(this);
    setHeader(nodesHeader);
    qRegisterMetaType<std::shared_ptr<Event>>("std::shared_ptr<Event>");
    qRegisterMetaType<TrellForceNode>("TrellForceNode");
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TrellForceNodesView::selectionHasChanged);
    connect(this, &TrellForceNodesView::callUpdateTrellForceNodes, this, &TrellForceNodesView::updateTrellForceNodes);
    connect(this, &TrellForceNodesView::callUpdateTrellForceNode, this, &TrellForceNodesView::updateTrellForceNode);
    connect(this, &TrellForceNodesView::callClearSelection, this, &TrellForceNodesView::clearSelection);
    connect(this, &TrellForceNodesView::invokeSelectPreviousDevice, this, &TrellForceNodesView::selectPreviousDevice);
    connect(this, &TrellForceNodesView::invokeSelectNextDevice, this, &TrellForceNodesView::selectNextDevice);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

TrellForceNodesView::~TrellForceNodesView() { listener->detach(); }

void TrellForceNodesView::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case EnterState:
        // When the state is entered, the columns get their starting widths, with column 0 fixed at
        // the check boxes' width, and the rows sort by id, highest first.
        setColumnWidth(0, 50);
        nodesHeader->setSectionResizeMode(0, QHeaderView::Fixed);
        setColumnWidth(1, 170);
        setColumnWidth(2, 120);
        setColumnWidth(3, 100);
        nodesHeader->setSortIndicator(3, Qt::DescendingOrder);
        nodesHeader->setSortIndicatorShown(true);
        break;
    case TrellForceNodesUpdate:
        emit callUpdateTrellForceNodes(event);
        break;
    case TrellForceNodeUpdate:
        emit callUpdateTrellForceNode(event);
        break;
    case SetMappingSelection:
        // Only a non-empty selection of the expected pair type clears the nodes' selection. An
        // empty selection or any other payload leaves it as it is.
        if (auto selection =
                std::dynamic_pointer_cast<GenericPairEvent<std::vector<long long>, std::vector<long long>>>(event))
            if (!selection->getFirst().empty() || !selection->getSecond().empty()) emit callClearSelection();
        break;
    case TrellForceGroupProtocolEdited:
        pushGroupProtocolEdit(event);
        break;
    case TrellForceOutputLengthEdited:
        pushOutputLengthEdit(event);
        break;
    default:
        // SelectPrevious and SelectNext, the listener's remaining signals, land here and are
        // handed to DeviceListSteps.
        DeviceListSteps::forwardStep(this, event->getSignal());
        break;
    }
}

// The group's current format id, taken from the row's node copy, becomes the old value, and the
// event's third value becomes the new one. An unknown node posts nothing.
void TrellForceNodesView::pushGroupProtocolEdit(const std::shared_ptr<Event>& event) {
    auto edit = std::dynamic_pointer_cast<NodeEditEvent>(event);
    TrellForceNodeTreeWidgetItem* item = edit ? findNodeItem(edit->getFirst()) : nullptr;
    if (!item) return;
    const std::vector<TrellForceNodeGroup>& groups = item->getNode().getGroups();
    // An index at or past the end posts nothing: with two groups, index 2 returns here.
    if (edit->getSecond() >= groups.size()) return;
    postCommand(new TrellForceChangeLEDGroupProtocolCommand(
        edit->getFirst(), edit->getSecond(), groups[edit->getSecond()].getFormatID(), edit->getThird()));
}

void TrellForceNodesView::pushOutputLengthEdit(const std::shared_ptr<Event>& event) {
    auto edit = std::dynamic_pointer_cast<NodeEditEvent>(event);
    TrellForceNodeTreeWidgetItem* item = edit ? findNodeItem(edit->getFirst()) : nullptr;
    if (!item) return;
    // A null output state means the node has no such output. Otherwise its stored width becomes
    // the command's old length.
    const TrellForceNodeOutputState* output = item->getNode().getTrellForceOutputState(edit->getSecond());
    if (!output) return;
    postCommand(new TrellForceChangeLEDOutputLengthCommand(
        edit->getFirst(), edit->getSecond(), output->getWidth(), edit->getThird()));
}

// Walks every item and returns the first node row with the id, or null. The const_cast is there
// because the iterator takes a non-const tree.
TrellForceNodeTreeWidgetItem* TrellForceNodesView::findNodeItem(unsigned int nodeId) const {
    for (QTreeWidgetItemIterator it(const_cast<TrellForceNodesView*>(this)); *it; ++it)
        if (auto* item = dynamic_cast<TrellForceNodeTreeWidgetItem*>(*it))
            if (item->getNode().getID() == nodeId) return item;
    return nullptr;
}

void TrellForceNodesView::updateTrellForceNodes(std::shared_ptr<Event> event) {
    auto update = std::dynamic_pointer_cast<TrellForceNodesUpdateEvent>(event);
    if (!update) return;
    std::vector<unsigned int> ids;
    for (const auto& node : update->getTrellForceDevices())
        if (node) ids.push_back(node->getID());
    // Rows are collected first and deleted only after the walk, so no item is deleted while the
    // iterator stands on it.
    std::vector<TrellForceNodeTreeWidgetItem*> gone;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (auto* item = dynamic_cast<TrellForceNodeTreeWidgetItem*>(*it))
            if (std::find(ids.begin(), ids.end(), item->getNode().getID()) == ids.end()) gone.push_back(item);
    for (TrellForceNodeTreeWidgetItem* item : gone) delete item;

    for (const auto& node : update->getTrellForceDevices()) {
        if (!node) continue;
        // An id that appears twice in one update refreshes the same row twice; it does not add a
        // second row.
        if (TrellForceNodeTreeWidgetItem* item = findNodeItem(node->getID())) {
            item->updateNode(*node);
            continue;
        }
        auto* item = new TrellForceNodeTreeWidgetItem(*node);
        addTopLevelItem(item);
        // The selector is made without a parent. setItemWidget places it in the tree, and the tree
        // takes ownership of it.
        auto* selector = new TrellForceNodeDevicesVisibilitySelector(item, nullptr);
        setItemWidget(item, 0, selector);
        connect(selector, &TrellForceNodeDevicesVisibilitySelector::setTrellForceNodeDevicesVisible, this,
                &TrellForceNodesView::trellForceNodeDevicesVisibilityChanged);
        // Each new row listens to the header's selector, so toggling the header reaches every row.
        connect(nodesHeader->getVisibilitySelector(),
                &TrellForceNodeDevicesVisibilitySelector::setTrellForceNodesDevicesVisible, selector,
                &TrellForceNodeDevicesVisibilitySelector::trellForceNodesDevicesVisibilityChanged);
    }
}

void TrellForceNodesView::updateTrellForceNode(std::shared_ptr<Event> event) {
    auto update = std::dynamic_pointer_cast<TrellForceNodeUpdateEvent>(event);
    if (!update) return;
    TrellForceNodeTreeWidgetItem* item = findNodeItem(update->getTrellForceNode().getID());
    if (!item) return;
    item->updateNode(update->getTrellForceNode());
    // Clearing with signals blocked means only the following setSelected emits
    // itemSelectionChanged, once.
    if (item->isSelected()) return;
    clearSelectionQuietly();
    // Announced: the properties panel shows the node.
    item->setSelected(true);
}

void TrellForceNodesView::selectionHasChanged() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Only the first selected row is posted. An emptied selection posts nothing.
    if (selected.isEmpty()) return;
    if (auto* item = dynamic_cast<TrellForceNodeTreeWidgetItem*>(selected.first()))
        EnginePost::post(new GenericIdEvent<unsigned int>(TrellForceNodeSelected, 0, item->getNode().getID()));
}

void TrellForceNodesView::clearSelectionQuietly() {
    const bool blocked = blockSignals(true);
    // The call is qualified so it runs the base view's clearing, not this class's clearSelection
    // slot of the same name.
    QTreeWidget::clearSelection();
    blockSignals(blocked);
}

void TrellForceNodesView::clearSelection() {
    const bool blocked = blockSignals(true);
    // Signals are blocked here, so itemSelectionChanged does not post a node selection.
    if (selectionModel()) selectionModel()->clearSelection();
    blockSignals(blocked);
}

void TrellForceNodesView::selectNextDevice() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    // Moves from the first selected row to the visible row below it. Nothing changes when nothing
    // is selected or the selection is already on the last row.
    QTreeWidgetItem* below = itemBelow(selected.first());
    if (!below) return;
    clearSelectionQuietly();
    below->setSelected(true);
}

void TrellForceNodesView::selectPreviousDevice() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* above = itemAbove(selected.first());
    if (!above) return;
    clearSelectionQuietly();
    setCurrentItem(above);
}

void TrellForceNodesView::trellForceNodeDevicesVisibilityChanged(const TrellForceNode& node, bool visible) {
    emit setTrellForceNodeDevicesVisible(node, visible);
}

void TrellForceNodesView::scrollContentsBy(int dx, int dy) {
    QTreeWidget::scrollContentsBy(dx, dy);
    // Only a horizontal scroll moves the header's selector. The row selectors are realigned on
    // every scroll, each keeping its own y and height.
    if (dx != 0) nodesHeader->updateSelectorGeometry();
    // The row check boxes stay over column 0.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (dynamic_cast<TrellForceNodeTreeWidgetItem*>(*it))
            if (QWidget* selector = itemWidget(*it, 0))
                selector->setGeometry(columnViewportPosition(0), selector->y(), columnWidth(0), selector->height());
}
