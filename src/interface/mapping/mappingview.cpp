/*
 * Shows the MappingScene and connects it to the engine: events from MappingViewEventListener reach
 * receiveEvent and are sorted by signal into device, zone and canvas handlers. Edits from events,
 * menus and keys become undo commands through postCommand or engine requests through EnginePost.
 * Some work goes through signals connected to the view's own slots, so a delivery from another
 * thread is queued onto the view's thread. Selection flows both ways. Scene changes go out through
 * selectionChanged as SetMappingSelection. Engine selections come back through
 * mappingSelectionUpdate, with applyingSelection keeping that from echoing. The view also holds
 * the pattern buttons, the device context menu, cursor choice, Ctrl-wheel zoom and device drops.
 */
#include "mapping/mappingview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "common/AddDeviceCommand.h"
#include "common/AddZoneCommand.h"
#include "common/CommandEvent.h"
#include "common/CropDeviceCanvasCommand.h"
#include "common/EnginePost.h"
#include "common/FlipDeviceCommand.h"
#include "common/ModalDialogs.h"
#include "common/MoveMappingItemCommand.h"
#include "common/RotateDeviceCommand.h"
#include "controllers/ControllerEvents.h"
#include "controllers/CropCanvasToDevicesEvent.h"
#include "core/ServiceManager.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "mapping/CustomRotateDialog.h"
#include "mapping/DeleteItemCommand.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/MappingResources.h"
#include "mapping/MappingViewEventListener.h"
#include "mapping/ResizeMappingItemCommand.h"
#include "mapping/SplitDeviceCommand.h"
#include "mapping/SplitDeviceDialog.h"
#include "mapping/TrellNetDeviceGraphicsItem.h"
#include "mapping/UnsplitDeviceCommand.h"
#include "mapping/UpdateDeviceArtNetCommand.h"
#include "mapping/ZoneGraphicsItem.h"
#include "mapping/mappingscene.h"
#include "model/Application.h"
#include "model/DeviceLockScope.h"
#include "model/MathTools.h"
#include "model/Message.h"
#include "playback/FrameReadyEvent.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// First list holds device ids, second zone ids, as selectionChanged fills them.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

// Limits of a cropped canvas in units, checked by cropToDevices.
const int kMinimumCanvas = 16;
const int kMaximumCanvas = 1024;

// Messages are posted to the engine instead of being shown here.
void showMessage(Message message) { EnginePost::post(new GenericEvent<Message>(ShowMessage, message)); }

using ControllerEvents::as;

bool contains(const std::vector<long long>& list, long long id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// May be null; every caller here checks before using it.
std::shared_ptr<Application> application() { return T_StaticSingleton<ServiceManager>::Instance().getApplication(); }

}  // namespace

MappingView::MappingView(QWidget* parent) : QGraphicsView(parent) {
    MappingResources::init();
    // The view paints all of its pixels, so Qt does not clear the viewport before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Parented to the view, so the scene and its items go with it.
    scene = new MappingScene(this);
    // The listener holds a pointer to this view until the destructor detaches it.
    listener = std::make_shared<MappingViewEventListener>(this);
    setDragMode(QGraphicsView::RubberBandDrag);
    setScene(scene);

    connect(scene, &QGraphicsScene::selectionChanged, this, &MappingView::selectionChanged);
    // Lets shared_ptr<Event> pass through queued connections such as callUpdateDevices.
    qRegisterMetaType<std::shared_ptr<Event>>("std::shared_ptr<Event>");
    connect(this, &MappingView::callUpdateDevices, this, &MappingView::updateDevices);
    connect(this, &MappingView::callClearDeletedDevices, this, &MappingView::clearDeletedDevices);
    connect(this, &MappingView::invokeMappingSelectionUpdate, this, &MappingView::mappingSelectionUpdate);

    setStyleSheet("background: transparent; border: none;");
    // A hotspot of -1,-1 puts it at the pixmap's centre.
    moveCursor = QCursor(QPixmap(":/Icons/Icons/Common/cursor-sizeall.png"), -1, -1);

    auto makePatternButton = [this](const char* icon) {
        auto* button = new QPushButton(this);
        button->setGeometry(0, 0, 48, 46);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(36, 38));
        // Buttons keep a plain arrow instead of the item cursors set on the viewport.
        button->setCursor(Qt::ArrowCursor);
        return button;
    };
    previousPatternButton = makePatternButton(":/Icons/Icons/Mapping/test-pattern-left.png");
    connect(previousPatternButton, &QPushButton::clicked, this, &MappingView::previousPattern);
    nextPatternButton = makePatternButton(":/Icons/Icons/Mapping/test-pattern-right.png");
    connect(nextPatternButton, &QPushButton::clicked, this, &MappingView::nextPattern);

    dragHintLabel = new QLabel("Drag device here to map it on the canvas", this);
    dragHintLabel->setStyleSheet("color : rgb(198, 198, 198); background-color : rgb(0, 0, 0); padding: 3px;");
    dragHintLabel->hide();

    horizontalScrollBar()->setCursor(Qt::ArrowCursor);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    // The normal zoom anchor; wheelEvent switches it only while it zooms.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
}

MappingView::~MappingView() {
    // No delivery reaches the view or its scene from here on, nor do the
    // scene's signals while its items go with it.
    listener->detachView();
    QObject::disconnect(scene, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- items

TrellNetDeviceGraphicsItem* MappingView::findDeviceItem(long long id) const { return scene->deviceItem(id); }

// Both lookups go through the scene's id hashes, not a walk over the items.
ZoneGraphicsItem* MappingView::findZoneItem(long long id) const { return scene->zoneItem(id); }

// Walks every scene item; the result is a snapshot, so callers may delete its entries while
// looping.
QList<TrellNetDeviceGraphicsItem*> MappingView::deviceItems() const {
    QList<TrellNetDeviceGraphicsItem*> list;
    for (QGraphicsItem* item : scene->items())
        if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item)) list.append(device);
    return list;
}

QList<ZoneGraphicsItem*> MappingView::zoneItems() const {
    QList<ZoneGraphicsItem*> list;
    for (QGraphicsItem* item : scene->items())
        if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(item)) list.append(zone);
    return list;
}

