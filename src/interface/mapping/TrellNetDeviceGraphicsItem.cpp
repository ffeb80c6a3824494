/*
 * Draws one placed device on the mapping canvas and reports the user's edits to the engine. The
 * constructor copies the device's placement, size and addresses; a null device leaves every field
 * at its default. Moving posts the new centre with a zero size. A handle drag posts the size and
 * centre in canvas units, snapped to the grid when that is on. Turning posts the rotation. A
 * filtered-out device can't be selected or moved, and its pen fades.
 */
#include "mapping/TrellNetDeviceGraphicsItem.h"

#include <cmath>
#include <vector>

#include <QObject>
#include <QPolygonF>

#include "common/EnginePost.h"
#include "model/Device.h"
#include "model/RotateDeviceEventStruct.h"

namespace {

// Moves a snapped centre by half a unit where the size would leave its edges
// between units: an even size needs a whole centre, an odd one a half.
double alignCentre(double centre, int size, int sign) {
    // Snapping puts the edges on whole units. Example: size 3 with centre 4.0 gives 3.5 when sign
    // is non-zero (edges at 2 and 5) and 4.5 when it is zero. The 1e-9 margins absorb rounding
    // error.
    const double fraction = centre - std::floor(centre);
    const bool onHalf = std::fabs(fraction - 0.5) < 1e-9;
    const bool onWhole = fraction < 1e-9 || fraction > 1 - 1e-9;
    if ((size % 2 == 0 && onHalf) || (size % 2 != 0 && onWhole)) return centre + (sign != 0 ? -0.5 : 0.5);
    return centre;
}

}  // namespace

TrellNetDeviceGraphicsItem::TrellNetDeviceGraphicsItem(const Device* device, double canvasWidth, double canvasHeight,
                                                       double zoom)
    : MappingGraphicsItem(canvasWidth, canvasHeight, zoom) {
    setZValue(1.0);
    setRotatable(true);
    if (!device) return;
    universe = device->getUniverse();
    subnet = device->getSubnet();
    channel = device->getChannel();
    canvasPosition = QPointF(device->getCenter().x, device->getCenter().y);
    rotation = device->getRotation();
    id = device->getUniqueId();
    size = startSize = QSizeF(device->getSize().width, device->getSize().height);
    trellNetIndex = device->getTrellNetIndex();
    deviceType = device->getType();
    deviceId = static_cast<int>(device->getDeviceId());
    outputId = static_cast<int>(device->getOutputId());
    updateNodeData(device);
}

void TrellNetDeviceGraphicsItem::updateNodeData(const Device* device) {
    if (!device) return;
    belongsToTrellForceNode = device->belongsToTrellForceNode();
    deviceWidth = device->getDeviceWidth();
    deviceHeight = device->getDeviceHeight();
    segmentNumber = device->getSegmentNumber();
    numberOfSegments = device->getNumberOfSegments();
}

void TrellNetDeviceGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    postHelpText(QObject::tr("Click to select mapped device and activate its preview."));
}

void TrellNetDeviceGraphicsItem::updateGeometry() {
    refreshScale();
    // Canvas units times the scale give pixels, e.g. 4×2 at scale 10 is 40×20. The half sizes
    // place the frame around the centre.
    pixelSize = QSizeF(size.width() * scaleX, size.height() * scaleY);
    const double halfWidth = pixelSize.width() / 2, halfHeight = pixelSize.height() / 2;
    setFrame(halfWidth, halfHeight, halfWidth, halfHeight);
}

int TrellNetDeviceGraphicsItem::handleAt(const QPointF& itemPosition, const QPointF&) {
    const double w = pixelSize.width(), h = pixelSize.height();
    // Item coordinates have their origin at the centre. Adding half the pixel size measures from
    // the top-left corner, so x = -20 on a 40-pixel width becomes 0.
    return handleHitTest(w, h, itemPosition.x() + w / 2, itemPosition.y() + h / 2, itemPosition.x(),
                         itemPosition.y());
}

QPointF TrellNetDeviceGraphicsItem::snapOffset() const {
    // An odd size puts its centre on a half unit so its edges fall on whole units: width 3 gives
    // 0.5.
    return QPointF(static_cast<int>(size.width()) % 2 != 0 ? 0.5 : 0.0,
                   static_cast<int>(size.height()) % 2 != 0 ? 0.5 : 0.0);
}

void TrellNetDeviceGraphicsItem::positionChanged(double x, double y) { postGeometry(QSizeF(0, 0), QPointF(x, y)); }

