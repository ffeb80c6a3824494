#pragma once

#include <memory>
#include <vector>

#include <QPoint>
#include <QTreeWidget>

#include "core/EventListener.h"

class QDrag;
class QMenu;
class DeviceTreeWidgetItem;
class DevicesViewEventListener;

// The older device list: a tree with one row per device, filled straight from
// the engine's device events, from which Art-Net devices can also be removed.
// The mapping page uses the model, filter and view of the newer list instead.
class DevicesView : public QTreeWidget, public EventListener {
    Q_OBJECT
public:
    explicit DevicesView(QWidget* parent = nullptr);
    ~DevicesView() override;

    std::shared_ptr<DevicesViewEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event) override;
    DeviceTreeWidgetItem* findDeviceItem(long long uniqueId) const;
    const std::vector<long long>& getWaitingIds() const { return waitingIds; }

signals:
    void callUpdateDevices(std::shared_ptr<Event> event);
    void callUpdateArtNetDevices(std::shared_ptr<Event> event);
    void invokeSelectPreviousDevice();
    void invokeSelectNextDevice();
    void invokeMappingSelectionUpdate(std::shared_ptr<Event> event);

public slots:
    void removeArtNetDevices();
    void selectionHasChanged();
    void updateDevices(std::shared_ptr<Event> event);
    void updateArtNetDevices(std::shared_ptr<Event> event);
    void selectNextDevice();
    void selectPreviousDevice();
    void mappingSelectionUpdate(std::shared_ptr<Event> event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions) override {}
    // Runs the drag until it is dropped or cancelled; takes the drag.
    virtual void execDrag(QDrag* drag);

private:
    void removeConfirmed();
    void selectQuietly(QTreeWidgetItem* item);
    QTreeWidgetItem* nextMapped(QTreeWidgetItem* from, bool downwards) const;

    QPoint pressPosition;
    QMenu* menu;
    std::vector<long long> waitingIds;
    std::shared_ptr<DevicesViewEventListener> listener;
};
