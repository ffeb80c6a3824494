#pragma once

#include <memory>

#include <QHash>
#include <QStandardItemModel>

#include "core/Event.h"

class Device;
class DeviceUpdateEvent;
class TrellNetDevicesModelEventListener;

// Every LED device the engine reports, one row each in five columns: name,
// size in LEDs, output id, IP address and the Device cell with the unique id
// (hidden by the list). Rows are kept by unique id: a device is never listed
// twice, and updates and deletions reach its row.
class TrellNetDevicesModel : public QStandardItemModel {
    Q_OBJECT
public:
    TrellNetDevicesModel();
    ~TrellNetDevicesModel() override;

    std::shared_ptr<TrellNetDevicesModelEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Builds the five cells of a device and inserts them before row.
    void insertDeviceRow(const Device& device, int row);
    // The row of the device with that unique id, -1 when none.
    int rowOf(long long uniqueId) const;

public slots:
    void updateDevices(std::shared_ptr<DeviceUpdateEvent> event);

signals:
    void invokeUpdateDevices(std::shared_ptr<DeviceUpdateEvent> event);

private:
    void updateRow(int row, const Device& device);
    // Updates the device's row, or appends one.
    void upsert(const Device& device);

    // Row of each unique id (the first when listed twice), rebuilt after rows
    // move; appended rows are added to it as they come.
    mutable QHash<long long, int> rowByUniqueId;
    mutable bool rowsIndexed = false;

    std::shared_ptr<TrellNetDevicesModelEventListener> listener;
};