void TrellNetDeviceGraphicsItem::postGeometry(const QSizeF& newSize, const QPointF& centre) const {
    EnginePost::post(new GenericIdPairEvent<SizeF, CoordinateF>(DeviceGeometryEdited, id,
                                                                SizeF(newSize.width(), newSize.height()),
                                                                CoordinateF(centre.x(), centre.y())));
}

void TrellNetDeviceGraphicsItem::rotated() {
    EnginePost::post(new GenericEvent<std::vector<RotateDeviceEventStruct>>(
        RotateDevices, {RotateDeviceEventStruct(id, static_cast<double>(rotation))}));
}

void TrellNetDeviceGraphicsItem::resizeWithHandle(const QPointF& scenePosition, int sx, int sy, bool, bool, bool,
                                                  bool) {
    refreshScale();
    const QPointF before = pos();
    const QRectF boundsBefore = bounds;
    if (scenePosition == startMousePosition) return;
    // The mouse's way along the device's own axes, in single precision.
    const float dx = static_cast<float>(startMousePosition.x() - scenePosition.x());
    const float dy = static_cast<float>(startMousePosition.y() - scenePosition.y());
    const float angle = static_cast<float>(-rotation * 0.017453292);
    // The mouse offset is turned into the device's axes, converted to canvas units and signed by
    // the handle. With no rotation, dx = -30, scaleX = 10, sx = -1 and a start width of 4, the
    // width is 3 + 4 = 7.
    double width = (dx * std::cos(angle) - dy * std::sin(angle)) / scaleX * sx + startSize.width();
    double height = (dx * std::sin(angle) + dy * std::cos(angle)) / scaleY * sy + startSize.height();
    // Also rejects NaN, because every comparison with NaN is false. A size of 1 or less leaves the
    // item unchanged.
    if (!(width > 1) || !(height > 1)) return;
    if (snapToGrid) {
        width = std::trunc(width);
        height = std::trunc(height);
    }
    size = QSizeF(width, height);
    // The centre moves by half the mouse offset in canvas units: dx = -30 at scale 10 moves it by
    // +1.5.
    double cx = startPosition.x() - dx / (2 * scaleX);
    double cy = startPosition.y() - dy / (2 * scaleY);
    if (snapToGrid) {
        // Rounds up to the next half unit, then aligns it to the size: 5.3 becomes 5.5, which a
        // width of 7 keeps and a width of 6 shifts by half a unit.
        cx = alignCentre(std::ceil(2 * cx) / 2, static_cast<int>(width), sx);
        cy = alignCentre(std::ceil(2 * cy) / 2, static_cast<int>(height), sy);
    }
    setCanvasPosition(cx, cy);
    updateGeometry();

    // An edge handle keeps the opposite edge where it was: the scene position
    // moves by half the change of the turned outline.
    if (sx == 0 || sy == 0) {
        const QTransform turned = transform();
        // Gives the outline's horizontal and vertical extents under the item's transform, measured
        // between opposite corners.
        auto spans = [&turned](const QRectF& rect) {
            return QPointF(turned.map(rect.bottomRight()).x() - turned.map(rect.topLeft()).x(),
                           turned.map(rect.bottomLeft()).y() - turned.map(rect.topRight()).y());
        };
        const QPointF change = spans(boundsBefore) - spans(bounds);
        const double halfX = change.x() / 2, halfY = change.y() / 2;
        if (sx == 0)
            setPos(sy == 1 ? QPointF(before.x() + halfX, before.y() + halfY)
                           : QPointF(before.x() - halfX, before.y() - halfY));
        else
            setPos(sx == 1 ? QPointF(before.x() + halfX, before.y() - halfY)
                           : QPointF(before.x() - halfX, before.y() + halfY));
    }
    const QPointF centre = getCanvasPosition();
    // A drag that ends at its start size and centre posts nothing.
    if (size == startSize && centre == startPosition) return;
    postGeometry(size, centre);
}

void TrellNetDeviceGraphicsItem::setFilteredOut(bool filteredOut) {
    setFlag(ItemIsSelectable, !filteredOut);
    setFlag(ItemIsMovable, !filteredOut);
    update();
}

QColor TrellNetDeviceGraphicsItem::penColor() const {
    // Other device types keep one pen whatever the filter. TrellNet devices drop the alpha from
    // 200 to 50 only when both flags are off.
    if (deviceType != DEVICE_TYPE_TRELLNET) return QColor(255, 102, 0, 200);
    // Faint while the filter hides it.
    return QColor(255, 0, 0, (flags() & (ItemIsSelectable | ItemIsMovable)) ? 200 : 50);
}
