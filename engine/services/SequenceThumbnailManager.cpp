/*
 * Keeps the thumbnail workers in creators, guarded by creatorsLock, while the workers pull changed
 * sequences through getNextUpdatedSquence under queueLock. Clearing the changed flag there hands
 * each sequence to one worker, and sequencesTaken counts the handouts so the watched update can
 * tell progress from a stall. Every started worker is joined before it leaves the vector.
 */
#include "services/SequenceThumbnailManager.h"

#include <thread>

#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "services/AsyncSequenceThumbnailCreator.h"
#include "services/SequenceThumbnailCreator.h"

SequenceThumbnailManager::SequenceThumbnailManager() = default;

SequenceThumbnailManager::~SequenceThumbnailManager() { stop(); }

void SequenceThumbnailManager::updateThumbnails(bool async, unsigned short count) {
    ScopedLock scoped(&creatorsLock);
    // stop() takes creatorsLock again from this thread and joins the old pool before the new one
    // starts; a worker whose start fails is dropped, so creators holds only started threads.
    stop();
    for (unsigned short i = 0; i < count; ++i) {
        creators.push_back(std::make_unique<SequenceThumbnailCreator>(this));
        if (!creators.back()->start()) creators.pop_back();
    }
    if (async) return;
    for (auto& creator : creators) creator->join();
}

void SequenceThumbnailManager::updateThumbnailsWatched(unsigned short count, std::chrono::milliseconds stallLimit,
                                                       const std::function<void()>& onStall) {
    using Clock = std::chrono::steady_clock;
    const auto kLookPeriod = std::chrono::milliseconds(20);
    ScopedLock scoped(&creatorsLock);
    // Started as async so this call does the waiting itself; creatorsLock stays held throughout.
    updateThumbnails(true, count);
    unsigned taken = sequencesTaken.load();
    Clock::time_point progress = Clock::now();
    auto allFinished = [this] {
        for (const auto& creator : creators)
            if (!creator->isFinished()) return false;
        return true;
    };
    while (!allFinished()) {
        std::this_thread::sleep_for(kLookPeriod);
        if (sequencesTaken.load() != taken) {
            taken = sequencesTaken.load();
            progress = Clock::now();
        } else if (Clock::now() - progress >= stallLimit) {
            if (onStall) onStall();
            progress = Clock::now();
        }
    }
    for (auto& creator : creators) creator->join();
}

void SequenceThumbnailManager::updateAsyncThumbnails(const Sequence& sequence) {
    ScopedLock scoped(&creatorsLock);
    reapFinished();
    long long id = sequence.getId();
    for (auto it = creators.begin(); it != creators.end();) {
        // A worker of the same sequence is waited for before the new one starts, so two workers
        // never draw one sequence at once.
        if ((*it)->getSequenceId() == id) {
            (*it)->join();
            it = creators.erase(it);
        } else {
            ++it;
        }
    }
    creators.push_back(std::make_unique<AsyncSequenceThumbnailCreator>(this, sequence));
    if (!creators.back()->start()) creators.pop_back();
}

void SequenceThumbnailManager::reapFinished() {
    for (auto it = creators.begin(); it != creators.end();) {
        if ((*it)->isFinished()) {
            (*it)->join();
            it = creators.erase(it);
        } else {
            ++it;
        }
    }
}

void SequenceThumbnailManager::stop() {
    ScopedLock scoped(&creatorsLock);
    // All workers are flagged before any is joined, so they wind down together rather than one
    // after another.
    for (auto& creator : creators) creator->stop();
    for (auto& creator : creators) creator->join();
    creators.clear();
}

int SequenceThumbnailManager::getCreatorCount() {
    ScopedLock scoped(&creatorsLock);
    return static_cast<int>(creators.size());
}

Sequence* SequenceThumbnailManager::getNextUpdatedSquence() {
    ScopedLock scoped(&queueLock);
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    if (!application) return nullptr;
    // The scan restarts from the first sequence on each call; clearing the flag under queueLock
    // keeps two workers from taking the same sequence.
    for (const auto& sequence : application->getSequences()) {
        if (sequence->isUpdated()) {
            sequence->setUpdated(false);
            sequencesTaken.fetch_add(1);
            return sequence.get();
        }
    }
    return nullptr;
}
