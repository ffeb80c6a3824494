/*
 * A still-picture leaf. The two constructors differ only in how the path is built from the file
 * name, internal or system. getFrame computes the destination rectangle, loads the picture lazily
 * through the image service and asks it for a bitmap at the destination size. stop and the
 * destructor let the picture go, and stop also clears loadFailed so the next frame may load again.
 */
#include "playback/ImagePlayback.h"

#include "core/ServiceManager.h"
#include "model/SystemVideoFile.h"
#include "model/VideoFile.h"
#include "playback/MediaFiles.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"
#include "services/ImageServiceWrapper.h"

ImagePlayback::ImagePlayback(VideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(file, attributes, calculator),
      path(PlaybackPaths::internalVideoPath(file->getName(), false)),
      imageService(T_StaticSingleton<ServiceManager>::Instance().getImageService()) {}

ImagePlayback::ImagePlayback(SystemVideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(file, attributes, calculator),
      path(PlaybackPaths::systemVideoPath(file->getName(), false)),
      imageService(T_StaticSingleton<ServiceManager>::Instance().getImageService()) {}

ImagePlayback::~ImagePlayback() { releaseImage(); }

bool ImagePlayback::loadImage() {
    if (image) return true;
    // A failed load is not retried on every frame; only stop resets loadFailed.
    if (!imageService || path.empty() || loadFailed) return false;
    image = MediaFiles::open(path, MediaFileReport::UnreadablePicture,
                             [this] { return imageService->loadImage(path.c_str()); });
    loadFailed = !image;
    return image != nullptr;
}

void ImagePlayback::releaseImage() {
    // The handle is dropped even without a service, so hasImage answers false afterwards.
    if (image && imageService) imageService->deleteImage(image);
    image = nullptr;
}

bool ImagePlayback::stop() {
    releaseImage();
    loadFailed = false;
    return true;
}

std::shared_ptr<Frame> ImagePlayback::getFrame() {
    calculateDestinationRectangle();
    std::shared_ptr<Frame> frame = createFrame();
    // A zero-wide or zero-high destination leaves the frame without a bitmap, so the service is
    // never asked for an empty picture.
    if (loadImage() && destinationWidth() > 0 && destinationHeight() > 0)
        frame->setBitMap(imageService->getImageBitmap(image, destinationWidth(), destinationHeight()));
    return frame;
}

void ImagePlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
