#pragma once

#include <memory>

#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPixmap>

#include "bitmap.h"
#include "mapping/IdType.h"

class MappingGraphicsItem;
class QUndoCommand;
class TrellNetDeviceGraphicsItem;
class ZoneGraphicsItem;

// The scene behind the mapping view. Its rectangle is the view's size; inside
// it the whole LED canvas is fitted, centred and with its aspect ratio, as the
// canvas rectangle. It paints the latest output frame and a grid of one line
// per canvas unit behind the items, hands a drag to every selected item, and
// turns the end of a drag, and the arrow keys, into undo commands.
class MappingScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit MappingScene(QObject* parent);
    ~MappingScene() override = default;

    void setViewSize(int width, int height);
    void layoutCanvas();
    void setCanvasSize(int width, int height);
    void setZoom(double zoom);
    void setShowGrid(bool show) { showGrid = show; }
    // One canvas unit in each direction the arrows give, as one undo step.
    void moveSelectedItems(int dx, int dy);
    // On the thread that delivered the frame: copies it and hands it to the GUI thread.
    void showOutputFrame(std::shared_ptr<CBitMap> bitmap);
    // The next frame repaints the items too (they changed during a drag).
    void requestFullUpdate() { fullUpdateNext = true; }

    double getCanvasLeft() const { return canvasLeft; }
    double getCanvasTop() const { return canvasTop; }
    double getCanvasSceneWidth() const { return canvasSceneWidth; }
    double getCanvasSceneHeight() const { return canvasSceneHeight; }
    int getCanvasWidth() const { return canvasWidth; }
    int getCanvasHeight() const { return canvasHeight; }
    std::shared_ptr<CBitMap> getCanvasBitmap() const { return canvasBitmap; }
    const QPixmap& getBackgroundPicture() const { return backgroundPicture; }

    QGraphicsItem* itemUnderEvent(QGraphicsSceneMouseEvent* event);

    // The item of a device or zone by its id, or null; kept up by the items
    // themselves, so that a change of thousands of devices is not a search
    // through every item for each one.
    TrellNetDeviceGraphicsItem* deviceItem(ID_TYPE id) const { return devicesById.value(id, nullptr); }
    ZoneGraphicsItem* zoneItem(ID_TYPE id) const { return zonesById.value(id, nullptr); }
    void rememberItem(MappingGraphicsItem* item);
    void forgetItem(MappingGraphicsItem* item);

signals:
    void invokeRedraw(const QImage& image, int width, int height);

public slots:
    void doRedraw(const QImage& image, int width, int height);
    void setDeviceFilteredOut(ID_TYPE id, bool filteredOut);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void drawGrid(QPainter* painter) const;
    void pushMoveCommand();
    void pushRotateCommand();
    void pushResizeCommand();
    QUndoCommand* snapOfDrag() const;
    QList<MappingGraphicsItem*> selectedCanvasItems() const;

    QHash<ID_TYPE, TrellNetDeviceGraphicsItem*> devicesById;
    QHash<ID_TYPE, ZoneGraphicsItem*> zonesById;
    double canvasTop = 0;
    double canvasLeft = 0;
    double canvasSceneHeight = 0;
    double canvasSceneWidth = 0;
    // Nothing sets it; the view answers RenderMappingCanvas with it.
    std::shared_ptr<CBitMap> canvasBitmap;
    int canvasWidth = 0;
    int canvasHeight = 0;
    bool showGrid = true;
    bool mousePressed = false;
    bool dragged = false;
    int activeHandle = 0;
    QPixmap backgroundPicture;
    QPixmap gridCache;
    double zoom = 1.0;
    bool gridCacheStale = true;
    bool fullUpdateNext = true;
};
