#pragma once

#include <memory>
#include <string>

#include "playback/BasicPlayback.h"

class ImageServiceWrapper;
class VideoFile;
class SystemVideoFile;

// A still picture, shown scaled to its place for the whole of its element.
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

    const std::string& getPath() const { return path; }
    bool hasImage() const { return image != nullptr; }

private:
    void loadImage();

    std::string path;
    std::shared_ptr<ImageServiceWrapper> imageService;
    void* image = nullptr;
};
