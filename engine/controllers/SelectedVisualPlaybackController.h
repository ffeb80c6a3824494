#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "controllers/PlaybackController.h"
#include "model/CueSettingsEvent.h"

class VisualPositionElement;

// Plays the one visual shown in the small preview of the programming page: the
// selected cue, or a video, image or pattern picked in a browser. Sends
// nothing to the LED network.
class SelectedVisualPlaybackController : public PlaybackController {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };

    SelectedVisualPlaybackController(int width, int height);
    ~SelectedVisualPlaybackController() override;

    Signal* getSubscribedSignals() override;
    void handleFrame(std::shared_ptr<Frame> frame) override;
    void handleBlackFrame(int durationInCells) override;

    void cueSelected(int64_t id);
    // Takes a cue's preview away; a visual chosen in the browser stays, since
    // choosing it clears the cue selection, whose report comes after it.
    void cueUnselected();
    void cueSizeChanged(int64_t id);
    void selectedInternalVideo(const std::string& name);
    void selectedSystemVideo(const std::string& path);
    void selectedPattern(const std::string& name);
    // A newly shown visual loops unless the user chose another play state.
    void updateState();
    // After a visual played once has ended, the buttons show Stop; once the
    // engine plays again they show its play state again.
    void reportStateAfterEnd();

private:
    template <typename Element>
    void previewVideo(const std::string& path, const std::string& elementName);

    std::atomic<bool> showingCue{false};
    std::atomic<bool> endReported{false};
};
