#pragma once

#include <QTreeWidgetItem>

#include "model/Device.h"

// A row of the older device list: unique id, name, size and IP address, in
// the colour of the device's state.
class DeviceTreeWidgetItem : public QTreeWidgetItem {
public:
    explicit DeviceTreeWidgetItem(const Device& device);
    ~DeviceTreeWidgetItem() override = default;

    // Rewrites the cells and the mapped flag; the id and the type stay.
    void updateDevice(const Device& device);
    long long getUniqueId() const { return uniqueId; }
    DeviceType getType() const { return type; }
    bool isMapped() const { return mapped; }

private:
    void writeCells(const Device& device);

    long long uniqueId;
    DeviceType type;
    bool mapped;
};
