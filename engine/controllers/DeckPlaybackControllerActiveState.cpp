/*
 * Handles the events of an active deck playback controller. Project, mode and engine signals, as
 * well as zone, canvas and cell-mapping changes, are acted on by every deck. Cell, play, bank,
 * preview-size and thumbnail events are acted on only by the deck whose component id they carry.
 * Much of the work is queued as playback commands, and only programming mode, application close
 * and deactivation leave the state, for INACTIVE_STATE.
 */
#include "controllers/DeckPlaybackControllerActiveState.h"

#include "controllers/ChangeDeckPlaybackControllerSizeCommand.h"
#include "controllers/ControllerEvents.h"
#include "controllers/LiveOutputSettings.h"
#include "controllers/DeckPlaybackController.h"
#include "core/ServiceManager.h"
#include "model/DeckCellEvent.h"
#include "model/Zone.h"
#include "playback/commands/AdjustZoneCommand.h"
#include "playback/commands/ChangeCanvasSizeCommand.h"
#include "services/ZoneService.h"

using namespace ControllerEvents;

namespace {

void adjustZone(DeckPlaybackController* controller, int64_t zoneId) {
    controller->queuePlaybackCommand(std::make_shared<AdjustZoneCommand>(controller->getPlayback(), zoneId));
}

}  // namespace

StateResult DeckPlaybackControllerActiveState::processEvent(std::shared_ptr<Event> event) {
    DeckPlaybackController* controller = owner;
    const StateResult stay(ActionNone);
    int width = 0, height = 0;
    // Live output settings are taken first, and processing ends when queueLiveOutputSettings
    // reports it handled the event.
    if (queueLiveOutputSettings(controller, event)) return stay;
    switch (event->getSignal()) {
    case EnterState:
        // Re-applies the stored play state to the engine just started.
        controller->start(false);
        controller->changePlayState(controller->getPlayState());
        return stay;
    case ProjectClosing:
        controller->stop();
        // After the stop the deck holds no cell, so a later mapping change does not re-trigger the
        // closed project's cell.
        controller->forgetHeldCell();
        return stay;
    case ProjectLoaded:
        controller->start(false);
        controller->getPlaybackAttributes()->calculateApectRatioPreservingSize();
        return stay;
    case ProgrammingModeEntered:
    case ApplicationClosing:
    case DeactivatePerformance:
        return StateResult(ActionTransition, DeckPlaybackController::INACTIVE_STATE);
    // The engine has no thread of its own, so each output tick or lateness notice is passed to it
    // here.
    case EngineTick:
    case EngineLate:
        controller->forwardToEngine(event);
        return stay;
    // Each zone change queues an adjustment of that zone; ZoneAdded carries the zone itself rather
    // than its id.
    case ZoneRemoved:
        if (auto e = as<IdEvent>(event)) adjustZone(controller, e->getId());
        return stay;
    case ZoneMoved:
    case ZoneResized:
        if (auto e = as<IdEvent>(event)) adjustZone(controller, e->getId());
        return stay;
    case ZoneAdded:
        if (auto e = as<GenericPEvent<Zone>>(event))
            if (e->getData()) adjustZone(controller, e->getData()->getId());
        return stay;
    // Every deck checks its held cell, because a mapping change may concern either deck.
    case DeckCellSequenceMapping:
        controller->cellMappingsChanged();
        return stay;
    case CanvasResized:
        // The default zone's adjustment is queued before the canvas size command.
        if (sizeOf(event, width, height)) {
            std::shared_ptr<ZoneService> zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
            Zone* zone = zones ? zones->getDefaultZone() : nullptr;
            if (zone) adjustZone(controller, zone->getId());
            controller->queuePlaybackCommand(std::make_shared<ChangeCanvasSizeCommand>(controller, width, height));
        }
        return stay;
    default:
        break;
    }

    // The rest concern one deck only.
    if (event->getComponentId() != controller->getComponentId()) return stay;
    switch (event->getSignal()) {
    case DeckCellTriggered:
        if (auto e = as<DeckCellEvent>(event)) controller->cellTriggered(e->getBankNumber(), e->getCellNumber());
        return stay;
    case DeckCellReleased:
        // Only the payload type is checked; the deck releases whatever cell it holds.
        if (as<DeckCellEvent>(event)) controller->cellReleased();
        return stay;
    case DeckPreviewPlayCommand:
        // Only the pair's first value, the PlayStates, is used.
        if (auto e = as<GenericPairEvent<PlayStates, short>>(event)) controller->previewPlayCommand(e->getFirst());
        return stay;
    case DeckBankChanged:
        if (auto e = as<GenericEvent<int>>(event)) controller->bankChanged(e->getData());
        return stay;
    case DeckPreviewResized:
        // The new preview size is applied through the playback queue rather than set directly.
        if (pairOf(event, width, height))
            controller->queuePlaybackCommand(
                std::make_shared<ChangeDeckPlaybackControllerSizeCommand>(controller, width, height));
        return stay;
    case SaveDeckCellThumbnail:
        if (auto e = as<DeckCellEvent>(event)) controller->saveCellThumbnail(e->getBankNumber(), e->getCellNumber());
        return stay;
    default:
        return stay;
    }
}
