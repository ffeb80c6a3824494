#pragma once

#include <QStandardItem>

#include "model/Device.h"

// The Device cell of a row of the device list: the unique id as text, the ids
// and the mapped flag as item data, and a copy of the whole device.
class TrellNetDeviceItem : public QStandardItem {
public:
    enum Roles {
        UniqueIdRole = Qt::UserRole + 1,  // qlonglong
        DeviceIdRole = Qt::UserRole + 2,  // uint; a TrellForce node's outputs carry the node's id
        MappedRole = Qt::UserRole + 3,    // bool: placed on the canvas
        // What the list sorts by in every column: numbers for the numeric columns.
        SortKeyRole = Qt::UserRole + 4
    };

    explicit TrellNetDeviceItem(const Device& device);
    ~TrellNetDeviceItem() override = default;

    const Device& getDevice() const { return device; }
    void setDevice(const Device& value);

private:
    Device device;
};
