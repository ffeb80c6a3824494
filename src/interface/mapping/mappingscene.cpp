/*
 * Fits the LED canvas into the scene rectangle, paints the latest output frame and a per-unit grid
 * behind the items, and steers mouse drags of mapping items into undo commands. layoutCanvas
 * computes the canvas rectangle (canvasLeft, canvasTop, canvasSceneWidth, canvasSceneHeight),
 * which painting, frame invalidation and the view's drop mapping all read. A drag runs press,
 * move, release. The press records the active handle and passes the press to each item involved.
 * Each move goes to every selected item. The release picks a move, rotate or resize command by
 * that handle. Frames pass through showOutputFrame into a QImage and reach doRedraw through the
 * invokeRedraw signal. The id hashes stay current through rememberItem and forgetItem.
 */
#include "mapping/mappingscene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QVarLengthArray>

#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/MoveMappingItemCommand.h"
#include "common/RotateDeviceCommand.h"
#include "core/ServiceManager.h"
#include "mapping/ResizeMappingItemCommand.h"
#include "mapping/TrellNetDeviceGraphicsItem.h"
#include "mapping/ZoneGraphicsItem.h"
#include "model/Device.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

// The only pixelFormat value showOutputFrame accepts, together with 32 bits per pixel; the view's
// showTestPattern writes the same value into its bitmaps.
const int kPixelFormat32 = 3;

// Fills the device flag of every undo record built here; zones and any other mapping item kind
// give false.
bool isDevice(const MappingGraphicsItem* item) { return dynamic_cast<const TrellNetDeviceGraphicsItem*>(item); }

// Exactly, where Qt's own comparisons allow for rounding.
bool samePlace(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }
// snapOfDrag uses these two checks, so a snap that shifts a size or place by any amount, however
// small, is recorded.
bool sameSize(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }

}  // namespace

// Without the service, canvasWidth and canvasHeight stay 0, and layoutCanvas leaves an empty
// canvas rectangle until setCanvasSize gives a size.
MappingScene::MappingScene(QObject* parent) : QGraphicsScene(parent) {
    if (auto trellNet = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService()) {
        canvasWidth = trellNet->getMappingWidth();
        canvasHeight = trellNet->getMappingHeight();
    }
    // A default connection, so an emit from a thread other than the scene's is queued, and
    // doRedraw touches the pixmaps only on the scene's thread.
    connect(this, &MappingScene::invokeRedraw, this, &MappingScene::doRedraw);
}

// Leaves out selected items that are not mapping items; the order follows selectedItems().
QList<MappingGraphicsItem*> MappingScene::selectedCanvasItems() const {
    QList<MappingGraphicsItem*> list;
    for (QGraphicsItem* item : selectedItems())
        if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) list.append(canvasItem);
    return list;
}

// The scene rectangle is the view's size in pixels. The canvas rectangle is laid out first, so it
// is current before each item recomputes its geometry and position.
void MappingScene::setViewSize(int width, int height) {
    setSceneRect(0, 0, width, height);
    layoutCanvas();
    for (QGraphicsItem* item : items())
        if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) {
            canvasItem->updateGeometry();
            canvasItem->updatePosition();
        }
}

