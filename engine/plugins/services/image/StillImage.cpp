/*
 * Opens picture files by reading only their header and decodes the pixels when a bitmap is first
 * asked for. Decoded pixels are shared through gDecoded under a key made of the path and the
 * file's version on disk. Scaled host bitmaps are shared through gSized under that key plus a
 * width and height. Both maps hold weak references, so an entry lives only while some image keeps
 * its shared pointer. The maps are touched only under gSharedMutex, while decoding and scaling run
 * outside the lock.
 */
#include "StillImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

#include <QImageReader>

#include "PluginEntry.h"

namespace {

// Bitmap bounds are 16-bit.
constexpr int kMaxSide = 0x7FFF;

// What the images of the program share, held only while some image holds it.
std::mutex gSharedMutex;
// Weak entries: the map never keeps pixels alive by itself; each image's own shared_ptr does.
std::map<QString, std::weak_ptr<const QImage>> gDecoded;
// The width and height are part of the key, so 100x50 and 50x100 of one file are separate bitmaps.
std::map<std::tuple<QString, int, int>, std::weak_ptr<CBitMap>> gSized;

template <typename Map>
void dropExpired(Map& shared) {
    // Runs with gSharedMutex held. erase returns the next iterator, so removing entries during the
    // walk keeps the loop valid.
    for (auto it = shared.begin(); it != shared.end();) it = it->second.expired() ? shared.erase(it) : std::next(it);
}

// The one shared value for key: the one already there, else the given one.
template <typename Map, typename Key, typename Value>
std::shared_ptr<Value> share(Map& shared, const Key& key, std::shared_ptr<Value> made) {
    // The lookup and the insert happen under one lock, so two threads sharing the same key end up
    // holding the same value.
    std::lock_guard<std::mutex> guard(gSharedMutex);
    auto found = shared.find(key);
    if (found != shared.end()) {
        // A live value wins. When two threads decode one file at once, the later copy is dropped
        // here and both use the first.
        if (auto there = found->second.lock()) return there;
    }
    // Expired entries are purged only when something new is added, so dead keys do not pile up in
    // the map.
    dropExpired(shared);
    shared[key] = made;
    return made;
}

template <typename Map, typename Key>
auto sharedNow(Map& shared, const Key& key) -> decltype(shared.begin()->second.lock()) {
    std::lock_guard<std::mutex> guard(gSharedMutex);
    auto found = shared.find(key);
    // Null both for an unknown key and for one whose last holder has gone.
    return found == shared.end() ? nullptr : found->second.lock();
}

// Path, format, size, modification time to the nanosecond and inode are joined with NUL
// characters, so no two fields can run together and a rewritten or replaced file gets a new key.
// When stat fails, the bare path is the key.
QString versionKey(const QString& path, const QByteArray& format) {
    struct stat info {};
    QByteArray local = path.toUtf8();
    if (::stat(local.constData(), &info) != 0) return path;
    return path + QChar(0) + QString::fromLatin1(format) + QChar(0) + QString::number(info.st_size) + QChar(0) +
           QString::number(info.st_mtim.tv_sec) + QChar('.') + QString::number(info.st_mtim.tv_nsec) + QChar(0) +
           QString::number(static_cast<qulonglong>(info.st_ino));
}

}  // namespace

StillImage* StillImage::open(const char* path) {
    if (!path || !*path) return nullptr;
    QString file = QString::fromUtf8(path);
    QImageReader reader(file);
    // A ".tmb" thumbnail, or a video misnamed as a picture, is judged by its bytes.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return nullptr;
    // With nothrow, a failed allocation answers null, just like an unreadable file.
    StillImage* image = new (std::nothrow) StillImage();
    if (!image) return nullptr;
    image->path = file;
    image->format = reader.format();
    image->key = versionKey(file, image->format);
    image->ownSize = reader.size();
    if (!image->ownSize.isValid() || image->ownSize.isEmpty()) {
        // Formats that tell no size in their header are decoded now.
        if (!image->decodeShared()) {
            delete image;
            return nullptr;
        }
        image->ownSize = image->decoded->size();
    }
    return image;
}

