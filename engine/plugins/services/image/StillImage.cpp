#include "StillImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QImageReader>

#include "PluginEntry.h"

namespace {

// Bitmap bounds are 16-bit.
constexpr int kMaxSide = 0x7FFF;

}  // namespace

StillImage* StillImage::open(const char* path) {
    if (!path || !*path) return nullptr;
    QString file = QString::fromUtf8(path);
    QImageReader reader(file);
    // A ".tmb" thumbnail, or a video misnamed as a picture, is judged by its bytes.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return nullptr;
    StillImage* image = new (std::nothrow) StillImage();
    if (!image) return nullptr;
    image->path = file;
    image->format = reader.format();
    image->ownSize = reader.size();
    if (!image->ownSize.isValid() || image->ownSize.isEmpty()) {
        // Formats that tell no size in their header are decoded now.
        image->decoded = decode(file, image->format);
        if (image->decoded.isNull()) {
            delete image;
            return nullptr;
        }
        image->ownSize = image->decoded.size();
    }
    return image;
}

StillImage::~StillImage() { releaseHostBitmap(bitmap); }

bool StillImage::size(int& width, int& height) const {
    if (!ownSize.isValid()) return false;
    width = ownSize.width();
    height = ownSize.height();
    return true;
}

CBitMap* StillImage::bitmapAt(int width, int height) {
    if (width <= 0) width = ownSize.width();
    if (height <= 0) height = ownSize.height();
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    // Every frame of a picture playback asks again at the same size.
    if (bitmap && bitmapWidth(*bitmap) == width && bitmapHeight(*bitmap) == height) return bitmap;
    if (decoded.isNull()) {
        if (decodeFailed) return nullptr;
        decoded = decode(path, format);
        if (decoded.isNull()) {
            decodeFailed = true;
            plugin_entry::log(("JPEG: cannot decode " + path.toUtf8()).constData());
            return nullptr;
        }
    }
    QImage sized = decoded.size() == QSize(width, height)
                       ? decoded
                       : decoded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    CBitMap* made = toHostBitmap(sized);
    if (!made) return nullptr;
    releaseHostBitmap(bitmap);
    bitmap = made;
    return bitmap;
}

QImage StillImage::decode(const QString& path, const QByteArray& format) {
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage image = reader.read();
    if (image.isNull()) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

CBitMap* StillImage::toHostBitmap(const QImage& source) {
    QImage image = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return nullptr;
    auto alloc = reinterpret_cast<AllocBitmapFunc>(plugin_entry::hostFunction(ComFuncAllocBitmap));
    CBitMap* bitmap = alloc ? alloc(image.width(), image.height(), 32, 0) : nullptr;
    if (!bitmap) return nullptr;
    // ARGB32 on a little-endian machine is B, G, R, A in memory, as the host's 32-bit bitmaps.
    const size_t rowLength = static_cast<size_t>(image.width()) * 4;
    uint8_t* row = static_cast<uint8_t*>(bitmap->data);
    for (int y = 0; y < image.height(); ++y, row += bitmap->rowBytes)
        std::memcpy(row, image.constScanLine(y), rowLength);
    return bitmap;
}

void StillImage::releaseHostBitmap(CBitMap* bitmap) {
    if (!bitmap) return;
    auto release = reinterpret_cast<ReleaseBitmapFunc>(plugin_entry::hostFunction(ComFuncReleaseBitmap));
    if (release) release(bitmap);
}
