#pragma once

#include <QColor>

#include "model/Device.h"

// The colour a device is listed in: green when placed, red when the network
// lost it, black when detected but not placed.
inline QColor deviceColor(int color) {
    switch (color) {
    case DEVICE_COLOR_GREEN:
        return QColor(99, 184, 1, 255);
    case DEVICE_COLOR_RED:
        return QColor(240, 10, 0, 210);
    default:
        return QColor(0, 0, 0, 255);
    }
}
