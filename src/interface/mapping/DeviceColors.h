#pragma once

#include <QColor>

#include "model/Device.h"

// The colour a device is listed in: green when placed, red when the network
// lost it, the lists' own light grey when detected but not placed. The lists
// are dark; each colour reads on their plain and their alternate rows.
inline QColor deviceColor(int color) {
    switch (color) {
    case DEVICE_COLOR_GREEN:
        return QColor(99, 184, 1, 255);
    case DEVICE_COLOR_RED:
        return QColor(255, 120, 110, 255);
    default:
        return QColor(196, 196, 198, 255);
    }
}
