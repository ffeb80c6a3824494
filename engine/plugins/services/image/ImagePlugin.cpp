// The 'JPEG' service: still pictures loaded into 32-bit bitmaps, and the
// sequence thumbnails written.

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QCoreApplication>
#include <QString>
#include <QThreadPool>

#include "ImageServices.h"
#include "PluginEntry.h"
#include "StillImage.h"

namespace {

JpegService gTable{};

StillImage* asImage(void* image) { return static_cast<StillImage*>(image); }

// Qt converts and scales large pictures on the threads of its shared pool. In
// a host that is not a Qt program nothing else owns that pool, and its idle
// threads would outlive the plug-in's calls into the process's exit: they are
// ended as each call that may have started them returns.
struct PoolThreadsEndWithTheCall {
    ~PoolThreadsEndWithTheCall() {
        if (QCoreApplication::instance()) return;
        if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
    }
};

void logPath(const char* what, const char* path) {
    plugin_entry::log((QByteArray("JPEG: ") + what + " " + QByteArray(path ? path : "")).constData());
}

CBitMap* LoadJPG(const char* path) {
    PoolThreadsEndWithTheCall poolThreads;
    if (!path || !*path) return nullptr;
    try {
        QString file = QString::fromUtf8(path);
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead() || reader.format() != "jpeg") return nullptr;
        QImage image = StillImage::decode(file, "jpeg");
        return image.isNull() ? nullptr : StillImage::toHostBitmap(image);
    } catch (...) {
        return nullptr;
    }
}

// The sequence menu shows a thumbnail mirrored top to bottom, so the rows are
// stored bottom first: the picture comes out upright there.
void SaveBmp(CBitMap* bitmap, const char* path) {
    PoolThreadsEndWithTheCall poolThreads;
    if (!path || !*path) return;
    if (!bitmap || !bitmap->data || bitmap->bitsPerPixel != 32) {
        logPath("no 32-bit bitmap for thumbnail", path);
        return;
    }
    const int width = bitmapWidth(*bitmap);
    const int height = bitmapHeight(*bitmap);
    if (width <= 0 || height <= 0 || bitmap->rowBytes < width * 4) {
        logPath("bad bitmap bounds for thumbnail", path);
        return;
    }
    try {
        QImage view(static_cast<const uchar*>(bitmap->data), width, height, bitmap->rowBytes, QImage::Format_RGB32);
        QImage stored = view.mirrored(false, true);
        // Written to a temporary file and renamed, so a reader never sees half a thumbnail.
        QSaveFile file(QString::fromUtf8(path));
        if (!file.open(QIODevice::WriteOnly)) {
            logPath("cannot write thumbnail", path);
            return;
        }
        QImageWriter writer(&file, "bmp");
        if (!writer.write(stored) || !file.commit()) logPath("cannot write thumbnail", path);
    } catch (...) {
        logPath("cannot write thumbnail", path);
    }
}

void* LoadImage(const char* path) {
    PoolThreadsEndWithTheCall poolThreads;
    try {
        return StillImage::open(path);
    } catch (...) {
        return nullptr;
    }
}

int GetImageSize(void* image, int& width, int& height) {
    return image && asImage(image)->size(width, height) ? 1 : 0;
}

CBitMap* GetImageBitmap(void* image, int width, int height) {
    PoolThreadsEndWithTheCall poolThreads;
    if (!image) return nullptr;
    try {
        return asImage(image)->bitmapAt(width, height);
    } catch (...) {
        return nullptr;
    }
}

void DeleteImage(void* image) { delete asImage(image); }

int initImage(EffectCommunicator*) {
    gTable.reserved0 = nullptr;
    gTable.LoadJPG = &LoadJPG;
    gTable.SaveBmp = &SaveBmp;
    gTable.LoadImage = &LoadImage;
    gTable.GetImageSize = &GetImageSize;
    gTable.GetImageBitmap = &GetImageBitmap;
    gTable.DeleteImage = &DeleteImage;
    return 0;
}

const ServicePluginDefinition kDefinition{kServiceImage, &gTable.head, nullptr, &initImage};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
