/*
 * Copies a 32-bit CBitMap into an RGB32 QImage row by row. It returns a null image when the format
 * code, bit depth, data pointer, size or row stride does not fit.
 */
#include "preview/BitmapImage.h"

#include <cstring>

namespace BitmapImage {

namespace {

const int kPixelFormat32 = 3;
const int kBitsPerPixel32 = 32;

}  // namespace

QImage copy(const CBitMap& bitmap) {
    if (bitmap.pixelFormat != kPixelFormat32 || bitmap.bitsPerPixel != kBitsPerPixel32 || !bitmap.data) return QImage();
    const int width = bitmapWidth(bitmap);
    const int height = bitmapHeight(bitmap);
    if (width <= 0 || height <= 0) return QImage();
    // Example: width 640 gives 2560 bytes per row. A rowBytes of 2560, or a padded 2576, passes;
    // 2000 is rejected. Only rowLength bytes per row are copied, so any padding is skipped.
    const qsizetype rowLength = static_cast<qsizetype>(bitmap.bitsPerPixel / 8) * width;
    // Rows closer together than a row's length would read into each other.
    if (bitmap.rowBytes < rowLength) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() || image.bytesPerLine() < rowLength) return QImage();
    const auto* source = static_cast<const unsigned char*>(bitmap.data);
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), source + static_cast<qsizetype>(row) * bitmap.rowBytes, rowLength);
    return image;
}

}  // namespace BitmapImage
