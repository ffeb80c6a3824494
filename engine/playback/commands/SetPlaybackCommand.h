#pragma once

#include <memory>

#include "playback/DestinationRectangleCalculator.h"
#include "playback/Playback.h"
#include "playback/commands/Command.h"

class PlaybackCommandTarget;
class VisualElement;

// Replaces a controller's whole tree. The new tree is built at once, on the
// producing thread; the engine only swaps it in.
class SetPlaybackCommand : public Command {
public:
    // Without an element the controller's tree is removed.
    SetPlaybackCommand(PlaybackCommandTarget* controller, VisualElement* element,
                       const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    SetPlaybackCommand(PlaybackCommandTarget* controller, const std::shared_ptr<Playback>& playback);

    void execute() override;
    const std::shared_ptr<Playback>& getPlayback() const { return playback; }

private:
    void preparePlayback(VisualElement* element, const std::shared_ptr<DestinationRectangleCalculator>& calculator);

    PlaybackCommandTarget* controller;
    std::shared_ptr<Playback> playback;
};