QList<TrellNetDeviceGraphicsItem*> MappingView::getSelectedDeviceItems() const {
    QList<TrellNetDeviceGraphicsItem*> list;
    for (QGraphicsItem* item : scene->selectedItems())
        if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item)) list.append(device);
    return list;
}

// Checks every item under the point, not only the topmost.
bool MappingView::isSelectedDeviceAt(const QPoint& viewPosition) const {
    for (QGraphicsItem* item : items(viewPosition))
        if (item->isSelected() && dynamic_cast<TrellNetDeviceGraphicsItem*>(item)) return true;
    return false;
}

// A null device adds nothing.
void MappingView::createDeviceItem(const Device* device) {
    if (!device) return;
    auto* item = new TrellNetDeviceGraphicsItem(device, canvasWidth, canvasHeight, zoom);
    item->setSnapToGrid(snapToGrid);
    scene->addItem(item);
    item->updateGeometry();
    // The device's centre in canvas units becomes the item's position.
    item->setCanvasPosition(device->getCenter().x, device->getCenter().y);
    // A new item comes unselected, and that is no selection change for the engine.
    const bool blocked = scene->blockSignals(true);
    scene->clearSelection();
    scene->blockSignals(blocked);
}

// Unlike a device, a new zone leaves the selection as it is.
void MappingView::addZoneItem(const Zone* zone) {
    if (!zone) return;
    auto* item = new ZoneGraphicsItem(zone, canvasWidth, canvasHeight, zoom);
    item->setSnapToGrid(snapToGrid);
    scene->addItem(item);
    item->updateGeometry();
    item->updatePosition();
}

// ---------------------------------------------------------------- engine events

void MappingView::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case RenderMappingCanvas:
        EnginePost::post(new GenericSharedPEvent<CBitMap>(MappingCanvasImage, scene->getCanvasBitmap()));
        break;
    case MappingModeEntered:
        // Entering mapping mode recomputes every item's geometry, then reports the selected
        // outputs.
        for (QGraphicsItem* item : scene->items())
            if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) canvasItem->updateGeometry();
        postOutputSelection();
        break;
    case RequestOutputSelection:
        postOutputSelection();
        break;
    case MappingSelectionChanged:
        // Through the signal, so the selection is applied on the view's thread.
        emit invokeMappingSelectionUpdate(event);
        break;
    case DevicesUpdated:
        // False marks an ordinary update; updateDevices moves and resizes items only for node
        // updates.
        emit callUpdateDevices(event, false);
        break;
    case NodeDevicesUpdated:
        emit callUpdateDevices(event, true);
        break;
    case TrellForceNodeSelected:
        scene->clearSelection();
        break;
    case RemoveSelectedArtNetDevices:
        deleteSelection();
        break;
    case SelectedDeviceOutputFrame:
    case MappingOutputFrame:
        // as<> gives null for a payload of another type, and then the frame is skipped.
        if (auto frame = as<FrameReadyEvent>(event)) scene->showOutputFrame(frame->getBitMap());
        break;
    case MoveSelectionLeft:
        // One canvas unit per arrow event, as one undo step.
        scene->moveSelectedItems(-1, 0);
        break;
    case MoveSelectionRight:
        scene->moveSelectedItems(1, 0);
        break;
    case MoveSelectionUp:
        scene->moveSelectedItems(0, -1);
        break;
    case MoveSelectionDown:
        scene->moveSelectedItems(0, 1);
        break;
    case ZonesLoaded:
    case ZoneRemoved:
    case ZoneVisibilityChanged:
    case ZoneAdded:
    case CreateZoneCommand:
    case ZoneSelectionChanged:
    case ZoneWidthEdited:
    case ZoneHeightEdited:
    case MoveZoneTo:
    case ZoneMoved:
    case ZoneResized:
        handleZoneEvent(event);
        break;
    case MappingViewCanvasResized:
    case ZoomChanged:
    case CropCanvasRequested:
    case CropCanvasToDevices:
    case ShowGridChanged:
    case SnapToGridChanged:
    case TestPatternChanged:
        handleCanvasEvent(event);
        break;
    default:
        handleDeviceEvent(event);
        break;
    }
}

