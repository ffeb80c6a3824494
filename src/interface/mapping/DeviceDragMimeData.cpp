/*
 * Carries a device id as decimal text under the mapping/id format; makeDrag creates it and
 * readDeviceId reads it back.
 */
#include "mapping/DeviceDragMimeData.h"

#include <QDrag>

const char* const DeviceDragMimeData::kIdKey = "mapping/id";

DeviceDragMimeData::DeviceDragMimeData(long long deviceId) { setData(kIdKey, QByteArray::number(deviceId)); }

bool DeviceDragMimeData::readDeviceId(const QMimeData* data, long long& deviceId) {
    // Data of another class, without the key, or not a whole number is rejected. deviceId is
    // written only on success.
    if (!qobject_cast<const DeviceDragMimeData*>(data) || !data->hasFormat(kIdKey)) return false;
    bool number = false;
    const long long id = data->data(kIdKey).toLongLong(&number);
    if (!number) return false;
    deviceId = id;
    return true;
}

QDrag* DeviceDragMimeData::makeDrag(QObject* source, long long deviceId) {
    auto* drag = new QDrag(source);
    drag->setMimeData(new DeviceDragMimeData(deviceId));
    return drag;
}
