#pragma once

#include <memory>

#include "controllers/ControllerEvents.h"
#include "controllers/PlaybackController.h"
#include "playback/commands/ChangeBpmCommand.h"
#include "playback/commands/ChangeFramerateCommand.h"
#include "playback/commands/ChangePlaybackOutputSizeCommand.h"

// The changes of the performance output's size, tempo and frame rate, which the
// performance output and both decks take alike: each becomes a queued command.
// False for any other event.
inline bool queueLiveOutputSettings(PlaybackController* controller, const std::shared_ptr<Event>& event) {
    using namespace ControllerEvents;
    int width = 0, height = 0;
    double number = 0;
    switch (event->getSignal()) {
    case PerformanceOutputResized:
        if (pairOf(event, width, height))
            controller->queuePlaybackCommand(
                std::make_shared<ChangePlaybackOutputSizeCommand>(controller, width, height));
        return true;
    case BeatsPerMinuteChanged:
        if (numberOf(event, number) && number >= 0)
            controller->queuePlaybackCommand(
                std::make_shared<ChangeBpmCommand>(controller, static_cast<unsigned int>(clampToInt(number))));
        return true;
    case SetFrameRate:
        if (numberOf(event, number))
            controller->queuePlaybackCommand(
                std::make_shared<ChangeFramerateCommand>(controller, PlaybackController::truncatedFramerate(number)));
        return true;
    default:
        return false;
    }
}
