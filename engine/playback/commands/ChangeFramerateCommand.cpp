/*
 * Writes a new frame rate into the controller's shared playback attributes when executed; a null
 * controller does nothing.
 */
#include "playback/commands/ChangeFramerateCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"

ChangeFramerateCommand::ChangeFramerateCommand(PlaybackCommandTarget* controller, int framesPerSecond)
    : controller(controller), framesPerSecond(framesPerSecond) {}

void ChangeFramerateCommand::execute() {
    if (!controller) return;
    controller->getPlaybackAttributes()->setFramerate(framesPerSecond);
}