// Worked example: scene 1000x600 and canvas 200x100 units give ratio 2. First top=60, height=480
// and width=960. Since 960 > 800, width becomes 800, height 400 and top (600-400)/2=100. Then
// left=(1000-800)/2=100. A 100x100 canvas in the same scene stays at 480x480 with top 60 and left
// 260.
void MappingScene::layoutCanvas() {
    const double sceneWidth = sceneRect().width(), sceneHeight = sceneRect().height();
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        // No canvas yet: nothing to fit and no test pattern to size.
        canvasTop = canvasLeft = canvasSceneWidth = canvasSceneHeight = 0;
        gridCacheStale = true;
        return;
    }
    // Units per unit, so the fitted rectangle keeps the canvas aspect ratio.
    const double ratio = static_cast<double>(canvasWidth) / canvasHeight;
    // A 10% margin above and below; the height fills the rest.
    canvasTop = 0.1 * sceneHeight;
    canvasSceneHeight = sceneHeight - 2 * canvasTop;
    // A multiple of 4 pixels wide.
    canvasSceneWidth = static_cast<int>(canvasSceneHeight * ratio) & ~3;
    // Too wide for 80% of the scene: width is capped, height follows from the ratio, and the
    // rectangle is centred vertically.
    if (canvasSceneWidth > 0.8 * sceneWidth) {
        canvasSceneWidth = 0.8 * sceneWidth;
        canvasSceneHeight = canvasSceneWidth / ratio;
        canvasTop = (sceneHeight - canvasSceneHeight) * 0.5;
    }
    // The test pattern is rendered at the canvas rectangle's size.
    EnginePost::post(new GenericPairEvent<int, int>(TestPatternCommand, static_cast<int>(canvasSceneWidth),
                                                     static_cast<int>(canvasSceneHeight)));
    // Computed after the width is final, so the canvas is centred horizontally whichever branch
    // ran.
    canvasLeft = (sceneWidth - canvasSceneWidth) * 0.5;
    // The cached grid pixmap has the old canvas size and must be redrawn.
    gridCacheStale = true;
}

// Stores the size in canvas units, re-fits the rectangle, then passes the same units to each item.
void MappingScene::setCanvasSize(int width, int height) {
    canvasWidth = width;
    canvasHeight = height;
    layoutCanvas();
    for (QGraphicsItem* item : items())
        if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) canvasItem->setCanvasSize(width, height);
    gridCacheStale = true;
}

// The cache pixmap's size is zoom times the canvas rectangle, so any zoom change invalidates it.
void MappingScene::setZoom(double value) {
    for (QGraphicsItem* item : items())
        if (auto* canvasItem = dynamic_cast<MappingGraphicsItem*>(item)) canvasItem->setZoom(value);
    zoom = value;
    gridCacheStale = true;
}

// An id with no device item is ignored.
void MappingScene::setDeviceFilteredOut(ID_TYPE id, bool filteredOut) {
    if (TrellNetDeviceGraphicsItem* device = deviceItem(id)) device->setFilteredOut(filteredOut);
}

// QHash::insert replaces an existing entry, so a second item with the same id takes over the slot.
// Items that are neither devices nor zones are not kept.
void MappingScene::rememberItem(MappingGraphicsItem* item) {
    if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item))
        devicesById.insert(device->getId(), device);
    else if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(item))
        zonesById.insert(zone->getId(), zone);
}

// Both hashes are checked, because a device and a zone may share an id value.
void MappingScene::forgetItem(MappingGraphicsItem* item) {
    // Compared by address: an item being destroyed is no longer of its own kind.
    const ID_TYPE id = item->getId();
    // An entry is removed only while it still points at this very item, so an entry already taken
    // over by another item with the same id stays.
    if (static_cast<MappingGraphicsItem*>(devicesById.value(id, nullptr)) == item) devicesById.remove(id);
    if (static_cast<MappingGraphicsItem*>(zonesById.value(id, nullptr)) == item) zonesById.remove(id);
}

// The topmost item at the event's scene position; the identity transform is passed as the device
// transform.
QGraphicsItem* MappingScene::itemUnderEvent(QGraphicsSceneMouseEvent* event) {
    return itemAt(event->scenePos(), QTransform());
}

// ---------------------------------------------------------------- frames