void MappingView::handleDeviceEvent(const std::shared_ptr<Event>& event) {
    const Signal signal = event->getSignal();
    switch (signal) {
    case DeviceWidthEdited:
    case DeviceHeightEdited:
        // The flag tells editDeviceSize which dimension the value is for.
        if (auto e = as<GenericIdEvent<double>>(event)) editDeviceSize(e->getId(), e->getData(), signal == DeviceWidthEdited);
        break;
    case DeviceSubnetEdited:
    case DeviceUniverseEdited:
    case DeviceChannelEdited:
        if (auto e = as<GenericIdEvent<double>>(event)) editArtNetAddress(e->getId(), e->getData(), signal);
        break;
    case SetDeviceSubnet:
    case SetDeviceUniverse:
    case SetDeviceChannel:
        if (auto e = as<GenericIdEvent<double>>(event))
            if (TrellNetDeviceGraphicsItem* item = findDeviceItem(e->getId())) {
                // Truncated toward zero, so 3.9 becomes 3.
                const int value = static_cast<int>(e->getData());
                if (signal == SetDeviceSubnet)
                    item->setSubnet(value);
                else if (signal == SetDeviceUniverse)
                    item->setUniverse(value);
                else
                    item->setChannel(value);
            }
        break;
    case DeviceResized:
        // The second value selects the resized item when true.
        if (auto e = as<GenericIdPairEvent<SizeF, bool>>(event))
            if (TrellNetDeviceGraphicsItem* item = findDeviceItem(e->getId())) {
                item->setSize(e->getFirst().width, e->getFirst().height);
                if (e->getSecond()) item->setSelected(true);
                item->update();
            }
        break;
    case DevicesRotated:
        if (auto e = as<GenericListPEvent<Device>>(event))
            for (Device* device : e->getList())
                if (TrellNetDeviceGraphicsItem* item = device ? findDeviceItem(device->getUniqueId()) : nullptr) {
                    item->setItemRotation(device->getRotation());
                    item->setSelected(true);
                    item->update();
                }
        break;
    case MoveDeviceTo:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event))
            if (TrellNetDeviceGraphicsItem* item = findDeviceItem(e->getId())) {
                // From where the device is now, so that an undo puts it back there.
                const QPointF from = item->getCanvasPosition();
                postCommand(new MoveMappingItemCommand(e->getId(), true, from.x(), from.y(), e->getData().x, e->getData().y));
            }
        break;
    case ClearMappingScene:
        // Only device items go; zones stay.
        for (TrellNetDeviceGraphicsItem* item : deviceItems()) delete item;
        break;
    case DeviceMoved:
    case DeviceChanged:
        if (auto e = as<GenericPairEvent<Device*, bool>>(event))
            if (TrellNetDeviceGraphicsItem* item = e->getFirst() ? findDeviceItem(e->getFirst()->getUniqueId()) : nullptr) {
                item->setCanvasPosition(e->getFirst()->getCenter().x, e->getFirst()->getCenter().y);
                if (signal == DeviceMoved && e->getSecond()) item->setSelected(true);
                item->update();
            }
        break;
    case SelectDeviceItem:
        if (auto e = as<IdEvent>(event))
            if (TrellNetDeviceGraphicsItem* item = findDeviceItem(e->getId())) item->setSelected(true);
        break;
    case CreateAddDeviceCommand:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event))
            postCommand(new AddDeviceCommand(e->getId(), e->getData().x, e->getData().y));
        break;
    case DeviceMapped:
        if (auto e = as<GenericPEvent<Device>>(event)) {
            if (!e->getData()) break;
            // A device already on the canvas is shown once.
            delete findDeviceItem(e->getData()->getUniqueId());
            createDeviceItem(e->getData());
            // createDeviceItem cleared the selection silently; this selection does reach the
            // engine through selectionChanged.
            if (TrellNetDeviceGraphicsItem* item = findDeviceItem(e->getData()->getUniqueId())) item->setSelected(true);
            scene->update();
            // Keyboard focus here lets Delete and Backspace reach keyPressEvent.
            setFocus(Qt::OtherFocusReason);
        }
        break;
    case DeviceUnmapped:
        if (auto e = as<GenericPEvent<Device>>(event))
            if (e->getData()) delete findDeviceItem(e->getData()->getUniqueId());
        break;
    case MappedDeviceList:
        if (auto e = as<GenericListEvent<Device>>(event)) {
            // Clearing goes through the engine as a separate ClearMappingScene event, not through
            // a direct delete here.
            EnginePost::post(ClearMappingScene);
            for (const Device& device : e->getList()) {
                createDeviceItem(&device);
                scene->update();
            }
        }
        break;
    default:
        break;
    }
}

void MappingView::handleZoneEvent(const std::shared_ptr<Event>& event) {
    const Signal signal = event->getSignal();
    switch (signal) {
    case ZonesLoaded:
        if (auto e = as<GenericListPEvent<Zone>>(event)) {
            // A load replaces every zone item with items for the loaded list.
            for (ZoneGraphicsItem* item : zoneItems()) delete item;
            for (Zone* zone : e->getList()) addZoneItem(zone);
        }
        break;
    case ZoneRemoved:
        if (auto e = as<IdEvent>(event)) delete findZoneItem(e->getId());
        break;
    case ZoneVisibilityChanged:
        if (auto e = as<GenericPEvent<Zone>>(event))
            if (ZoneGraphicsItem* item = e->getData() ? findZoneItem(e->getData()->getId()) : nullptr)
                item->setVisible(e->getData()->isVisible());
        break;
    case ZoneAdded:
        if (auto e = as<GenericPEvent<Zone>>(event)) {
            addZoneItem(e->getData());
            scene->update();
        }
        break;
    case CreateZoneCommand:
        if (auto e = as<GenericPairEvent<std::string, RectD>>(event)) {
            const RectD& rect = e->getSecond();
            // The rectangle is rounded outward, top and left down, bottom and right up, so the
            // zone covers it all: top 1.4 and bottom 5.2 give 1 and 6.
            const Zone zone(e->getFirst(), static_cast<int>(std::floor(rect.top)), static_cast<int>(std::floor(rect.left)),
                            static_cast<int>(std::ceil(rect.bottom)), static_cast<int>(std::ceil(rect.right)), true);
            postCommand(new AddZoneCommand(zone));
        }
        break;
    case ZoneSelectionChanged:
        if (auto e = as<GenericListEvent<long long>>(event)) {
            // One selection change for the whole list, not one per zone.
            bool changed = false;
            // Blocked while the flags change; the one explicit call below stands for them all.
            const bool blocked = scene->blockSignals(true);
            for (ZoneGraphicsItem* item : zoneItems()) {
                const bool selected = contains(e->getList(), item->getId());
                if (item->isSelected() != selected) {
                    item->setSelected(selected);
                    changed = true;
                }
            }
            scene->blockSignals(blocked);
            if (changed) selectionChanged();
        }
        break;
    case ZoneWidthEdited:
    case ZoneHeightEdited:
        if (auto e = as<GenericIdEvent<double>>(event)) editZoneSize(e->getId(), e->getData(), signal == ZoneWidthEdited);
        break;
    case MoveZoneTo:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event))
            if (ZoneGraphicsItem* item = findZoneItem(e->getId())) {
                // A zone's position is its top-left corner, taken from where it is now so an undo
                // returns it there.
                const QPointF from = item->getZonePosition();
                postCommand(new MoveMappingItemCommand(e->getId(), false, from.x(), from.y(), e->getData().x, e->getData().y));
            }
        break;
    case ZoneMoved:
        if (auto e = as<GenericIdEvent<CoordinateF>>(event))
            if (ZoneGraphicsItem* item = findZoneItem(e->getId())) {
                // The scene's signals stay silent while the engine's own move is applied to the
                // item.
                const bool blocked = scene->blockSignals(true);
                item->setCanvasPosition(e->getData().x, e->getData().y);
                item->update();
                scene->blockSignals(blocked);
            }
        break;
    case ZoneResized:
        if (auto e = as<GenericIdEvent<SizeF>>(event))
            if (ZoneGraphicsItem* item = findZoneItem(e->getId())) {
                const bool blocked = scene->blockSignals(true);
                // The new size is set before the geometry is recomputed from it.
                item->setSize(e->getData().width, e->getData().height);
                item->updateGeometry();
                item->update();
                scene->blockSignals(blocked);
            }
        break;
    default:
        break;
    }
}

