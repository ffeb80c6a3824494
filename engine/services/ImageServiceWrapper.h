#pragma once

#include "bitmap.h"

// The engine's way to the image service ('JPEG'): still pictures and the
// sequence thumbnails. An image is the service's opaque handle.
class ImageServiceWrapper {
public:
    virtual ~ImageServiceWrapper() = default;

    virtual void saveBmp(CBitMap* bitmap, const char* path) = 0;
    virtual void* loadImage(const char* path) = 0;
    // The picture at that size, owned by the image and valid until its next call.
    virtual CBitMap* getImageBitmap(void* image, int width, int height) = 0;
    virtual void deleteImage(void* image) = 0;
    // A bitmap the caller frees with the host's ReleaseBitmap, or null.
    virtual CBitMap* loadJPG(const char* path) = 0;
    virtual bool isImage(const char* path) = 0;
    virtual bool isJPGImage(const char* path) = 0;
    virtual bool getImageSize(const char* path, int& width, int& height) = 0;
    virtual bool getJPGImageSize(const char* path, int& width, int& height) = 0;
};
