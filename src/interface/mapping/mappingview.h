#pragma once

#include <memory>
#include <vector>

#include <QCursor>
#include <QGraphicsView>

#include "core/EventListener.h"
#include "model/RectD.h"

class Device;
class Zone;
class MappingGraphicsItem;
class MappingScene;
class MappingViewEventListener;
class QLabel;
class QPushButton;
class TrellNetDeviceGraphicsItem;
class ZoneGraphicsItem;

// The LED mapping canvas of the mapping page: a view over one mapping scene
// with an item per placed device and per zone. The user's work on the canvas
// (drops from the device list, the device menu, deletion, wheel zoom, the
// add-device and add-zone buttons, the test-pattern buttons) becomes events
// and undo commands; the engine's device, zone and selection events keep the
// items in step. It never changes the model itself.
class MappingView : public QGraphicsView, public EventListener {
    Q_OBJECT
public:
    explicit MappingView(QWidget* parent = nullptr);
    ~MappingView() override;

    MappingScene* getScene() const { return scene; }
    QPushButton* getPreviousPatternButton() const { return previousPatternButton; }
    QPushButton* getNextPatternButton() const { return nextPatternButton; }
    QLabel* getDragHintLabel() const { return dragHintLabel; }
    std::shared_ptr<MappingViewEventListener> getEventListener() const { return listener; }

    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event) override;

    // Repaints and sends the selection again; nothing calls it.
    void refreshSelection();
    // Bounding rectangle of the devices among the items, canvas units.
    RectD devicesRect(const QList<QGraphicsItem*>& items) const;
    RectD getItemsRect() const;
    RectD getSelectedItemsRect() const;

signals:
    void zoomIn();
    void zoomOut();
    void callUpdateDevices(std::shared_ptr<Event> event, bool nodeUpdate);
    void callClearDeletedDevices(std::shared_ptr<Event> event);
    void invokeMappingSelectionUpdate(std::shared_ptr<Event> event);

public slots:
    void selectionChanged();
    void addDeviceWithButton();
    void addZone();
    void previousPattern();
    void nextPattern();
    void updateDevices(std::shared_ptr<Event> event, bool nodeUpdate);
    void clearDeletedDevices(std::shared_ptr<Event> event);
    void mappingSelectionUpdate(std::shared_ptr<Event> event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TrellNetDeviceGraphicsItem* findDeviceItem(long long id) const;
    ZoneGraphicsItem* findZoneItem(long long id) const;
    QList<TrellNetDeviceGraphicsItem*> getSelectedDeviceItems() const;
    QList<TrellNetDeviceGraphicsItem*> deviceItems() const;
    QList<ZoneGraphicsItem*> zoneItems() const;
    bool isSelectedDeviceAt(const QPoint& viewPosition) const;
    void showDeviceMenu(QMouseEvent* event);
    void updateCursor(const QPoint& viewPosition);
    QCursor handleCursor(MappingGraphicsItem* item, const QPointF& scenePosition) const;
    void flipSelectedDevices(bool horizontal);
    void rotateSelectedDevices(int delta);
    void splitSelectedDevice();
    void unsplitSelectedDevice(bool all);
    void deleteSelection();
    void createDeviceItem(const Device* device);
    void addZoneItem(const Zone* zone);
    void postOutputSelection();
    void showTestPattern(unsigned int pattern);
    void placeOverlayWidgets();
    void editDeviceSize(long long id, double value, bool width);
    void editZoneSize(long long id, double value, bool width);
    void editArtNetAddress(long long id, double value, Signal signal);
    void cropToDevices(const std::shared_ptr<Event>& event);
    void handleDeviceEvent(const std::shared_ptr<Event>& event);
    void handleZoneEvent(const std::shared_ptr<Event>& event);
    void handleCanvasEvent(const std::shared_ptr<Event>& event);

    std::shared_ptr<MappingViewEventListener> listener;
    MappingScene* scene;
    long long draggedDeviceId = 0;
    double canvasWidth = 0;
    double canvasHeight = 0;
    bool cursorLocked = false;
    bool snapToGrid = false;
    double zoom = 1.0;
    QCursor moveCursor;
    std::vector<long long> selectedDeviceIds;
    bool applyingSelection = false;
    QPushButton* previousPatternButton;
    QPushButton* nextPatternButton;
    QLabel* dragHintLabel;
};
