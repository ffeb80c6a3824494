#include "playback/ImagePlayback.h"

#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/SystemVideoFile.h"
#include "model/VideoFile.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"
#include "services/ImageServiceWrapper.h"

ImagePlayback::ImagePlayback(VideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(file, attributes, calculator),
      path(PlaybackPaths::internalVideoPath(file->getName())),
      imageService(T_StaticSingleton<ServiceManager>::Instance().getImageService()) {
    loadImage();
}

ImagePlayback::ImagePlayback(SystemVideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(file, attributes, calculator),
      path(PlaybackPaths::systemVideoPath(file->getName())),
      imageService(T_StaticSingleton<ServiceManager>::Instance().getImageService()) {
    loadImage();
}

ImagePlayback::~ImagePlayback() {
    if (image && imageService) imageService->deleteImage(image);
    image = nullptr;
}

void ImagePlayback::loadImage() {
    if (!imageService || path.empty()) return;
    image = imageService->loadImage(path.c_str());
    if (!image) T_StaticSingleton<Trace>::Instance().UserError("Could not load the picture %s", path.c_str());
}

std::shared_ptr<Frame> ImagePlayback::getFrame() {
    calculateDestinationRectangle();
    std::shared_ptr<Frame> frame = createFrame();
    if (image && destinationWidth() > 0 && destinationHeight() > 0)
        frame->setBitMap(imageService->getImageBitmap(image, destinationWidth(), destinationHeight()));
    return frame;
}

void ImagePlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