void MappingView::handleCanvasEvent(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case MappingViewCanvasResized:
        if (auto e = as<GenericIdEvent<SizeF>>(event)) {
            // The view keeps the size as sent; the scene gets it rounded up, so 199.2 becomes 200.
            canvasWidth = e->getData().width;
            canvasHeight = e->getData().height;
            scene->setCanvasSize(static_cast<int>(std::ceil(canvasWidth)), static_cast<int>(std::ceil(canvasHeight)));
            viewport()->update();
            // The selection is posted again after the canvas changes.
            selectionChanged();
        }
        break;
    case ZoomChanged:
        if (auto e = as<GenericIdEvent<double>>(event)) {
            const double z = e->getData();
            // A zoom of nothing would leave no picture and no way back.
            if (!(z > 0) || !std::isfinite(z)) break;
            scene->setZoom(z);
            zoom = z;
            // A uniform scale that replaces any earlier transform instead of adding to it.
            setTransform(QTransform(z, 0, 0, z, 0, 0));
        }
        break;
    case CropCanvasRequested: {
        // Cropping goes by the devices: without a selected one (zones alone
        // included) the canvas is cropped to all placed devices.
        const RectD rect = getSelectedDeviceItems().isEmpty() ? getItemsRect() : getSelectedItemsRect();
        EnginePost::post(new GenericEvent<RectD>(CropCanvasToRect, rect));
        break;
    }
    case CropCanvasToDevices:
        cropToDevices(event);
        break;
    case ShowGridChanged:
        if (auto e = as<GenericEvent<int>>(event)) {
            // Any nonzero value turns the grid on.
            scene->setShowGrid(e->getData() != 0);
            scene->update();
        }
        break;
    case SnapToGridChanged:
        if (auto e = as<GenericEvent<int>>(event)) {
            snapToGrid = e->getData() != 0;
            // Every mapping item gets the new setting, not just the selected ones.
            for (QGraphicsItem* item : scene->items())
                if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) canvasItem->setSnapToGrid(snapToGrid);
        }
        break;
    case TestPatternChanged:
        if (auto e = as<GenericEvent<unsigned int>>(event)) showTestPattern(e->getData());
        break;
    default:
        break;
    }
}

void MappingView::cropToDevices(const std::shared_ptr<Event>& event) {
    auto e = as<CropCanvasToDevicesEvent>(event);
    if (!e) return;
    const SizeF size = e->getNewSize();
    // Both limits are checked here, so that no command holds a size the controller refuses.
    if (!(size.width >= kMinimumCanvas) || !(size.height >= kMinimumCanvas)) {
        showMessage(MESSAGE_MINIMUM_CANVAS_SIZE);
        return;
    }
    if (size.width > kMaximumCanvas || size.height > kMaximumCanvas) {
        showMessage(MESSAGE_MAXIMUM_CANVAS_SIZE);
        return;
    }
    const CoordinateF shift = e->getTranslate();
    // The command gets the shift, the current canvas size and the new one.
    postCommand(new CropDeviceCanvasCommand(e->getDevices(), shift.x, shift.y, canvasWidth, canvasHeight, size.width,
                                     size.height));
}

// Worked example with snapping: width 4 centred at x 10 has edges 8 and 12. Typing 5: whole 5 is
// odd, the centre is whole, and growing gives step +0.5, so the centre becomes 10.5 with edges 8
// and 13. Typing 4 back: whole 4 is even, 10.5 has a fraction, and shrinking gives step -0.5, so
// the centre returns to 10. The left edge keeps its place both times.
void MappingView::editDeviceSize(long long id, double value, bool width) {
    TrellNetDeviceGraphicsItem* item = findDeviceItem(id);
    // Zero, negative and NaN values are ignored.
    if (!item || !(value > 0)) return;
    const QSizeF size = item->getSize();
    const QPointF before = item->getCanvasPosition();
    QPointF centre = before;
    if (snapToGrid) {
        // The centre moves so that the edges stay on whole units at the new
        // size; the move is part of the edit, so its undo puts the centre back.
        const int whole = static_cast<int>(value);
        const double current = width ? size.width() : size.height();
        const double step = current <= whole ? 0.5 : -0.5;
        const double c = width ? centre.x() : centre.y();
        const bool isWhole = c == std::trunc(c);
        if ((whole % 2 != 0 && isWhole) || (whole % 2 == 0 && c > std::trunc(c))) {
            if (width)
                centre.setX(c + step);
            else
                centre.setY(c + step);
        }
    }
    // Only the edited dimension changes; the other keeps its current value.
    const double newWidth = width ? value : size.width(), newHeight = width ? size.height() : value;
    // The command carries both sizes and both centres, so the undo gives back the size and the
    // centre.
    postCommand(new ResizeMappingItemCommand(id, true, true, size.width(), size.height(), newWidth, newHeight, before.x(),
                                      before.y(), centre.x(), centre.y()));
}

// The corner stays put, so a zone's size edit grows or shrinks it to the right or downward.
void MappingView::editZoneSize(long long id, double value, bool width) {
    ZoneGraphicsItem* item = findZoneItem(id);
    if (!item || !(value > 0)) return;
    const QSizeF size = item->getSize();
    const QPointF corner = item->getZonePosition();
    postCommand(new ResizeMappingItemCommand(id, false, true, size.width(), size.height(), width ? value : size.width(),
                                      width ? size.height() : value, corner.x(), corner.y(), corner.x(), corner.y()));
}

