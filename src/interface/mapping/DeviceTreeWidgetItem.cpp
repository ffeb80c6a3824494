/*
 * Builds and refreshes a device-list row: the constructor takes the id, type and mapped flag once,
 * and both it and updateDevice rewrite the four cells through writeCells.
 */
#include "mapping/DeviceTreeWidgetItem.h"

#include <QBrush>

#include "mapping/DeviceColors.h"
#include "mapping/DeviceNames.h"

DeviceTreeWidgetItem::DeviceTreeWidgetItem(const Device& device)
    : QTreeWidgetItem(0), uniqueId(device.getUniqueId()), type(device.getType()), mapped(device.isMapped()) {
    writeCells(device);
}

void DeviceTreeWidgetItem::updateDevice(const Device& device) {
    mapped = device.isMapped();
    writeCells(device);
}

void DeviceTreeWidgetItem::writeCells(const Device& device) {
    // The id is zero-padded to five digits, so 42 shows as "00042".
    setText(0, QString::asprintf("%05lld", device.getUniqueId()));
    setText(1, QString::fromStdString(shownDeviceName(device)));
    setText(2, QString::asprintf("%dx%d", device.getDeviceWidth(), device.getDeviceHeight()));
    setText(3, QString::fromStdString(device.getDeviceIP()));
    const QBrush brush(deviceColor(device.getColor()));
    // All four cells share the centring and the brush for the device's colour.
    for (int column = 0; column < 4; ++column) {
        setTextAlignment(column, Qt::AlignCenter);
        setForeground(column, brush);
    }
}
