/*
 * Stores the new bpm in the controller's attributes, then walks the root so that buffered nodes
 * and layers recalculate and every leaf recomputes its position and duration.
 */
#include "playback/commands/ChangeBpmCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "playback/BasicPlayback.h"
#include "playback/BufferedPlayback.h"
#include "playback/SequencePlayback.h"

ChangeBpmCommand::ChangeBpmCommand(PlaybackCommandTarget* controller, unsigned int bpm)
    : controller(controller), bpm(bpm) {}

void ChangeBpmCommand::execute() {
    if (!controller) return;
    // The bpm is set before the walk because SequencePlayback::recalculate reads the previous and
    // current bpm from the attributes.
    controller->getPlaybackAttributes()->setBpm(bpm);
    std::shared_ptr<Playback> root = controller->getPlayback();
    if (root) root->acceptVisit(this);
}

void ChangeBpmCommand::visit(BufferedPlayback* buffered) { buffered->recalculate(); }

void ChangeBpmCommand::visitLayer(SequencePlayback* layer) { layer->recalculate(); }

void ChangeBpmCommand::visitLeaf(BasicPlayback* leaf) { leaf->calculatePositionAndDuration(); }
