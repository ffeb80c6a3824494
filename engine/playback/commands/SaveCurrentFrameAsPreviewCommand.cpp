/*
 * Saves a thumbnail: the target path is read from the sequence at construction, and execute takes
 * the root's current frame, writes its bitmap through the image service and then posts a
 * thumbnail-ready event for the deck, bank and cell.
 */
#include "playback/commands/SaveCurrentFrameAsPreviewCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "core/EventBus.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "model/DeckCellEvent.h"
#include "model/Sequence.h"
#include "services/ImageServiceWrapper.h"

SaveCurrentFrameAsPreviewCommand::SaveCurrentFrameAsPreviewCommand(PlaybackCommandTarget* controller, Sequence* sequence,
                                                                   DeckID deck, uint16_t bank, uint16_t cell)
    : controller(controller), deck(deck), bank(bank), cell(cell) {
    if (sequence) path = sequence->getSequenceThumbnail();
}

void SaveCurrentFrameAsPreviewCommand::execute() {
    // Any missing piece ends the command quietly, as does PendingClose::writesHeld(); then no file
    // is written and no event is posted.
    if (path.empty() || !controller || PendingClose::writesHeld()) return;
    std::shared_ptr<Playback> root = controller->getPlayback();
    if (!root) return;
    std::shared_ptr<Frame> frame = root->getFrame();
    if (!frame || !frame->getBitMap()) return;
    std::shared_ptr<ImageServiceWrapper> images = T_StaticSingleton<ServiceManager>::Instance().getImageService();
    if (!images) return;
    images->saveBmp(frame->getBitMap(), path.c_str());
    EventBus::Instance().postEvent(std::make_shared<DeckCellEvent>(DeckCellThumbnailReady, deck, bank, cell));
}
