/*
 * Maps each save signal onto its save command. The single state, id 0, builds a fresh command
 * object for each event and runs it. That state never leaves itself. ApplicationClosing is
 * subscribed, but it falls to the default case and does nothing here.
 */
#include "controllers/FileSystemController.h"

#include "controllers/SaveApplicationCommand.h"
#include "controllers/SaveProjectCommand.h"
#include "controllers/SaveSequenceCommand.h"

namespace {

Signal subscribedSignals[] = {SaveApplication, SaveProject, SaveSequence, ApplicationClosing};

}  // namespace

FileSystemController::FileSystemController() : AbstractStateMachine(0) {
    addState(0, std::make_shared<ActiveState>(this));
}

Signal* FileSystemController::getSubscribedSignals() {
    // The count comes from the array's own size, so adding a signal to the array is all a new
    // subscription needs.
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

StateResult FileSystemController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    if (!event) return StateResult(ActionNone);
    switch (event->getSignal()) {
    case SaveSequence:
        SaveSequenceCommand().execute();
        break;
    case SaveProject:
        SaveProjectCommand().execute();
        break;
    case SaveApplication:
        SaveApplicationCommand().execute();
        break;
    default:
        break;
    }
    return StateResult(ActionNone);
}
