/*
 * Draws a mapping zone on the canvas and keeps a copy of the zone in step with the item. The
 * constructor turns the zone's edges into a canvas position and size. Moves and handle resizes
 * change those values, and syncZone then writes them back into the kept zone, posting it to the
 * engine when the item is the scene's only selected item.
 */
#include "mapping/ZoneGraphicsItem.h"

#include <cmath>

#include <QGraphicsScene>
#include <QObject>

#include "common/EnginePost.h"

namespace {

// The smallest width or height a resize leaves, in canvas units.
const double kMinimumSide = 5;

}  // namespace

ZoneGraphicsItem::ZoneGraphicsItem(const Zone* zone, double canvasWidth, double canvasHeight, double zoom)
    : MappingGraphicsItem(canvasWidth, canvasHeight, zoom) {
    setZValue(0);
    // A null zone leaves the item with its default position and size.
    if (!zone) return;
    canvasPosition = QPointF(zone->getLeft(), zone->getTop());
    size = QSizeF(zone->getRight() - zone->getLeft(), zone->getBottom() - zone->getTop());
    id = zone->getId();
    keptZone = *zone;
    setVisible(zone->isVisible());
}

void ZoneGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) { postHelpText(QObject::tr("Click to select zone")); }

void ZoneGraphicsItem::updateGeometry() {
    refreshScale();
    // The frame is the canvas size times the scale; a 40x20 zone at scale 2 draws 80x40.
    setFrame(size.width() * scaleX, size.height() * scaleY, 0, 0);
}

int ZoneGraphicsItem::handleAt(const QPointF& itemPosition, const QPointF&) {
    return handleHitTest(size.width() * scaleX, size.height() * scaleY, itemPosition.x(), itemPosition.y(),
                         itemPosition.x(), itemPosition.y());
}

void ZoneGraphicsItem::positionChanged(double, double) { syncZone(); }

void ZoneGraphicsItem::resizeWithHandle(const QPointF& scenePosition, int sx, int sy, bool widthLocked,
                                        bool heightLocked, bool keepLeft, bool keepTop) {
    refreshScale();
    if (snapToGrid) {
        // Snapping rounds the start size and position up to whole canvas units.
        startSize = QSizeF(std::ceil(startSize.width()), std::ceil(startSize.height()));
        startPosition = QPointF(std::ceil(startPosition.x()), std::ceil(startPosition.y()));
    }
    // The mouse travel since the press, in canvas units, is positive when the mouse moves left or
    // up; sx and sy decide whether that travel grows or shrinks each side.
    double dx = widthLocked ? 0 : (startMousePosition.x() - scenePosition.x()) / scaleX;
    double dy = heightLocked ? 0 : (startMousePosition.y() - scenePosition.y()) / scaleY;
    if (snapToGrid) {
        dx = std::ceil(dx);
        dy = std::ceil(dy);
    }
    // For example, a start width of 20 with dx 6 and sx 1 gives a width of 26, and unless the left
    // edge is kept, x moves 6 to the left.
    double width = startSize.width() + sx * dx;
    double height = startSize.height() + sy * dy;
    double x = keepLeft ? startPosition.x() : startPosition.x() - sx * dx;
    double y = keepTop ? startPosition.y() : startPosition.y() - sy * dy;
    // A corner dragged past the opposite one stops the zone at its smallest.
    if (width < kMinimumSide) {
        width = kMinimumSide;
        // The position stays where it already was, so the zone does not jump past its fixed edge.
        x = canvasPosition.x();
    }
    if (height < kMinimumSide) {
        height = kMinimumSide;
        y = canvasPosition.y();
    }
    size = QSizeF(width, height);
    setCanvasPosition(x, y);
    syncZone();
    updateGeometry();
}

void ZoneGraphicsItem::syncZone() {
    const double x = canvasPosition.x(), y = canvasPosition.y();
    keptZone.setId(id);
    // The edges are truncated to whole numbers, so a zone at x 10.7 with width 5 is kept as 10 to
    // 15.
    keptZone.setTop(static_cast<int>(y));
    keptZone.setLeft(static_cast<int>(x));
    keptZone.setRight(static_cast<int>(x + size.width()));
    keptZone.setBottom(static_cast<int>(y + size.height()));
    QGraphicsScene* owner = scene();
    // The zone is posted only when exactly one item is selected. The event points at keptZone,
    // which belongs to this item.
    if (owner && owner->selectedItems().size() == 1)
        EnginePost::post(new GenericPEvent<Zone>(ZoneProperties, &keptZone));
}
