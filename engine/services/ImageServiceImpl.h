#pragma once

#include <atomic>

#include "ImageServices.h"
#include "services/ImageServiceWrapper.h"

// ImageServiceWrapper over the 'JPEG' table. Built with a null table (the image
// plug-in is missing) it reads and writes nothing, logging that once. No lock.
class ImageServiceImpl : public ImageServiceWrapper {
public:
    explicit ImageServiceImpl(JpegService* table);

    void saveBmp(CBitMap* bitmap, const char* path) override;
    void* loadImage(const char* path) override;
    CBitMap* getImageBitmap(void* image, int width, int height) override;
    void deleteImage(void* image) override;
    CBitMap* loadJPG(const char* path) override;
    bool isImage(const char* path) override;
    bool isJPGImage(const char* path) override;
    bool getImageSize(const char* path, int& width, int& height) override;
    bool getJPGImageSize(const char* path, int& width, int& height) override;

private:
    // The table when it offers every entry the engine calls; logs once otherwise.
    JpegService* service();

    JpegService* table;
    std::atomic<bool> reportedMissing{false};
};