// Only the edited field goes into the command, with the item's current value as its undo value.
void MappingView::editArtNetAddress(long long id, double value, Signal signal) {
    TrellNetDeviceGraphicsItem* item = findDeviceItem(id);
    if (!item) return;
    auto* command = new UpdateDeviceArtNetCommand(id);
    const int typed = static_cast<int>(value);
    if (signal == DeviceSubnetEdited)
        command->setSubnet(item->getSubnet(), typed);
    else if (signal == DeviceUniverseEdited)
        command->setUniverse(item->getUniverse(), typed);
    else
        command->setChannel(item->getChannel(), typed);
    postCommand(command);
}

void MappingView::showTestPattern(unsigned int pattern) {
    const QString name = QString::fromStdString(StringTools::getPatternName(pattern));
    // RGB32 makes every pixel 4 bytes, which rowLength relies on.
    const QImage picture = QPixmap(name).toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        T_StaticSingleton<Trace>::Instance().UserError("MappingView: test pattern %s cannot be loaded.",
                                                       name.toUtf8().constData());
        return;
    }
    const int width = picture.width(), height = picture.height();
    // E.g. a 640-pixel pattern gives 2560 bytes per row.
    const qsizetype rowLength = static_cast<qsizetype>(width) * 4;
    auto* pixels = new uint8_t[static_cast<size_t>(rowLength) * height];
    // Rows are packed one after another, so rowBytes equals rowLength in the bitmap.
    for (int row = 0; row < height; ++row) memcpy(pixels + row * rowLength, picture.constScanLine(row), rowLength);
    auto* bitmap = new CBitMap{};
    bitmap->data = pixels;
    bitmap->bitsPerPixel = 32;
    bitmap->bounds = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bitmap->rowBytes = static_cast<int32_t>(rowLength);
    // The same format value the scene's showOutputFrame checks for.
    bitmap->pixelFormat = 3;
    // The pixel copy goes with the last share of the bitmap.
    std::shared_ptr<CBitMap> shared(bitmap, [](CBitMap* map) {
        delete[] static_cast<uint8_t*>(map->data);
        delete map;
    });
    EnginePost::post(new GenericSharedPEvent<CBitMap>(MappingCanvasImage, shared));
}

// Indexes of the selected devices; an empty list is posted too when none is selected.
void MappingView::postOutputSelection() {
    std::vector<int> indexes;
    for (TrellNetDeviceGraphicsItem* item : getSelectedDeviceItems()) indexes.push_back(item->getTrellNetIndex());
    EnginePost::post(new GenericListEvent<int>(OutputSelectionDevices, indexes));
}

// ---------------------------------------------------------------- device updates and selection

void MappingView::clearDeletedDevices(std::shared_ptr<Event> event) {
    auto update = as<DeviceUpdateEvent>(event);
    if (!update) return;
    DeviceUpdateEvent::DeviceList deleted = update->getDevicesToDelete();
    for (const auto& device : deleted) delete findDeviceItem(device->getUniqueId());
    if (!deleted.empty()) scene->update();
}

void MappingView::updateDevices(std::shared_ptr<Event> event, bool nodeUpdate) {
    auto update = as<DeviceUpdateEvent>(event);
    if (!update) return;
    // Deletions run first, before any device is added or updated.
    clearDeletedDevices(event);
    for (const auto& device : update->getDevicesToAdd())
        if (!findDeviceItem(device->getUniqueId()) && device->isMapped()) {
            createDeviceItem(device.get());
            scene->update();
        }
    for (const auto& device : update->getDevicesToUpdate()) {
        TrellNetDeviceGraphicsItem* item = findDeviceItem(device->getUniqueId());
        if (!item) continue;
        // The old strip lengths are read before updateNodeData replaces them.
        const int oldWidth = item->getDeviceWidth(), oldHeight = item->getDeviceHeight();
        item->updateNodeData(device.get());
        if (!nodeUpdate) continue;
        const QSizeF size = item->getSize();
        // A node update with a new canvas size takes the device's centre and size as they are.
        if (device->getSize().width != size.width() || device->getSize().height != size.height()) {
            item->setCanvasPosition(device->getCenter().x, device->getCenter().y);
            item->setSize(device->getSize().width, device->getSize().height);
            item->update();
        } else if (oldWidth != device->getDeviceWidth() || oldHeight != device->getDeviceHeight()) {
            // The strip got longer or shorter: the item follows, its left edge staying.
            const double newWidth = device->getDeviceWidth();
            const QPointF centre = item->getCanvasPosition();
            // E.g. width 10 at centre 20 (left 15) going to 14 gives x = 20 + 2 = 22, leaving the
            // left edge at 15.
            const double x = centre.x() + (newWidth - size.width()) * 0.5;
            item->setCanvasPosition(x, centre.y());
            // Run at once and not posted, so this resize adds no undo step.
            ResizeMappingItemCommand(item->getId(), true, false, size.width(), size.height(), newWidth,
                                     size.height(), x, centre.y(), x, centre.y())
                .redo();
        }
    }
}

void MappingView::selectionChanged() {
    // While mappingSelectionUpdate applies the engine's selection, changes are not sent back.
    if (applyingSelection) return;
    std::vector<long long> devices, zones;
    for (QGraphicsItem* item : scene->selectedItems()) {
        if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item))
            devices.push_back(device->getId());
        else if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(item))
            zones.push_back(zone->getId());
    }
    // Any selected device hides the drag hint; a lone zone with no device is reported as the
    // selected zone.
    if (!devices.empty())
        EnginePost::post(new GenericIdEvent<bool>(ShowDragHint, 0, false));
    else if (zones.size() == 1)
        EnginePost::post(new IdEvent(ZoneSelected, zones[0]));
    // Always posted, also with both lists empty.
    EnginePost::post(new SelectionEvent(SetMappingSelection, devices, zones));
}

void MappingView::mappingSelectionUpdate(std::shared_ptr<Event> event) {
    auto selection = as<SelectionEvent>(event);
    if (!selection) return;
    // The engine's device selection is kept for addDeviceWithButton.
    selectedDeviceIds = selection->getFirst();
    applyingSelection = true;
    // Zone selection is not applied here, only device selection.
    for (TrellNetDeviceGraphicsItem* item : deviceItems()) item->setSelected(contains(selectedDeviceIds, item->getId()));
    applyingSelection = false;
}