void MappingScene::showOutputFrame(std::shared_ptr<CBitMap> bitmap) {
    // Only 32-bit frames with the expected format and pixel data are shown; anything else is
    // dropped without a repaint.
    if (!bitmap || bitmap->pixelFormat != kPixelFormat32 || bitmap->bitsPerPixel != 32 || !bitmap->data) return;
    const int width = bitmap->bounds.right - bitmap->bounds.left;
    const int height = bitmap->bounds.bottom - bitmap->bounds.top;
    if (width <= 0 || height <= 0) return;
    // Bytes actually copied per row: 4 per pixel, e.g. 2560 for a 640-pixel row.
    const qsizetype rowLength = static_cast<qsizetype>(bitmap->bitsPerPixel / 8) * width;
    // Rows that overlap would read past the end of the pixels.
    if (bitmap->rowBytes < rowLength) return;
    QImage image(width, height, QImage::Format_RGB32);
    // A failed allocation gives a null image, and a shorter scan line could not take the row.
    if (image.isNull() || image.bytesPerLine() < rowLength) return;
    const auto* source = static_cast<const uchar*>(bitmap->data);
    // Rows are read at the source stride. With rowBytes 2600 and rowLength 2560, the 40 padding
    // bytes at the end of each row are skipped.
    for (int row = 0; row < height; ++row)
        memcpy(image.scanLine(row), source + static_cast<qsizetype>(row) * bitmap->rowBytes, rowLength);
    // The image is a copy independent of the bitmap, so the bitmap may go once this returns.
    emit invokeRedraw(image, width, height);
}

// The width and height arguments are not used; the image carries its own size.
void MappingScene::doRedraw(const QImage& image, int, int) {
    backgroundPicture = QPixmap::fromImage(image, Qt::ThresholdDither | Qt::PreferDither);
    // fullUpdateNext starts true, so the first frame repaints the whole scene; requestFullUpdate
    // arms it again.
    if (fullUpdateNext) {
        update();
        fullUpdateNext = false;
    } else {
        // The items stay as they are: only the picture behind them changes.
        invalidate(QRectF(canvasLeft, canvasTop, canvasSceneWidth, canvasSceneHeight), BackgroundLayer);
    }
}

// The painter is shared with the rest of the scene paint, so the clip and translation are undone
// on return.
void MappingScene::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->save();
    painter->setClipRect(rect);
    const QRectF canvas(canvasLeft, canvasTop, canvasSceneWidth, canvasSceneHeight);
    // The frame is stretched over the canvas rectangle whatever its own pixel size.
    if (!backgroundPicture.isNull()) painter->drawPixmap(canvas, backgroundPicture, backgroundPicture.rect());
    if (showGrid && canvasSceneWidth > 0 && canvasSceneHeight > 0) {
        // Above zoom 2 the lines are drawn directly on each paint, instead of through a pixmap
        // zoom times the canvas size.
        if (zoom > 2) {
            painter->translate(canvasLeft, canvasTop);
            drawGrid(painter);
        } else {
            // The grid at screen resolution, redrawn only after a zoom or layout change.
            if (gridCacheStale) {
                // E.g. an 800x400 canvas rectangle at zoom 1.5 gives a 1200x600 cache.
                const QSize size(static_cast<int>(zoom * canvasSceneWidth), static_cast<int>(zoom * canvasSceneHeight));
                // Reallocated only when the size changes; otherwise the old pixmap is cleared and
                // reused.
                if (gridCache.size() != size) gridCache = QPixmap(size);
                // A size that truncates to zero gives a null pixmap, which is neither painted into
                // nor drawn.
                if (!gridCache.isNull()) {
                    gridCache.fill(Qt::transparent);
                    QPainter cache(&gridCache);
                    // drawGrid works in canvas scene units, so scaling by zoom fills the pixmap.
                    // Drawing it back into the canvas rectangle under the view's zoom maps one
                    // cache pixel to one screen pixel.
                    cache.scale(zoom, zoom);
                    drawGrid(&cache);
                }
                // Cleared even when the pixmap is null, so paints do not retry until the next
                // zoom, layout or size change.
                gridCacheStale = false;
            }
            if (!gridCache.isNull()) painter->drawPixmap(canvas, gridCache, QRectF(gridCache.rect()));
        }
    }
    painter->restore();
}

