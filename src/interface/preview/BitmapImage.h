#pragma once

#include <QImage>

#include "bitmap.h"

// Pictures that come from the engine or a plug-in as CBitMap records.
namespace BitmapImage {

// A copy of a 32-bit bitmap, read by its own width, height and row bytes; a
// null image when the record cannot be read safely.
QImage copy(const CBitMap& bitmap);

}  // namespace BitmapImage