void MappingView::refreshSelection() {
    viewport()->update();
    selectionChanged();
}

// ---------------------------------------------------------------- buttons

void MappingView::addDeviceWithButton() {
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    // Cases in order: two or more engine-selected devices, then one. For one, a selected device
    // item means it is already mapped; otherwise it is added at the canvas centre, e.g. (100, 50)
    // on a 200x100 canvas. Without an engine selection, the scene selection decides the message.
    if (selectedDeviceIds.size() >= 2) {
        showMessage(MESSAGE_ONE_DEVICE_FOR_MAPPING);
    } else if (selectedDeviceIds.size() == 1) {
        if (!getSelectedDeviceItems().isEmpty())
            showMessage(MESSAGE_DEVICE_ALREADY_MAPPED);
        else
            EnginePost::post(new GenericIdEvent<CoordinateF>(AddDeviceAt, selectedDeviceIds[0],
                                                             CoordinateF(canvasWidth * 0.5, canvasHeight * 0.5)));
    } else if (selected.size() >= 2) {
        showMessage(MESSAGE_ONE_DEVICE_FOR_MAPPING);
    } else {
        showMessage(selected.size() == 1 ? MESSAGE_DEVICE_ALREADY_MAPPED : MESSAGE_NO_SELECTED_DEVICES);
    }
}

void MappingView::addZone() {
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    // A zone is built around selected devices, so a selection is required and must hold no zone.
    if (selected.isEmpty()) {
        showMessage(MESSAGE_NO_SELECTED_DEVICES);
        return;
    }
    for (QGraphicsItem* item : selected)
        if (dynamic_cast<ZoneGraphicsItem*>(item)) {
            showMessage(MESSAGE_ONLY_DEVICES_FOR_ZONE);
            return;
        }
    EnginePost::post(new GenericEvent<RectD>(NewZoneRect, getSelectedItemsRect()));
}

void MappingView::previousPattern() {
    const QList<TrellNetDeviceGraphicsItem*> selected = getSelectedDeviceItems();
    // -1 stands for no single device, when zero or several devices are selected.
    EnginePost::post(new IdEvent(PreviousPattern, selected.size() == 1 ? selected[0]->getId() : -1));
    viewport()->update();
}

void MappingView::nextPattern() {
    const QList<TrellNetDeviceGraphicsItem*> selected = getSelectedDeviceItems();
    EnginePost::post(new IdEvent(NextPattern, selected.size() == 1 ? selected[0]->getId() : -1));
    viewport()->update();
}

RectD MappingView::devicesRect(const QList<QGraphicsItem*>& list) const {
    // An empty list gives the whole canvas. A list with items but no device keeps the start values
    // below.
    if (list.isEmpty()) return RectD(0, canvasHeight, 0, canvasWidth);
    // The start values are the extremes of a 32-bit int, as the controller expects them.
    RectD rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN);
    for (QGraphicsItem* entry : list) {
        auto* item = dynamic_cast<TrellNetDeviceGraphicsItem*>(entry);
        if (!item) continue;
        const QPointF centre = item->getCanvasPosition();
        const QSizeF size = item->getSize();
        // E.g. centre (10, 5) and size 4x2 give left 8, top 4, right 12, bottom 6.
        double left = centre.x() - size.width() / 2, top = centre.y() - size.height() / 2;
        double right = left + size.width(), bottom = top + size.height();
        // A turned device gets these edges passed through MathTools::rectForRotated with its angle
        // before they count.
        if (item->getItemRotation() != 0) MathTools::rectForRotated(left, right, top, bottom, item->getItemRotation());
        rect.left = std::min(rect.left, left);
        rect.top = std::min(rect.top, top);
        rect.right = std::max(rect.right, right);
        rect.bottom = std::max(rect.bottom, bottom);
    }
    return rect;
}

RectD MappingView::getItemsRect() const { return devicesRect(scene->items()); }

RectD MappingView::getSelectedItemsRect() const { return devicesRect(scene->selectedItems()); }

// ---------------------------------------------------------------- canvas edits from the menu and keys

void MappingView::flipSelectedDevices(bool horizontal) {
    std::vector<FlipDeviceItem> flips;
    std::shared_ptr<Application> model = application();
    // The lock is held while the mapped devices' flips are read.
    DeviceLockScope lock(model);
    for (TrellNetDeviceGraphicsItem* item : getSelectedDeviceItems()) {
        const Device* device = model ? model->getMappedDevice(item->getId()) : nullptr;
        if (!device) continue;
        const uint8_t vertical = device->getFlipVertical() ? 1 : 0, sideways = device->getFlipHorizontal() ? 1 : 0;
        // Each record holds the new vertical and horizontal flips first, then the current ones for
        // the undo; only the chosen axis is toggled.
        if (horizontal)
            flips.emplace_back(item->getId(), vertical, !sideways, vertical, sideways);
        else
            flips.emplace_back(item->getId(), !vertical, sideways, vertical, sideways);
    }
    postCommand(new FlipDeviceCommand(flips));
}

void MappingView::rotateSelectedDevices(int delta) {
    std::vector<RotateDeviceItem> turns;
    for (TrellNetDeviceGraphicsItem* item : getSelectedDeviceItems()) {
        // E.g. 315 + 90 = 405 becomes 45, and 30 - 45 = -15 becomes 345.
        int rotation = item->getItemRotation() + delta;
        if (rotation >= 360) rotation %= 360;
        if (rotation < 0) rotation += 360;
        turns.emplace_back(item->getId(), item->getItemRotation(), rotation);
    }
    if (!turns.empty()) postCommand(new RotateDeviceCommand(turns));
}

void MappingView::splitSelectedDevice() {
    const QList<TrellNetDeviceGraphicsItem*> selected = getSelectedDeviceItems();
    // Needs exactly one selected device at least 2 wide.
    if (selected.size() != 1 || selected[0]->getDeviceWidth() < 2) return;
    SplitDeviceDialog dialog(selected[0]->getDeviceWidth(), nullptr);
    if (ModalDialogs::exec(&dialog) != QDialog::Accepted) return;
    // The split runs at once outside the undo stack, and the engine is then asked to clear that
    // stack.
    SplitDeviceCommand(selected[0]->getId(), dialog.getSplitPosition()).redo();
    EnginePost::post(ClearUndoStack);
}

