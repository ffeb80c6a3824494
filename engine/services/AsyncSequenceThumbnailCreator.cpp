/*
 * A thumbnail job over a private copy of a sequence: the persistence service saves the thumbnail
 * from the copy, then SequenceThumbnailReady is signalled and the job is marked finished.
 */
#include "services/AsyncSequenceThumbnailCreator.h"

#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "model/Sequence.h"
#include "services/PersistanceService.h"

AsyncSequenceThumbnailCreator::AsyncSequenceThumbnailCreator(SequenceThumbnailManager* manager,
                                                             const Sequence& sequence)
    : SequenceThumbnailCreator(manager), sequence(sequence.clone()) {}

AsyncSequenceThumbnailCreator::~AsyncSequenceThumbnailCreator() = default;

void AsyncSequenceThumbnailCreator::run() {
    // Without a persistence service nothing is saved, but the signal and markFinished still
    // follow, so the job always completes.
    if (auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService())
        persistence->saveSequenceThumbnail(sequence.get());
    T_StaticSingleton<EventBus>::Instance().postSignal(SequenceThumbnailReady);
    markFinished();
}

long long AsyncSequenceThumbnailCreator::getSequenceId() const { return sequence->getId(); }
