/*
 * Each condition is tested when the command executes on the engine thread, so the state it checks
 * is the one the jump acts on.
 */
#include "playback/commands/PlaybackSeekCommand.h"

bool PlaybackSeekCommand::SeekCondition::fulfilled(const std::shared_ptr<Playback>&) { return true; }

bool PlaybackSeekCommand::SeekIfFinished::fulfilled(const std::shared_ptr<Playback>& playback) {
    return playback && playback->finished();
}

bool PlaybackSeekCommand::SeekIfWillFinish::fulfilled(const std::shared_ptr<Playback>& playback) {
    return playback && (playback->willFinishOnNextJump() || playback->finished());
}

PlaybackSeekCommand::PlaybackSeekCommand(const std::shared_ptr<Playback>& playback, int cell,
                                         const std::shared_ptr<SeekCondition>& condition)
    : playback(playback), cell(cell), condition(condition ? condition : std::make_shared<SeekCondition>()) {}

void PlaybackSeekCommand::execute() {
    if (!playback || !condition->fulfilled(playback)) return;
    playback->jumpToCell(cell);
}
