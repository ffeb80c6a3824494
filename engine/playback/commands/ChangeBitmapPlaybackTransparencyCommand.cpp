/*
 * Sets the stored transparency on the referenced bitmap node when the command is executed.
 */
#include "playback/commands/ChangeBitmapPlaybackTransparencyCommand.h"

#include "playback/BitmapPlayback.h"

void ChangeBitmapPlaybackTransparencyCommand::execute() { playback.setTransparency(transparency); }
