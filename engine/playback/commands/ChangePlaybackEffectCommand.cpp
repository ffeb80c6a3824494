/*
 * Copies the effect and looks up the element's node when the command is created. On execute it
 * visits that node, and only a CuePlaybackEffect reached by the visit receives the copy.
 */
#include "playback/commands/ChangePlaybackEffectCommand.h"

#include "playback/CuePlaybackEffect.h"
#include "playback/PlaybackAttributes.h"

ChangePlaybackEffectCommand::ChangePlaybackEffectCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                                         const std::shared_ptr<VisualEffect>& effect)
    : root(root), effect(VisualEffect::copyOf(effect)) {
    // The node is looked up once, here; when none is found, execute does nothing.
    if (root && root->getPlaybackAttributes()) target = root->getPlaybackAttributes()->getVisualPlayback(elementId);
}

void ChangePlaybackEffectCommand::execute() {
    if (target) target->acceptVisit(this);
}

void ChangePlaybackEffectCommand::visit(PlaybackEffect* node) {
    // Only the cue's own node below the element's wrapper takes the effect.
    if (dynamic_cast<CuePlaybackEffect*>(node)) node->setEffect(effect);
}
