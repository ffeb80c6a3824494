/*
 * Holds the shared behaviour of a device or zone on the mapping canvas: conversion between canvas
 * units and scene pixels, the frame and handle geometry, hit tests, painting, and drags.
 * Subclasses supply the frame size through updateGeometry, resizeWithHandle, handleAt, pen colour,
 * and whether the item is a device. Scale factors are worked out again from the owning
 * MappingScene before each use. A drag begins on the press and records its start values on the
 * first move, which may also snap them. Each later move is measured from those recorded values, so
 * an error in one step does not add up over the drag.
 */
#include "mapping/MappingGraphicsItem.h"

#include <cmath>
#include <string>

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTransform>

#include "common/EnginePost.h"
#include "mapping/mappingscene.h"

MappingGraphicsItem::MappingGraphicsItem(double canvasWidth, double canvasHeight, double zoom)
    : canvasSize(canvasWidth, canvasHeight), zoom(zoom) {
    setFlags(ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
}

MappingGraphicsItem::~MappingGraphicsItem() {
    // Still in the scene here: the toolkit removes it only after this.
    if (auto* owner = dynamic_cast<MappingScene*>(scene())) owner->forgetItem(this);
}

QVariant MappingGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    // ItemSceneChange comes while scene() is still the old scene, and ItemSceneHasChanged comes
    // once it is the new one, so each scene forgets or remembers the item that is actually leaving
    // or arriving.
    if (change == ItemSceneChange) {
        if (auto* owner = dynamic_cast<MappingScene*>(scene())) owner->forgetItem(this);
    } else if (change == ItemSceneHasChanged) {
        if (auto* owner = dynamic_cast<MappingScene*>(scene())) owner->rememberItem(this);
    }
    return QGraphicsItem::itemChange(change, value);
}

MappingScene* MappingGraphicsItem::mappingScene() const { return dynamic_cast<MappingScene*>(scene()); }

void MappingGraphicsItem::refreshScale() const {
    MappingScene* canvas = mappingScene();
    if (!canvas) return;
    // A canvas without a size yet has no scale: positions are then taken as they are.
    auto ratio = [](double pixels, double units) {
        const double value = pixels / units;
        return std::isfinite(value) && value > 0 ? value : 1.0;
    };
    scaleX = ratio(canvas->getCanvasSceneWidth(), canvasSize.width());
    scaleY = ratio(canvas->getCanvasSceneHeight(), canvasSize.height());
}

void MappingGraphicsItem::place(double x, double y) {
    refreshScale();
    canvasPosition = QPointF(x, y);
    // The position is stored unscaled, so when the canvas rectangle changes, updatePosition can
    // place the item again.
    setPos(x * scaleX, y * scaleY);
}

void MappingGraphicsItem::setZoom(double value) {
    zoom = value;
    updateGeometry();
}

void MappingGraphicsItem::setSize(double width, double height) {
    size = QSizeF(width, height);
    updateGeometry();
}

void MappingGraphicsItem::setItemRotation(int degrees) {
    // A size change has no effect while rotation is turned off for the item.
    if (!rotatable) return;
    rotation = degrees;
    updateGeometry();
}

void MappingGraphicsItem::setCanvasSize(double width, double height) {
    canvasSize = QSizeF(width, height);
    updatePosition();
    updateGeometry();
}

void MappingGraphicsItem::setCanvasPosition(double x, double y) { place(x, y); }

void MappingGraphicsItem::updatePosition() {
    refreshScale();
    setPos(canvasPosition.x() * scaleX, canvasPosition.y() * scaleY);
}

QPointF MappingGraphicsItem::getCanvasPosition() const {
    refreshScale();
    // The stored position while the item stands where it puts it: dividing
    // the scene position by the scale need not give back the same double.
    const QPointF shown = pos();
    // Exact comparison on purpose: when the item has not moved, the stored value comes back as it
    // was.
    if (shown.x() == canvasPosition.x() * scaleX && shown.y() == canvasPosition.y() * scaleY) return canvasPosition;
    return QPointF(shown.x() / scaleX, shown.y() / scaleY);
}

