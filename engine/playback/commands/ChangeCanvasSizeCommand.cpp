/*
 * Writes a new canvas width and height into the controller's shared playback attributes when
 * executed; a null controller does nothing.
 */
#include "playback/commands/ChangeCanvasSizeCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"

ChangeCanvasSizeCommand::ChangeCanvasSizeCommand(PlaybackCommandTarget* controller, int width, int height)
    : controller(controller), width(width), height(height) {}

void ChangeCanvasSizeCommand::execute() {
    if (!controller) return;
    controller->getPlaybackAttributes()->setCanvasSize(width, height);
}