void MappingScene::drawGrid(QPainter* painter) const {
    if (canvasWidth <= 0 || canvasHeight <= 0) return;
    // One line per canvas unit. E.g. 200 units over 800 scene pixels gives a step of 4, so
    // vertical lines fall at 0, 4, … 800.
    const double stepX = canvasSceneWidth / canvasWidth, stepY = canvasSceneHeight / canvasHeight;
    // Also rejects NaN steps, which would otherwise loop forever.
    if (!(stepX > 0) || !(stepY > 0)) return;
    // Up to 512 lines stay on the stack; more spill to the heap.
    QVarLengthArray<QLineF, 512> lines;
    for (double x = 0; x <= canvasSceneWidth; x += stepX) lines.append(QLineF(x, 0, x, canvasSceneHeight));
    for (double y = 0; y <= canvasSceneHeight; y += stepY) lines.append(QLineF(0, y, canvasSceneWidth, y));
    QPen pen(QColor(180, 180, 240, 125));
    // A cosmetic pen stays one pixel wide under both the view's zoom and the cache's scale.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLines(lines.constData(), static_cast<int>(lines.size()));
}

// ---------------------------------------------------------------- drags

void MappingScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Qt's own press handling runs first, so its selection and grabbing are settled before the
    // drag state is set.
    QGraphicsScene::mousePressEvent(event);
    QGraphicsItem* top = itemUnderEvent(event);
    // A press beside every item belongs to the view's rubber band; a device
    // hidden by the filter cannot be dragged.
    if (!top || !(top->flags() & QGraphicsItem::ItemIsMovable)) return;
    // Only with this set do later moves go to the items instead of the default handler.
    mousePressed = true;
    // The pressed item takes part even when it is not selected yet.
    QList<QGraphicsItem*> list = selectedItems();
    if (!list.contains(top)) list.append(top);
    // The pressed item's handle is copied onto every item in the list, so all of them resize, turn
    // or move together.
    if (auto* item = dynamic_cast<MappingGraphicsItem*>(top)) activeHandle = item->getActiveHandle();
    for (QGraphicsItem* entry : list)
        if (auto* item = dynamic_cast<MappingGraphicsItem*>(entry)) {
            // Each item gets the press so it starts its own drag from this point.
            item->mousePressEvent(event);
            item->setActiveHandle(activeHandle);
        }
}

void MappingScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    // Without a press the default handling runs, such as hover and the view's rubber band.
    if (!mousePressed) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    QGraphicsItem* top = itemUnderEvent(event);
    // On the first move over an unselected item, the selection becomes that item alone, so only it
    // is dragged; later moves skip this because dragged is set.
    if (top && !dragged && !top->isSelected()) {
        for (QGraphicsItem* item : selectedItems()) item->setSelected(false);
        top->setSelected(true);
    }
    dragged = true;
    // The base handler is not called here, so Qt's own item moving does not act alongside the
    // items' drag code.
    for (MappingGraphicsItem* item : selectedCanvasItems()) item->mouseMoveEvent(event);
}

void MappingScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    mousePressed = false;
    // A press with no move posts nothing.
    if (dragged) {
        // Handle values from HANDLE_TOP_LEFT through HANDLE_BOTTOM count as resize handles.
        if (activeHandle >= HANDLE_TOP_LEFT && activeHandle <= HANDLE_BOTTOM)
            pushResizeCommand();
        else if (activeHandle == HANDLE_ROTATE)
            pushRotateCommand();
        else if (activeHandle == HANDLE_BODY)
            pushMoveCommand();
        activeHandle = HANDLE_NONE;
        dragged = false;
    }
    // Runs after the command is built, so the items still hold their drag state.
    QGraphicsScene::mouseReleaseEvent(event);
}

// Qt sends a double click in place of the second press, so the press path runs here to let that
// click start a drag too.
void MappingScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    mousePressEvent(event);
    QGraphicsScene::mouseDoubleClickEvent(event);
}