void MappingView::unsplitSelectedDevice(bool all) {
    const QList<TrellNetDeviceGraphicsItem*> selected = getSelectedDeviceItems();
    if (selected.size() != 1) return;
    // Same as the split: run at once, then the undo stack is cleared.
    UnsplitDeviceCommand(selected[0]->getId(), all).redo();
    EnginePost::post(ClearUndoStack);
}

void MappingView::deleteSelection() {
    std::vector<Device> devices;
    std::vector<Zone> zones;
    std::shared_ptr<Application> model = application();
    // The lock covers reading the placed devices' flips.
    DeviceLockScope lock(model);
    for (QGraphicsItem* entry : scene->selectedItems()) {
        if (auto* item = dynamic_cast<TrellNetDeviceGraphicsItem*>(entry)) {
            // A snapshot of the item's id, centre, size and rotation, so the delete command can
            // restore it.
            Device device;
            device.setUniqueId(item->getId());
            device.setCenter(CoordinateF(item->getCanvasPosition().x(), item->getCanvasPosition().y()));
            device.setSize(SizeF(item->getSize().width(), item->getSize().height()));
            device.setRotation(item->getItemRotation());
            // The flips come back with an undo too.
            if (const Device* placed = model ? model->getMappedDevice(item->getId()) : nullptr) {
                device.setFlipHorizontal(placed->getFlipHorizontal());
                device.setFlipVertical(placed->getFlipVertical());
            }
            devices.push_back(device);
        } else if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(entry)) {
            // The zone item's kept copy holds its latest geometry.
            zones.push_back(zone->getKeptZone());
        }
    }
    // Nothing to delete makes no step the user would have to undo for nothing.
    if (devices.empty() && zones.empty()) return;
    postCommand(new DeleteItemCommand(devices, zones));
}

// ---------------------------------------------------------------- mouse, wheel, keys, drops

void MappingView::showDeviceMenu(QMouseEvent* event) {
    const QList<TrellNetDeviceGraphicsItem*> selected = getSelectedDeviceItems();
    // The menu opens only over a selected device.
    if (selected.isEmpty() || !isSelectedDeviceAt(event->pos())) return;
    QMenu menu;
    QAction* flipHorizontal = menu.addAction(tr("Flip Horizontal"));
    QAction* flipVertical = menu.addAction(tr("Flip Vertical"));
    menu.addSeparator();
    QAction* split = menu.addAction(tr("Split Device"));
    // Split is offered only for one splittable device; unsplitting also needs more than one
    // segment.
    split->setEnabled(selected.size() == 1 && selected[0]->isSplittable());
    QAction* unsplitAfter = menu.addAction(tr("Unsplit After"));
    QAction* unsplitAll = menu.addAction(tr("Unsplit All"));
    const bool joinable = split->isEnabled() && selected[0]->getNumberOfSegments() > 1;
    unsplitAfter->setEnabled(joinable);
    unsplitAll->setEnabled(joinable);
    menu.addSeparator();
    QMenu* rotate = menu.addMenu(tr("Rotate"));
    const QString degree(QChar(0x00B0));
    const struct {
        const char* text;
        int degrees;
    } steps[] = {{QT_TR_NOOP("Rotate 45"), 45},
                 {QT_TR_NOOP("Rotate 90"), 90},
                 {QT_TR_NOOP("Rotate 180"), 180},
                 {QT_TR_NOOP("Rotate -45"), -45},
                 {QT_TR_NOOP("Rotate -90"), -90}};
    // The texts are marked for translation and translated here, with a degree sign appended; each
    // action's data holds its angle.
    for (const auto& step : steps) rotate->addAction(tr(step.text) + degree)->setData(step.degrees);
    QAction* rotateBy = rotate->addAction(tr("Rotate by..."));

    // Null when the menu is closed without a choice.
    QAction* chosen = ModalDialogs::execMenu(&menu, event->globalPosition().toPoint());
    if (!chosen) return;
    if (chosen == flipHorizontal || chosen == flipVertical) {
        flipSelectedDevices(chosen == flipHorizontal);
    } else if (chosen == split) {
        splitSelectedDevice();
    } else if (chosen == unsplitAfter || chosen == unsplitAll) {
        unsplitSelectedDevice(chosen == unsplitAll);
    } else if (chosen == rotateBy) {
        CustomRotateDialog dialog(nullptr);
        dialog.setModal(true);
        // A cancelled dialog or an angle of 0 turns nothing.
        const int angle = ModalDialogs::exec(&dialog) == QDialog::Accepted ? dialog.getAngle() : 0;
        if (angle != 0) rotateSelectedDevices(angle);
    } else if (chosen->data().isValid()) {
        rotateSelectedDevices(chosen->data().toInt());
    }
}

void MappingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click never changes the selection.
        showDeviceMenu(event);
        return;
    }
    const QList<QGraphicsItem*> under = items(event->pos());
    // Every item drops to z 0, and the chosen one is raised to 1 so Qt's press and the scene's
    // itemAt land on it.
    for (QGraphicsItem* item : scene->items()) item->setZValue(0);
    const QPointF point = mapToScene(event->pos());
    QGraphicsItem* top = nullptr;
    // The first item whose handle is hit wins, in Qt's top-down order.
    for (QGraphicsItem* item : under)
        if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item))
            if (canvasItem->isOnHandle(point)) {
                top = item;
                break;
            }
    if (!top)
        for (QGraphicsItem* item : under)
            if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item))
                if (canvasItem->isOnFrameBorder(point)) top = item;
    if (!top)
        for (QGraphicsItem* item : under)
            if (item->isSelected()) top = item;
    // With nothing else chosen, the topmost item under the point takes the press.
    if (!top && !under.isEmpty()) top = under.first();
    if (top) top->setZValue(1);
    // Qt's press runs after the raise, so the scene sees the new order.
    QGraphicsView::mousePressEvent(event);
    updateCursor(event->pos());
}

