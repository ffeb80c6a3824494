/*
 * Pulls changed sequences from the manager until it hands back null or stop() is called, saving
 * each one's thumbnail through the persistence service when there is one, then posts
 * DeckThumbnailsReady if it took any and marks itself finished so the manager can reap it.
 */
#include "services/SequenceThumbnailCreator.h"

#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "model/Sequence.h"
#include "services/PersistanceService.h"
#include "services/SequenceThumbnailManager.h"

SequenceThumbnailCreator::SequenceThumbnailCreator(SequenceThumbnailManager* manager)
    : manager(manager), running(true), finished(false) {}

void SequenceThumbnailCreator::run() {
    bool drewAny = false;
    while (isRunning() && manager) {
        Sequence* sequence = manager->getNextUpdatedSquence();
        if (!sequence) break;
        if (auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService())
            persistence->saveSequenceThumbnail(sequence);
        drewAny = true;
    }
    if (drewAny) T_StaticSingleton<EventBus>::Instance().postSignal(DeckThumbnailsReady);
    markFinished();
}