StillImage::~StillImage() = default;

bool StillImage::decodeShared() {
    // The checks go from cheapest to dearest: own pixels, then a remembered failure, then the
    // shared copy, and only then a decode from the file.
    if (decoded) return true;
    if (decodeFailed) return false;
    decoded = sharedNow(gDecoded, key);
    if (decoded) return true;
    QImage made = decode(path, format);
    if (made.isNull()) {
        // The failure is remembered so that later bitmap requests for a broken file do not decode
        // it again.
        decodeFailed = true;
        return false;
    }
    decoded = share(gDecoded, key, std::make_shared<const QImage>(std::move(made)));
    return true;
}

bool StillImage::size(int& width, int& height) const {
    if (!ownSize.isValid()) return false;
    width = ownSize.width();
    height = ownSize.height();
    return true;
}

CBitMap* StillImage::bitmapAt(int width, int height) {
    // Zero or a negative value means the picture's own size. Both sides are then held to
    // 1..0x7FFF, so 40000 becomes 32767.
    if (width <= 0) width = ownSize.width();
    if (height <= 0) height = ownSize.height();
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    // Every frame of a picture playback asks again at the same size.
    if (bitmap && bitmapWidth(*bitmap) == width && bitmapHeight(*bitmap) == height) return bitmap.get();
    const auto sizeKey = std::make_tuple(key, width, height);
    if (std::shared_ptr<CBitMap> there = sharedNow(gSized, sizeKey)) {
        bitmap = std::move(there);
        return bitmap.get();
    }
    if (!decodeShared()) {
        // The message is logged once per image, however many frames keep asking.
        if (!decoded && decodeFailed && !failureLogged) {
            failureLogged = true;
            plugin_entry::log(("JPEG: cannot decode " + path.toUtf8()).constData());
        }
        return nullptr;
    }
    // At the exact size the decoded pixels are used as they are, with no scaling.
    QImage sized = decoded->size() == QSize(width, height)
                       ? *decoded
                       : decoded->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    CBitMap* made = toHostBitmap(sized);
    if (!made) return nullptr;
    // The deleter hands the bitmap back to the host allocator when the last image holding it lets
    // go.
    bitmap = share(gSized, sizeKey, std::shared_ptr<CBitMap>(made, &StillImage::releaseHostBitmap));
    return bitmap.get();
}

QImage StillImage::decode(const QString& path, const QByteArray& format) {
    QImageReader reader(path, format);
    // A given format is trusted as it is; only an empty one lets the reader judge the format by
    // the file's bytes.
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage image = reader.read();
    if (image.isNull()) return image;
    // Converting to ARGB32 here lets toHostBitmap copy the rows without converting again.
    return image.convertToFormat(QImage::Format_ARGB32);
}

CBitMap* StillImage::toHostBitmap(const QImage& source) {
    QImage image = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    // Sides larger than the host's 16-bit bounds can hold are refused.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return nullptr;
    auto alloc = reinterpret_cast<AllocBitmapFunc>(plugin_entry::hostFunction(ComFuncAllocBitmap));
    CBitMap* bitmap = alloc ? alloc(image.width(), image.height(), 32, 0) : nullptr;
    if (!bitmap) return nullptr;
    // ARGB32 on a little-endian machine is B, G, R, A in memory, as the host's 32-bit bitmaps.
    const size_t rowLength = static_cast<size_t>(image.width()) * 4;
    uint8_t* row = static_cast<uint8_t*>(bitmap->data);
    // Each row copies width*4 bytes, and the destination then steps by rowBytes, which may be
    // longer than that.
    for (int y = 0; y < image.height(); ++y, row += bitmap->rowBytes)
        std::memcpy(row, image.constScanLine(y), rowLength);
    return bitmap;
}

void StillImage::releaseHostBitmap(CBitMap* bitmap) {
    if (!bitmap) return;
    // Does nothing when the host offers no release function.
    auto release = reinterpret_cast<ReleaseBitmapFunc>(plugin_entry::hostFunction(ComFuncReleaseBitmap));
    if (release) release(bitmap);
}
