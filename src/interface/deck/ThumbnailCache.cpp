/*
 * Keeps one decoded, upright RGB32 picture per thumbnail path for the GUI thread. picture()
 * creates an entry on first use, or reloads an entry that invalidate() or invalidateAll() marked
 * stale. load() compares the file's modification time and size with the stored ones and decodes
 * only when they differ. Each change also takes a new serial, which painters compare to know when
 * to rescale.
 */
#include "deck/ThumbnailCache.h"

#include <QFileInfo>
#include <QImageReader>

#include "core/Trace.h"

namespace {
// The image service writes thumbnails as BMP; nothing else is read here.
const char* const kThumbnailFormat = "bmp";
}  // namespace

// A function-local static, built on the first call and shared by every caller after that.
ThumbnailCache& ThumbnailCache::instance() {
    static ThumbnailCache cache;
    return cache;
}

const QImage& ThumbnailCache::picture(const std::string& path, quint64* serial) {
    // An empty path gets a null image and serial 0. Real entries never carry 0 once loaded,
    // because nextSerial starts at 1.
    static const QImage none;
    if (path.empty()) {
        if (serial) *serial = 0;
        return none;
    }
    auto found = entries.find(path);
    if (found == entries.end()) {
        found = entries.emplace(path, Entry()).first;
        load(path, found->second);
    } else if (found->second.stale) {
        load(path, found->second);
    }
    if (serial) *serial = found->second.serial;
    return found->second.image;
}

void ThumbnailCache::load(const std::string& path, Entry& entry) {
    entry.stale = false;
    QString file = QString::fromStdString(path);
    QFileInfo info(file);
    QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    qint64 bytes = info.exists() ? info.size() : -1;
    // A first load always goes on, since its serial is 0. Later, an unchanged time and size keep
    // the old picture and serial, so a stale mark costs only a file check.
    if (entry.serial != 0 && modified == entry.modified && bytes == entry.bytes) return;
    entry.modified = modified;
    entry.bytes = bytes;
    entry.serial = nextSerial++;
    entry.image = QImage();
    // A missing file still takes a new serial with a null image, so painters drop the picture they
    // had.
    if (bytes < 0) return;
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != kThumbnailFormat) {
        T_StaticSingleton<Trace>::Instance().UserLog("Thumbnail %s is not a BMP picture; not shown", path.c_str());
        return;
    }
    QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide) {
        T_StaticSingleton<Trace>::Instance().UserLog("Thumbnail %s has a size out of bounds; not shown", path.c_str());
        return;
    }
    QImage image;
    if (!reader.read(&image)) return;
    ++decodes;
    // The file is stored bottom row first, so it is flipped vertically.
    entry.image = image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

void ThumbnailCache::invalidate(const std::string& path) {
    auto found = entries.find(path);
    if (found != entries.end()) found->second.stale = true;
}

void ThumbnailCache::invalidateAll() {
    for (auto& entry : entries) entry.second.stale = true;
}
