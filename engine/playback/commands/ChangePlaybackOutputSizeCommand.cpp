/*
 * Asks the controller to resize its rendered frames to the stored width and height when executed;
 * a null controller does nothing.
 */
#include "playback/commands/ChangePlaybackOutputSizeCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"

ChangePlaybackOutputSizeCommand::ChangePlaybackOutputSizeCommand(PlaybackCommandTarget* controller, int width, int height)
    : controller(controller), width(width), height(height) {}

void ChangePlaybackOutputSizeCommand::execute() {
    if (!controller) return;
    controller->resize(width, height);
}
