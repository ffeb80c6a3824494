#pragma once

#include <QMimeData>

// The payload of a device dragged from the device list onto the canvas: the
// device's unique id as decimal ASCII under "mapping/id". Being a class of
// this program, it tells a drag from the device list from anything dropped
// from outside.
class QDrag;
class QObject;

class DeviceDragMimeData : public QMimeData {
    Q_OBJECT
public:
    static const char* const kIdKey;

    explicit DeviceDragMimeData(long long deviceId);

    // True, with the id, for a device drag of this program carrying a valid id.
    static bool readDeviceId(const QMimeData* data, long long& deviceId);
    // A drag of the device from the source widget, copy or move; not yet started.
    static QDrag* makeDrag(QObject* source, long long deviceId);
};
