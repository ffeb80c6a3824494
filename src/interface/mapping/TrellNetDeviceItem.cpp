/*
 * Builds a device-list cell from a device copy. setDevice refreshes only the copy and the mapped
 * flag; the text and id roles keep the values set at construction.
 */
#include "mapping/TrellNetDeviceItem.h"

TrellNetDeviceItem::TrellNetDeviceItem(const Device& device)
    : QStandardItem(QString::number(device.getUniqueId())), device(device) {
    setData(static_cast<qlonglong>(device.getUniqueId()), UniqueIdRole);
    setData(static_cast<uint>(device.getDeviceId()), DeviceIdRole);
    setData(static_cast<qlonglong>(device.getUniqueId()), SortKeyRole);
    setData(device.isMapped(), MappedRole);
}

void TrellNetDeviceItem::setDevice(const Device& value) {
    device = value;
    setData(device.isMapped(), MappedRole);
}