QCursor MappingView::handleCursor(MappingGraphicsItem* item, const QPointF& scenePosition) const {
    // Corner, edge and rotate handles get matching cursors; the body and no handle get moveCursor.
    switch (item->handleAt(item->mapFromScene(scenePosition), scenePosition)) {
    case HANDLE_TOP_LEFT:
    case HANDLE_BOTTOM_RIGHT:
        return QCursor(Qt::SizeFDiagCursor);
    case HANDLE_TOP_RIGHT:
    case HANDLE_BOTTOM_LEFT:
        return QCursor(Qt::SizeBDiagCursor);
    case HANDLE_LEFT:
    case HANDLE_RIGHT:
        return QCursor(Qt::SizeHorCursor);
    case HANDLE_TOP:
    case HANDLE_BOTTOM:
        return QCursor(Qt::SizeVerCursor);
    case HANDLE_ROTATE:
        return QCursor(QPixmap(":/Icons/Icons/Mapping/rotate-arrow.png"), -1, -1);
    default:
        return moveCursor;
    }
}

void MappingView::updateCursor(const QPoint& viewPosition) {
    const QList<QGraphicsItem*> under = items(viewPosition);
    const QPointF point = mapToScene(viewPosition);
    for (QGraphicsItem* item : under) {
        auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item);
        // An unselected item's border under the point shows a pointing hand, even over a selected
        // item.
        if (canvasItem && !item->isSelected() && canvasItem->isOnFrameBorder(point)) {
            viewport()->setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    MappingGraphicsItem* selected = nullptr;
    // The last selected item in the list, the lowest in stacking order, decides the cursor.
    for (QGraphicsItem* item : under)
        if (item->isSelected())
            if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) selected = canvasItem;
    if (selected)
        viewport()->setCursor(handleCursor(selected, point));
    else
        viewport()->setCursor(under.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void MappingView::mouseMoveEvent(QMouseEvent* event) {
    // Without buttons the cursor follows hover.
    if (event->buttons() == Qt::NoButton) updateCursor(event->pos());
    // During a left drag the first border hit fixes the cursor until release, so it does not
    // change as the mouse crosses other items.
    if (!cursorLocked && event->buttons() == Qt::LeftButton) {
        const QPointF point = mapToScene(event->pos());
        for (QGraphicsItem* item : items(event->pos()))
            if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item))
                if (canvasItem->isOnFrameBorder(point)) {
                    viewport()->setCursor(handleCursor(canvasItem, point));
                    cursorLocked = true;
                }
        // A pointing hand left over from hovering becomes the move cursor once the drag starts.
        if (viewport()->cursor().shape() == Qt::PointingHandCursor) viewport()->setCursor(moveCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void MappingView::mouseReleaseEvent(QMouseEvent* event) {
    // The next drag may pick its cursor again.
    cursorLocked = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void MappingView::wheelEvent(QWheelEvent* event) {
    // Only Ctrl alone zooms; any other wheel event scrolls as usual.
    if (event->modifiers() != Qt::ControlModifier) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // The toolbar answers at once with the new zoom, applied under the mouse.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // An angle of zero counts as zooming out.
    if (event->angleDelta().y() > 0)
        emit zoomIn();
    else
        emit zoomOut();
    // Back to the centre anchor used for zoom changes from the toolbar.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
}

void MappingView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // Deletion goes through the engine and comes back as RemoveSelectedArtNetDevices, which
        // runs deleteSelection.
        EnginePost::post(RemoveSelectedArtNetDevices);
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void MappingView::resizeEvent(QResizeEvent*) {
    // The scene takes the view's pixel size, so the canvas is re-fitted on every resize.
    scene->setViewSize(width(), height());
    // The centre of the scene rectangle.
    centerOn(width() / 2, height() / 2);
    placeOverlayWidgets();
}

void MappingView::placeOverlayWidgets() {
    // The overlays sit above the horizontal scroll bar only while it is visible.
    const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    const int bottom = height() - bar;
    previousPatternButton->move(0, bottom - previousPatternButton->height());
    // The next button overlaps the previous one by 2 pixels.
    nextPatternButton->move(previousPatternButton->width() - 2, bottom - nextPatternButton->height());
    const QSize hint = dragHintLabel->sizeHint();
    // The hint is centred horizontally, 5 pixels above the bottom.
    dragHintLabel->move((width() - hint.width()) / 2, bottom - hint.height() - 5);
}

void MappingView::dragEnterEvent(QDragEnterEvent* event) {
    // Only a device dragged from this program's device list, with its id.
    long long id = 0;
    if (!DeviceDragMimeData::readDeviceId(event->mimeData(), id)) {
        // 0 marks that no device drag is under way, which dropEvent checks.
        draggedDeviceId = 0;
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    draggedDeviceId = id;
    QGraphicsView::dragEnterEvent(event);
}

// The base handler is not run, so the scene receives no drag moves.
void MappingView::dragMoveEvent(QDragMoveEvent*) {}

void MappingView::dropEvent(QDropEvent* event) {
    const double sceneWidth = scene->getCanvasSceneWidth(), sceneHeight = scene->getCanvasSceneHeight();
    // A drop needs a device id and a canvas with both sizes positive, in units and on screen.
    if (draggedDeviceId == 0 || !(canvasWidth > 0) || !(canvasHeight > 0) || !(sceneWidth > 0) || !(sceneHeight > 0)) {
        event->ignore();
        return;
    }
    const QPointF point = mapToScene(event->position().toPoint());
    // The drop point in canvas units, rounded to the nearest whole unit.
    const double x = std::floor((point.x() - scene->getCanvasLeft()) / (sceneWidth / canvasWidth) + 0.5);
    const double y = std::floor((point.y() - scene->getCanvasTop()) / (sceneHeight / canvasHeight) + 0.5);
    // The engine is asked to place the device at that unit.
    EnginePost::post(new GenericIdEvent<CoordinateF>(AddDeviceAt, draggedDeviceId, CoordinateF(x, y)));
    QGraphicsView::dropEvent(event);
}
