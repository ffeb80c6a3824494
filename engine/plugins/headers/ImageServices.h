#ifndef LUMIVANE_PLUGIN_HEADERS_IMAGESERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_IMAGESERVICES_H

// The 'JPEG' service table: still pictures and the sequence thumbnails. Shared
// by the host wrapper and the image plug-in; every offset below is part of the
// plug-in interface.
//
// An image is the service's opaque handle. The bitmap GetImageBitmap hands out
// belongs to the image; the bitmap LoadJPG hands out belongs to the caller, who
// frees it with the host's ReleaseBitmap (the plug-in makes it with the host's
// AllocBitmap).

#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "services.h"

typedef CBitMap* (*JpegLoadJPGFunc)(const char* path);
typedef void (*JpegSaveBmpFunc)(CBitMap* bitmap, const char* path);
typedef void* (*JpegLoadImageFunc)(const char* path);
typedef int (*JpegGetImageSizeFunc)(void* image, int& width, int& height);
typedef CBitMap* (*JpegGetImageBitmapFunc)(void* image, int width, int height);
typedef void (*JpegDeleteImageFunc)(void* image);

struct JpegService {
    ServiceTable head;  // version word and the communicator at 0x18
    void* reserved0;
    JpegLoadJPGFunc LoadJPG;                // a bitmap the caller frees, or null
    JpegSaveBmpFunc SaveBmp;                // writes a picture the general image reader reads
    JpegLoadImageFunc LoadImage;            // null when the file is not a picture
    JpegGetImageSizeFunc GetImageSize;      // the picture's own size; non-zero on success
    JpegGetImageBitmapFunc GetImageBitmap;  // the picture at that size, owned by the image
    JpegDeleteImageFunc DeleteImage;        // frees the image and its bitmaps
};

static_assert(sizeof(JpegService) == 0x58, "JpegService is 0x58 bytes");
static_assert(offsetof(JpegService, head) == 0x00, "JpegService::head");
static_assert(offsetof(JpegService, head.communicator) == 0x18, "JpegService communicator");
static_assert(offsetof(JpegService, reserved0) == 0x20, "JpegService reserved word at 0x20");
static_assert(offsetof(JpegService, LoadJPG) == 0x28, "JpegService::LoadJPG");
static_assert(offsetof(JpegService, SaveBmp) == 0x30, "JpegService::SaveBmp");
static_assert(offsetof(JpegService, LoadImage) == 0x38, "JpegService::LoadImage");
static_assert(offsetof(JpegService, GetImageSize) == 0x40, "JpegService::GetImageSize");
static_assert(offsetof(JpegService, GetImageBitmap) == 0x48, "JpegService::GetImageBitmap");
static_assert(offsetof(JpegService, DeleteImage) == 0x50, "JpegService::DeleteImage");

#endif
