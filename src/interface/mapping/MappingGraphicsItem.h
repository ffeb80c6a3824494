#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>

#include "mapping/MappingItemHandle.h"

class MappingScene;

// A device or zone on the mapping canvas. The geometry is kept in canvas units
// (one unit is one LED) and shown in scene pixels inside the scene's canvas
// rectangle; the item draws its frame with eight resize handles (and, when it
// can turn, a rotation handle), tells which handle is under the mouse, and
// turns a drag into a move, a resize or a rotation, optionally snapped to
// whole units. The scene builds the undo command of a drag from the start
// values an item records and its values at the release.
class MappingGraphicsItem : public QGraphicsItem {
public:
    MappingGraphicsItem(double canvasWidth, double canvasHeight, double zoom);
    ~MappingGraphicsItem() override;

    QRectF boundingRect() const override { return bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The two help texts of the canvas items.
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override = 0;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // Public: the scene hands one press and the moves of a drag to every selected item.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // One step of a resize drag from a handle: the signs say which way the
    // mouse grows the item, the flags which edges stay.
    virtual void resizeWithHandle(const QPointF& scenePosition, int sx, int sy, bool widthLocked, bool heightLocked,
                                  bool keepLeft, bool keepTop) = 0;
    virtual int handleAt(const QPointF& itemPosition, const QPointF& scenePosition) = 0;
    virtual void positionChanged(double x, double y) = 0;
    virtual void updateGeometry() = 0;
    // Frame extents from the item origin, scene pixels.
    virtual void setFrame(double right, double bottom, double left, double top);
    // Added to a truncated position so that snapped edges fall on whole units.
    virtual QPointF snapOffset() const { return QPointF(0, 0); }

    void setZoom(double zoom);
    void setSnapToGrid(bool snap) { snapToGrid = snap; }
    void setRotatable(bool value) { rotatable = value; }
    void setSize(double width, double height);
    void setItemRotation(int degrees);
    void setCanvasSize(double width, double height);
    void setCanvasPosition(double x, double y);
    void updatePosition();

    QPointF getCanvasPosition() const;
    // What the current or last drag measures from: the position snapped by its
    // first move when snapping is on, the size from before that snap.
    QPointF getStartPosition() const { return startPosition; }
    QSizeF getStartSize() const { return startSize; }
    // The position and size from before the current or last drag, before its
    // first move snapped them: an undo of the drag puts the item back there.
    QPointF getPositionBeforeDrag() const { return positionBeforeDrag; }
    QSizeF getSizeBeforeDrag() const { return sizeBeforeDrag; }
    // The size the first move of the drag left, snapped when snapping is on.
    QSizeF getSnappedStartSize() const { return snappedStartSize; }
    int getStartItemRotation() const { return rotatable ? startRotation : 0; }
    QSizeF getSize() const { return size; }
    int getItemRotation() const { return rotatable ? rotation : 0; }
    long long getId() const { return id; }
    void setActiveHandle(int handle) { activeHandle = handle; }
    int getActiveHandle() const { return activeHandle; }

    bool isOnHandle(const QPointF& scenePosition) const;
    bool isOnFrameBorder(const QPointF& scenePosition) const;

    // Side of a handle square in scene pixels: the same size on screen at every zoom.
    double handleSide() const { return 8.0 * unit(); }

protected:
    // The scene keeps its items by id: it learns of this one as it comes and goes.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    // Scene pixels per 1/8 of a handle.
    double unit() const { return zoom > 0 ? 1.0 / zoom : 1.0; }
    MappingScene* mappingScene() const;
    // Recomputed before every use: the canvas rectangle changes with the view.
    void refreshScale() const;
    // Stores the canvas position and sets the scene position from it.
    void place(double x, double y);
    // The shared handle test over a frame of w x h scene pixels; (x, y) is the
    // point from the frame's top-left corner, (ox, oy) the item point.
    int handleHitTest(double w, double h, double x, double y, double ox, double oy) const;
    void postHelpText(const QString& text) const;
    virtual QColor penColor() const = 0;
    virtual double penWidth() const { return 0.0; }
    // Devices and zones read the edge handles' signs differently.
    virtual bool isDeviceItem() const = 0;
    // After each rotation step of a drag.
    virtual void rotated() {}
    void turnTo(double degrees);

    QRectF frame;
    QRectF handles[8];
    int activeHandle = HANDLE_NONE;
    QSizeF size;
    QSizeF canvasSize;
    int rotation = 0;
    long long id = 0;
    int startRotation = 0;
    // Where the drag measures from, snapped when snapping is on.
    QPointF startPosition;
    QSizeF startSize;
    QPointF positionBeforeDrag;
    QSizeF sizeBeforeDrag;
    QSizeF snappedStartSize;
    QPointF startMousePosition;
    double zoom;
    bool snapToGrid = false;
    bool pressPending = false;
    bool rotatable = false;
    QRectF bounds;
    mutable double scaleX = 1.0;
    mutable double scaleY = 1.0;
    QSizeF pixelSize;
    QPointF rotationHandleCentre;
    QPointF canvasPosition;
};
