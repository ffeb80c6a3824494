/*
 * Looks the id up in the controller's index when executed, not when built, so an element removed
 * in between is simply skipped.
 */
#include "playback/commands/EnablePlaybackCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"

EnablePlaybackCommand::EnablePlaybackCommand(PlaybackCommandTarget* controller, int64_t id, bool enabled)
    : controller(controller), id(id), enabled(enabled) {}

void EnablePlaybackCommand::execute() {
    // A null controller makes the command do nothing.
    if (!controller) return;
    Playback* node = controller->getPlaybackAttributes()->getVisualPlayback(id);
    // Only a layer's flag changes what is shown.
    if (node) node->enablePlayback(enabled);
}
