#include "playback/commands/ChangeBpmCommand.h"

#include "controllers/PlaybackController.h"
#include "playback/BasicPlayback.h"
#include "playback/BufferedPlayback.h"
#include "playback/SequencePlayback.h"

ChangeBpmCommand::ChangeBpmCommand(PlaybackController* controller, unsigned int bpm)
    : controller(controller), bpm(bpm) {}

void ChangeBpmCommand::execute() {
    if (!controller) return;
    controller->getPlaybackAttributes()->setBpm(bpm);
    std::shared_ptr<Playback> root = controller->getPlayback();
    if (root) root->acceptVisit(this);
}

void ChangeBpmCommand::visit(BufferedPlayback* buffered) { buffered->recalculate(); }

void ChangeBpmCommand::visitLayer(SequencePlayback* layer) { layer->recalculate(); }

void ChangeBpmCommand::visitLeaf(BasicPlayback* leaf) { leaf->calculatePositionAndDuration(); }