void MappingGraphicsItem::setFrame(double right, double bottom, double left, double top) {
    prepareGeometryChange();
    refreshScale();
    // Every margin scales with 1/zoom, so handles and margins keep the same size on screen.
    const double k = unit();
    const double side = 8 * k;
    // The four corners, then the middles of the left and right sides, then the middles of the top
    // and bottom. Each handle square is centred on its point.
    const QPointF centres[8] = {QPointF(-left, -top),           QPointF(right, -top),
                                QPointF(-left, bottom),         QPointF(right, bottom),
                                QPointF(-left, (bottom - top) / 2), QPointF(right, (bottom - top) / 2),
                                QPointF((right - left) / 2, -top), QPointF((right - left) / 2, bottom)};
    for (int i = 0; i < 8; ++i) handles[i] = QRectF(centres[i].x() - side / 2, centres[i].y() - side / 2, side, side);
    if (rotatable) {
        // A rotatable frame is centred on the item origin, so it turns about its middle. The
        // bounds reach 12 units above the frame to take in the rotation circle that sits 8 units
        // above it.
        rotationHandleCentre = QPointF(0, -bottom - 8 * k);
        frame = QRectF(-right, -bottom, 2 * right, 2 * bottom);
        bounds = QRectF(-right - 4 * k, -bottom - 12 * k, 2 * right + 8 * k, 2 * bottom + 16 * k);
    } else {
        frame = QRectF(0, 0, right, bottom);
        bounds = QRectF(-12 * k, -12 * k, right + 24 * k, bottom + 24 * k);
    }
    QTransform transform;
    // The frame is drawn relative to the canvas's top-left corner in the scene, and the rotation
    // is applied after that translation.
    if (MappingScene* canvas = mappingScene()) transform.translate(canvas->getCanvasLeft(), canvas->getCanvasTop());
    if (rotatable) transform.rotate(rotation);
    setTransform(transform);
}

void MappingGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Cosmetic: the outline keeps its width on screen at every zoom.
    QPen pen(penColor());
    pen.setWidthF(penWidth());
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    // Handles are painted only on a selected item, which matches isOnHandle.
    if (!isSelected()) return;
    for (const QRectF& handle : handles) painter->fillRect(handle, Qt::black);
    if (rotatable) painter->drawEllipse(rotationHandleCentre, 4 * unit(), 4 * unit());
}

// An empty help text clears the help shown on hover.
void MappingGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { postHelpText(QString()); }

void MappingGraphicsItem::postHelpText(const QString& text) const {
    EnginePost::post(new GenericEvent<std::string>(ShowHelpText, text.toStdString()));
}

bool MappingGraphicsItem::isOnHandle(const QPointF& scenePosition) const {
    if (!isSelected()) return false;
    const QPointF point = mapFromScene(scenePosition);
    for (const QRectF& handle : handles)
        if (handle.contains(point)) return true;
    return false;
}

bool MappingGraphicsItem::isOnFrameBorder(const QPointF& scenePosition) const {
    const QPointF point = mapFromScene(scenePosition);
    // The border band reaches 5 item units on each side of the frame line, and this band does not
    // scale with zoom.
    const QRectF inner = frame.adjusted(5, 5, -5, -5);
    // A frame narrower than the border is border all through.
    const bool inside = inner.width() > 0 && inner.height() > 0 && inner.contains(point);
    return frame.adjusted(-5, -5, 5, 5).contains(point) && !inside;
}

// The spots are tested in a fixed order and the first match wins; on a tiny frame, where handles
// overlap, the earlier handle takes the press. The rotation circle is tried only when no edge
// handle matched.
int MappingGraphicsItem::handleHitTest(double w, double h, double x, double y, double ox, double oy) const {
    // For example, at zoom 2 the unit is 0.5, so a handle is hit within 2 scene pixels of its
    // centre on each axis. The bounds are strict.
    const double reach = 4 * unit();
    auto near = [reach](double value, double centre) { return value > centre - reach && value < centre + reach; };
    struct Spot {
        double cx, cy;
        int handle;
    };
    const Spot spots[] = {{0, 0, HANDLE_TOP_LEFT},     {w / 2, 0, HANDLE_TOP},     {w, 0, HANDLE_TOP_RIGHT},
                          {w, h / 2, HANDLE_RIGHT},    {0, h, HANDLE_BOTTOM_LEFT}, {w / 2, h, HANDLE_BOTTOM},
                          {w, h, HANDLE_BOTTOM_RIGHT}, {0, h / 2, HANDLE_LEFT}};
    for (const Spot& spot : spots)
        if (near(x, spot.cx) && near(y, spot.cy)) return spot.handle;
    if (!rotatable) return HANDLE_BODY;
    const double dx = ox - rotationHandleCentre.x(), dy = oy - rotationHandleCentre.y();
    return dx * dx + dy * dy < reach * reach ? HANDLE_ROTATE : HANDLE_BODY;
}

void MappingGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // A device hidden by the filter is neither dragged nor selected.
    if (!(flags() & ItemIsMovable)) {
        event->ignore();
        return;
    }
    // Selection waits for the first move or the release.
    pressPending = true;
    // The handle is fixed at the press and held for the whole drag.
    activeHandle = handleAt(event->pos(), event->scenePos());
    updateGeometry();
    if (QGraphicsScene* owner = scene()) owner->update();
}

void MappingGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!(flags() & ItemIsMovable)) return;
    refreshScale();
    // The first move of a drag records the starting values. Every later move is measured from
    // them, and not from the previous move.
    if (pressPending) {
        if (!isSelected()) setSelected(true);
        startSize = size;
        startMousePosition = event->scenePos();
        pressPending = false;
        if (rotatable) startRotation = rotation;
        startPosition = getCanvasPosition();
        // What the undo of the drag gives back: the geometry before the snap.
        positionBeforeDrag = startPosition;
        sizeBeforeDrag = size;
        // Every handle starts from whole units, so a move or a turn also
        // leaves the edges on the grid.
        if (snapToGrid) {
            // Truncation goes toward zero, so a size of 3.7 becomes 3.
            size = QSizeF(std::trunc(size.width()), std::trunc(size.height()));
            const QPointF snapped =
                QPointF(std::trunc(startPosition.x()), std::trunc(startPosition.y())) + snapOffset();
            place(snapped.x(), snapped.y());
            startPosition = snapped;
            updateGeometry();
        }
        snappedStartSize = size;
    }
    const bool device = isDeviceItem();
    switch (activeHandle) {
    case HANDLE_BODY: {
        // The distance is converted to canvas units and truncated when snapping. For example, with
        // scaleX at 4, a move 10 pixels right gives dx = -2.5, truncated to -2, so x becomes the
        // start plus 2.
        double dx = (startMousePosition.x() - event->scenePos().x()) / scaleX;
        double dy = (startMousePosition.y() - event->scenePos().y()) / scaleY;
        if (snapToGrid) {
            dx = std::trunc(dx);
            dy = std::trunc(dy);
        }
        place(startPosition.x() - dx, startPosition.y() - dy);
        const QPointF now = getCanvasPosition();
        // Subclasses hear only of moves that actually shift the canvas position.
        if (now.x() != startPosition.x() || now.y() != startPosition.y()) positionChanged(now.x(), now.y());
        break;
    }
    case HANDLE_TOP_LEFT:
        resizeWithHandle(event->scenePos(), 1, 1, false, false, false, false);
        break;
    case HANDLE_TOP_RIGHT:
        resizeWithHandle(event->scenePos(), -1, 1, false, false, true, false);
        break;
    case HANDLE_BOTTOM_LEFT:
        resizeWithHandle(event->scenePos(), 1, -1, false, false, false, true);
        break;
    case HANDLE_BOTTOM_RIGHT:
        resizeWithHandle(event->scenePos(), -1, -1, false, false, true, true);
        break;
    case HANDLE_LEFT:
        // For a device, an edge handle passes 0 as the sign of the other axis; a zone passes -1 or
        // 1.
        resizeWithHandle(event->scenePos(), 1, device ? 0 : -1, false, true, false, true);
        break;
    case HANDLE_RIGHT:
        resizeWithHandle(event->scenePos(), -1, device ? 0 : -1, false, true, true, true);
        break;
    case HANDLE_TOP:
        resizeWithHandle(event->scenePos(), device ? 0 : 1, 1, true, false, true, false);
        break;
    case HANDLE_BOTTOM:
        resizeWithHandle(event->scenePos(), device ? 0 : 1, -1, true, false, true, true);
        break;
    case HANDLE_ROTATE:
        // Moving the mouse up turns the item clockwise by one degree per scene pixel, counted from
        // the rotation at the start of the drag.
        if (rotatable) turnTo(startRotation + (startMousePosition.y() - event->scenePos().y()));
        break;
    case HANDLE_NONE:
        QGraphicsItem::mouseMoveEvent(event);
        break;
    default:
        break;
    }
    // The whole scene is repainted, since handles, frames and the bounds around them move on each
    // step.
    if (MappingScene* canvas = mappingScene()) canvas->requestFullUpdate();
}

void MappingGraphicsItem::turnTo(double degrees) {
    // One degree per scene pixel; a long drag may go round more than once.
    long long turned = static_cast<long long>(std::trunc(degrees)) % 360;
    if (turned < 0) turned += 360;
    rotation = static_cast<int>(turned);
    updateGeometry();
    rotated();
}

void MappingGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseReleaseEvent(event);
    // The handle is cleared so that a later move without a press does not continue the old drag.
    activeHandle = HANDLE_NONE;
    updateGeometry();
}
