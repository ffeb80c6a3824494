#pragma once

#include <memory>
#include <string>

#include "playback/BasicPlayback.h"

class ImageServiceWrapper;
class VideoFile;
class SystemVideoFile;

// A still picture, shown scaled to its place for the whole of its element.
// The picture is loaded when the visual starts to play and let go when it
// stops; the image service shares the pixels of one file between visuals.
class ImagePlayback : public BasicPlayback {
public:
    // A built-in file, found in the videos folder by its name.
    ImagePlayback(VideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                  const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    // A file the user chose, named by its full path.
    ImagePlayback(SystemVideoFile* file, const std::shared_ptr<PlaybackAttributes>& attributes,
                  const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~ImagePlayback() override;

    std::shared_ptr<Frame> getFrame() override;
    double getRealDuration() override { return getDuration(); }
    void acceptVisit(PlaybackVisitor* visitor) override;
    // Lets the picture go; the next frame loads it again.
    bool stop() override;

    const std::string& getPath() const { return path; }
    bool hasImage() const { return image != nullptr; }

private:
    // True when the picture is loaded now; a failed load is not tried again until the visual stops.
    bool loadImage();
    void releaseImage();

    std::string path;
    std::shared_ptr<ImageServiceWrapper> imageService;
    void* image = nullptr;
    bool loadFailed = false;
};
