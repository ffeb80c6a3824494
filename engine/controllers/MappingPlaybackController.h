#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bitmap.h"
#include "controllers/PlaybackController.h"
#include "playback/FrameReadyEvent.h"

// Mapping mode's LED output: a test pattern played by an engine of its own,
// or the performance output, relayed to the mapping previews.
//
// The performance engine thread takes this controller's lock (to relay its
// frames) while it holds the performance controller's. So whatever this
// controller posts from a handler that may reach the performance controllers
// goes out only after its own lock is released.
class MappingPlaybackController : public PlaybackController {
public:
    enum StateId {
        INACTIVE_STATE = 0,
        INACTIVE_PROGRAMMING_STATE = 1,
        INACTIVE_PERFORMANCE_STATE = 2,
        ACTIVE_STATE = 3,
        PLAYING_PATTERN_STATE = 4,
        PLAYING_PERFORMANCE_OUTPUT_STATE = 5
    };
    static constexpr int PatternCount = 3;

    MappingPlaybackController(int width, int height);
    ~MappingPlaybackController() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;
    void handleFrame(std::shared_ptr<Frame> frame) override;

    int getPatternIndex() const { return patternIndex; }
    void setPatternIndex(int index) { patternIndex = index; }

    // Handler side (under the lock): done once the lock is released.
    void postAfterUnlock(const std::shared_ptr<Event>& event);
    void afterUnlock(std::function<void()> action);
    // Goes to state to, when the machine is still in state from.
    void transitionIf(int from, int to);

    void installImage(const std::shared_ptr<CBitMap>& bitmap);
    void sendPatternImage();
    void relayFrame(const FrameReadyEvent& frame);
    void queueOutputSize(const std::shared_ptr<Event>& event);
    void postPatternChanged();

private:
    void runDeferred();

    int patternIndex = 0;
    std::vector<std::function<void()>> deferred;
};
