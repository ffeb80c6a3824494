/*
 * Lists control mappings as rows, one per mapped input kind, from the ControlMappingsList event,
 * and edits or deletes them through the bus. Editing runs the matching modal dialog and deleting
 * posts the selected ids; both then ask for the list again, and the answer rebuilds all rows. A
 * mouse press marks a mouse selection, which may keep several rows, while a multi-selection made
 * any other way is dropped.
 */
#include "uiwidget/MappingsListView.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/GuiThreadListener.h"
#include "common/ModalDialogs.h"
#include "core/EventBus.h"
#include "core/Trace.h"
#include "dialog/DmxMappingDialog.h"
#include "dialog/KeyboardMappingDialog.h"
#include "dialog/MidiMappingDialog.h"
#include "uiwidget/EditMappingsTreeWidgetItem.h"
#include "uiwidget/MappingsListViewEventListener.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// Groups and mappings side by side: entry i of one belongs to entry i of the other.
typedef GenericPairEvent<std::vector<ControlMappingIdGroup>, std::vector<ControlMapping>> MappingsListEvent;

// Where the synthetic release of a dropped keyboard selection lands.
const QPoint kReleasePosition(100, 100);

}  // namespace

MappingsListView::MappingsListView(QWidget* parent) : QTreeWidget(parent) {
    listener = std::make_shared<MappingsListViewEventListener>(this);
    header()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(false);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    editMappingAction = new QAction(tr("&Edit..."), this);
    editMappingAction->setShortcut(QKeySequence(tr("Ctrl+E")));
    deleteMappingAction = new QAction(tr("&Delete..."), this);
    deleteMappingAction->setShortcut(QKeySequence(tr("Ctrl+D")));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &MappingsListView::selectionHasChanged);
    connect(deleteMappingAction, &QAction::triggered, this, &MappingsListView::deleteAction);
    connect(editMappingAction, &QAction::triggered, this, &MappingsListView::editAction);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &MappingsListView::editAction);
}

MappingsListView::~MappingsListView() {
    listener->detach();
    delete deleteMappingAction;
    delete editMappingAction;
}

void MappingsListView::receiveEvent(std::shared_ptr<Event> event) {
    if (!event || event->getSignal() != ControlMappingsList) return;
    auto list = std::dynamic_pointer_cast<MappingsListEvent>(event);
    if (!list) return;
    // Each answer replaces all rows, so pointers to earlier rows end here.
    clear();
    const auto& groups = list->getFirst();
    const auto& mappings = list->getSecond();
    // The controller sends lists of one length; a shorter one ends the walk.
    const size_t count = std::min(groups.size(), mappings.size());
    for (size_t i = 0; i < count; ++i) {
        const ControlMapping& mapping = mappings[i];
        // A mapping with a key, a MIDI and a DMX input gives three rows, each holding its own copy
        // of the whole mapping.
        if (mapping.getMappingKey().mapped())
            addTopLevelItem(new EditMappingsTreeWidgetItem(groups[i], MAPPING_TYPE_KEY, mapping));
        if (mapping.getMappingMidi().mapped())
            addTopLevelItem(new EditMappingsTreeWidgetItem(groups[i], MAPPING_TYPE_MIDI, mapping));
        if (mapping.getMappingDmx().mapped())
            addTopLevelItem(new EditMappingsTreeWidgetItem(groups[i], MAPPING_TYPE_DMX, mapping));
    }
}

void MappingsListView::selectionHasChanged() {
    // Both actions are removed first and the ones that fit the new selection added back, so no
    // action is added twice.
    removeAction(editMappingAction);
    removeAction(deleteMappingAction);
    const int selected = selectedItems().size();
    // One row allows both edit and delete.
    if (selected == 1) {
        addAction(editMappingAction);
        addAction(deleteMappingAction);
        emit refreshButtons(true, true);
    } else if (mousePressed) {
        if (selected == 0) {
            emit refreshButtons(false, false);
        } else {
            addAction(deleteMappingAction);
            emit refreshButtons(false, true);
        }
    } else {
        // Several rows stay selected only when chosen with the mouse.
        clearSelection();
        // The synthetic release goes to QTreeWidget's handler, not this class's override, so
        // mousePressed is left as it is.
        QMouseEvent release(QEvent::MouseButtonRelease, kReleasePosition, mapToGlobal(kReleasePosition),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QTreeWidget::mouseReleaseEvent(&release);
        emit refreshButtons(false, false);
    }
}

// The dialog is held in the member and registered on the bus only while exec runs; after it
// returns it is removed and released.
template <class Dialog, class Mapping>
void MappingsListView::runDialog(std::shared_ptr<Dialog>& holder, const Mapping& mapping, const ControlMappingId& id) {
    holder = makeGuiShared<Dialog>(this);
    bus().addListener(holder);
    holder->setMapping(mapping, id);
    ModalDialogs::exec(holder.get());
    bus().removeListener(holder);
    holder.reset();
}

void MappingsListView::editAction() {
    QList<QTreeWidgetItem*> selected = selectedItems();
    // Editing needs exactly one selected row.
    if (selected.size() != 1) return;
    auto* row = dynamic_cast<EditMappingsTreeWidgetItem*>(selected.first());
    if (!row) return;
    ControlMappingId id = row->getControlMappingId();
    ControlMapping& mapping = row->getControlMapping();
    switch (id.getType()) {
    case MAPPING_TYPE_KEY:
        runDialog(keyboardDialog, mapping.getMappingKey(), id);
        break;
    case MAPPING_TYPE_MIDI:
        runDialog(midiDialog, mapping.getMappingMidi(), id);
        break;
    case MAPPING_TYPE_DMX:
        runDialog(dmxDialog, mapping.getMappingDmx(), id);
        break;
    default:
        T_StaticSingleton<Trace>::Instance().UserError("Not supported type");
        break;
    }
    // The answer refills the list (and so ends the row used above).
    bus().postSignal(RequestControlMappings);
}

void MappingsListView::deleteAction() {
    // Items of any other type are skipped; an empty selection still posts an empty list.
    std::vector<ControlMappingId> ids;
    for (QTreeWidgetItem* item : selectedItems())
        if (auto* row = dynamic_cast<EditMappingsTreeWidgetItem*>(item)) ids.push_back(row->getControlMappingId());
    bus().postEvent(new GenericListEvent<ControlMappingId>(DeleteControlMappings, ids));
    bus().postSignal(RequestControlMappings);
}

void MappingsListView::mousePressEvent(QMouseEvent* event) {
    // Set for the whole press so selectionHasChanged can tell a mouse selection from a keyboard
    // one.
    mousePressed = true;
    QTreeWidget::mousePressEvent(event);
}

void MappingsListView::mouseReleaseEvent(QMouseEvent* event) {
    mousePressed = false;
    QTreeWidget::mouseReleaseEvent(event);
}

void MappingsListView::keyPressEvent(QKeyEvent* event) {
    // Backspace and Delete delete the selected rows and do not reach the tree.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteAction();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