// One record per selected item, from where the drag started to where the item is now.
void MappingScene::pushMoveCommand() {
    std::vector<MovedMappingItem> moved;
    for (MappingGraphicsItem* item : selectedCanvasItems()) {
        const QPointF from = item->getStartPosition(), to = item->getCanvasPosition();
        moved.emplace_back(item->getId(), from.x(), from.y(), to.x(), to.y(), isDevice(item));
    }
    // Nothing selected: no command, and no snap is measured.
    if (moved.empty()) return;
    QUndoCommand* drag = snapOfDrag();
    // When a snap happened, the move becomes the second child of the snap's parent command.
    // QUndoCommand redoes children in order and undoes them in reverse.
    QUndoCommand* move = new MoveMappingItemCommand(moved, drag);
    postCommand(drag ? drag : move);
}

// Only devices are recorded, since zones are never turned.
void MappingScene::pushRotateCommand() {
    std::vector<RotateDeviceItem> turned;
    for (MappingGraphicsItem* item : selectedCanvasItems())
        if (isDevice(item)) turned.emplace_back(item->getId(), item->getStartItemRotation(), item->getItemRotation());
    if (turned.empty()) return;
    QUndoCommand* drag = snapOfDrag();
    QUndoCommand* turn = new RotateDeviceCommand(turned, drag);
    postCommand(drag ? drag : turn);
}

// With snapping on, the first move of a drag puts every item's size and place
// on whole units before the drag measures from there. A move or a turn carries
// neither the size nor that place, so the snap goes into the drag's undo step
// as its first part: the undo gives back the exact geometry from before the
// drag, the redo the snapped one. Null when the snap changed nothing.
QUndoCommand* MappingScene::snapOfDrag() const {
    // One record per selected item whose size or place the snap changed.
    std::vector<ResizeMappingItemRecord> records;
    for (MappingGraphicsItem* item : selectedCanvasItems()) {
        const QSizeF before = item->getSizeBeforeDrag(), snapped = item->getSnappedStartSize();
        const QPointF from = item->getPositionBeforeDrag(), to = item->getStartPosition();
        if (sameSize(before, snapped) && samePlace(from, to)) continue;
        records.emplace_back(item->getId(), SizeF(before.width(), before.height()),
                             SizeF(snapped.width(), snapped.height()), CoordinateF(from.x(), from.y()),
                             CoordinateF(to.x(), to.y()), isDevice(item));
    }
    if (records.empty()) return nullptr;
    // An empty parent that only groups the snap with the move or turn added after it; the caller
    // owns it.
    auto* drag = new QUndoCommand();
    new ResizeMappingItemCommand(records, drag);
    return drag;
}

// A resize record covers every selected item, changed or not, so no separate snap part is needed.
void MappingScene::pushResizeCommand() {
    std::vector<ResizeMappingItemRecord> records;
    for (MappingGraphicsItem* item : selectedCanvasItems()) {
        // From before the drag's snap: a resize carries the size and the place.
        const QSizeF from = item->getSizeBeforeDrag(), to = item->getSize();
        const QPointF start = item->getPositionBeforeDrag(), now = item->getCanvasPosition();
        records.emplace_back(item->getId(), SizeF(from.width(), from.height()), SizeF(to.width(), to.height()),
                             CoordinateF(start.x(), start.y()), CoordinateF(now.x(), now.y()), isDevice(item));
    }
    if (!records.empty()) postCommand(new ResizeMappingItemCommand(records));
}

// dx and dy are in canvas units, measured from each item's current position; no snap applies.
void MappingScene::moveSelectedItems(int dx, int dy) {
    std::vector<MovedMappingItem> moved;
    for (MappingGraphicsItem* item : selectedCanvasItems()) {
        const QPointF at = item->getCanvasPosition();
        moved.emplace_back(item->getId(), at.x(), at.y(), at.x() + dx, at.y() + dy, isDevice(item));
    }
    if (!moved.empty()) postCommand(new MoveMappingItemCommand(moved));
}
