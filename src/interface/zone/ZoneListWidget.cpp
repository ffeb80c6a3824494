/*
 * The zones list keeps one ZoneListItemWidget per zone as the item widget of a list entry. Bus
 * events come in through a ZoneListWidgetEventListener created with the list. receiveEvent
 * switches on the signal, casts the event to the type that signal carries and skips it when the
 * cast or its data is null. Rows are found by zone id with a linear scan, so ids are expected to
 * be unique; with duplicates, the first row wins.
 */
#include "zone/ZoneListWidget.h"

#include <algorithm>

#include "model/CoordinateF.h"
#include "model/SizeF.h"
#include "model/Zone.h"
#include "zone/ZoneListItemWidget.h"
#include "zone/ZoneListWidgetEventListener.h"

ZoneListWidget::ZoneListWidget(QWidget* parent) : QListWidget(parent) {
    listener = std::make_shared<ZoneListWidgetEventListener>(this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette colours = palette();
    // The same dark base in every colour group keeps the list from changing colour when its window
    // loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, QColor(50, 50, 50));
    setPalette(colours);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

// Copies of the shared listener handed out by getEventListener can outlive the list, so it is
// detached here.
ZoneListWidget::~ZoneListWidget() { listener->detach(); }

void ZoneListWidget::showEvent(QShowEvent*) { updateGeometries(); }

ZoneListItemWidget* ZoneListWidget::rowOf(long long zoneId) const {
    for (int i = 0; i < count(); ++i)
        if (auto* row = qobject_cast<ZoneListItemWidget*>(itemWidget(item(i))))
            if (row->getZoneId() == zoneId) return row;
    // Returns nullptr when no row has the id, and every caller then skips the event.
    return nullptr;
}

void ZoneListWidget::addRow(const Zone& zone) {
    auto* row = new ZoneListItemWidget(nullptr);
    row->setZone(zone);
    auto* entry = new QListWidgetItem();
    // The entry's height comes from the row's size as its form set it up, before the row is laid
    // out in the list.
    entry->setSizeHint(row->size());
    addItem(entry);
    // The list takes ownership of the row here, which is why it was created without a parent.
    setItemWidget(entry, row);
}

void ZoneListWidget::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case ZonesLoaded:
        if (auto loaded = std::dynamic_pointer_cast<GenericListPEvent<Zone>>(event)) {
            // clear() drops every existing row first, so a reload never keeps a stale zone; null
            // zones in the list are skipped.
            clear();
            for (Zone* zone : loaded->getList())
                if (zone) addRow(*zone);
        }
        break;
    case ZoneAdded:
        if (auto added = std::dynamic_pointer_cast<GenericPEvent<Zone>>(event))
            if (added->getData()) addRow(*added->getData());
        break;
    case ZoneRemoved:
        if (auto removed = std::dynamic_pointer_cast<IdEvent>(event))
            for (int i = 0; i < count(); ++i) {
                auto* row = qobject_cast<ZoneListItemWidget*>(itemWidget(item(i)));
                if (row && row->getZoneId() == removed->getId()) {
                    // Stops at the first row with the id; the other rows keep their order.
                    delete takeItem(i);
                    break;
                }
            }
        break;
    case ZoneVisibilityChanged:
    case ZoneNameChanged:
        if (auto changed = std::dynamic_pointer_cast<GenericPEvent<Zone>>(event))
            if (ZoneListItemWidget* row = changed->getData() ? rowOf(changed->getData()->getId()) : nullptr) {
                row->setZone(*changed->getData());
                if (event->getSignal() == ZoneNameChanged) row->closeEditor();
            }
        break;
    case ZoneMoved:
        if (auto moved = std::dynamic_pointer_cast<GenericIdEvent<CoordinateF>>(event))
            if (ZoneListItemWidget* row = rowOf(moved->getId())) row->moveTo(moved->getData().x, moved->getData().y);
        break;
    case ZoneResized:
        if (auto resized = std::dynamic_pointer_cast<GenericIdEvent<SizeF>>(event))
            if (ZoneListItemWidget* row = rowOf(resized->getId()))
                row->resizeTo(resized->getData().width, resized->getData().height);
        break;
    case EditZoneName:
        if (auto edited = std::dynamic_pointer_cast<IdEvent>(event))
            if (ZoneListItemWidget* row = rowOf(edited->getId())) row->startEditing();
        break;
    case ZoneSelectionChanged:
        // Every row is set, so an empty list clears all highlights. Each row costs one search of
        // the ids.
        if (auto selection = std::dynamic_pointer_cast<GenericListEvent<long long>>(event))
            for (int i = 0; i < count(); ++i)
                if (auto* row = qobject_cast<ZoneListItemWidget*>(itemWidget(item(i)))) {
                    const auto& ids = selection->getList();
                    row->setHighlighted(std::find(ids.begin(), ids.end(), row->getZoneId()) != ids.end());
                }
        break;
    default:
        break;
    }
}
