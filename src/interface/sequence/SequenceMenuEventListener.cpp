/*
 * Forwards the bus's events on the menu's signals to SequenceMenu::handleEvent; the menu is not
 * owned and must outlive the listener.
 */
#include "sequence/SequenceMenuEventListener.h"

#include "sequence/SequenceMenu.h"

namespace {

Signal menuSignals[] = {SequenceNames,         ShowNewSequenceEditor,   SequenceThumbnailReady, CurrentSequenceIndex,
                        ShowRenameSequenceEditor, SequenceNameProposal, CellsPerBeatIndex,      DeleteSequenceConfirmed,
                        DeleteSequenceCancelled, LanguageChanged};

}  // namespace

Signal* SequenceMenuEventListener::getSubscribedSignals() {
    // The count is set on each call, from the array's size.
    subscribedSignalsCount = sizeof(menuSignals) / sizeof(menuSignals[0]);
    return menuSignals;
}

void SequenceMenuEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) menu->handleEvent(event);
}
