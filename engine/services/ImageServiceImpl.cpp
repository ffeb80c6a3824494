/*
 * Wraps the image plug-in's function table so that every engine call first goes through service(),
 * which returns the table only when each entry used here is present and otherwise logs once and
 * gives null. Single calls forward to the table after their own null checks. The four query
 * methods each load the file, read what they need and free it again before returning, so no handle
 * or bitmap outlives the call.
 */
#include "services/ImageServiceImpl.h"

#include "core/HostFunctions.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"
#include "services/FFmpegServiceWrapper.h"

ImageServiceImpl::ImageServiceImpl(JpegService* table) : table(table) {}

JpegService* ImageServiceImpl::service() {
    // The six entries are tested together, so a table that lacks any one of them counts as missing
    // for every call, even one that would not use the absent entry.
    if (table && table->LoadJPG && table->SaveBmp && table->LoadImage && table->GetImageSize &&
        table->GetImageBitmap && table->DeleteImage)
        return table;
    // exchange sets the flag and returns its earlier value, so only the first failing call logs,
    // whichever thread makes it.
    if (!reportedMissing.exchange(true))
        T_StaticSingleton<Trace>::Instance().UserError(
            "Image service unavailable: pictures are not shown and thumbnails are not written.");
    return nullptr;
}

void ImageServiceImpl::saveBmp(CBitMap* bitmap, const char* path) {
    JpegService* s = service();
    if (s && bitmap && path) s->SaveBmp(bitmap, path);
}

void* ImageServiceImpl::loadImage(const char* path) {
    JpegService* s = service();
    return s && path ? s->LoadImage(path) : nullptr;
}

CBitMap* ImageServiceImpl::getImageBitmap(void* image, int width, int height) {
    JpegService* s = service();
    if (!s || !image) return nullptr;
    CBitMap* bitmap = s->GetImageBitmap(image, width, height);
    // An unusable bitmap is not released here: it belongs to the image, as getImageBitmap's
    // contract states.
    return isUsableBitmap(bitmap) ? bitmap : nullptr;
}

void ImageServiceImpl::deleteImage(void* image) {
    JpegService* s = service();
    if (s && image) s->DeleteImage(image);
}

CBitMap* ImageServiceImpl::loadJPG(const char* path) {
    JpegService* s = service();
    if (!s || !path) return nullptr;
    CBitMap* bitmap = s->LoadJPG(path);
    if (bitmap && !isUsableBitmap(bitmap)) {
        // Ours to free either way; its pixels are not to be read.
        ReleaseBitmap(bitmap);
        return nullptr;
    }
    return bitmap;
}

bool ImageServiceImpl::isImage(const char* path) {
    void* image = loadImage(path);
    if (!image) return false;
    deleteImage(image);
    return true;
}

bool ImageServiceImpl::isJPGImage(const char* path) {
    CBitMap* bitmap = loadJPG(path);
    if (!bitmap) return false;
    ReleaseBitmap(bitmap);
    return true;
}

bool ImageServiceImpl::getImageSize(const char* path, int& width, int& height) {
    void* image = loadImage(path);
    if (!image) return false;
    // The table is used directly: a non-null image from loadImage means service() has just
    // accepted it.
    bool known = table->GetImageSize(image, width, height) != 0;
    deleteImage(image);
    return known;
}

bool ImageServiceImpl::getJPGImageSize(const char* path, int& width, int& height) {
    CBitMap* bitmap = loadJPG(path);
    if (!bitmap) return false;
    // The size comes from the bounds: left 0, right 640, top 0, bottom 480 gives 640 by 480.
    width = bitmap->bounds.right - bitmap->bounds.left;
    height = bitmap->bounds.bottom - bitmap->bounds.top;
    ReleaseBitmap(bitmap);
    return true;
}
