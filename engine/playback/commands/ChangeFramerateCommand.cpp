#include "playback/commands/ChangeFramerateCommand.h"

#include "controllers/PlaybackController.h"

ChangeFramerateCommand::ChangeFramerateCommand(PlaybackController* controller, int framesPerSecond)
    : controller(controller), framesPerSecond(framesPerSecond) {}

void ChangeFramerateCommand::execute() {
    if (!controller) return;
    controller->getPlaybackAttributes()->setFramerate(framesPerSecond);
}
