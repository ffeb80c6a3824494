#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/Lock.h"

class Sequence;
class SequenceThumbnailCreator;

// Rebuilds the thumbnails of changed sequences: with a pool of workers that
// share the queue of changed sequences, or with one worker for a copy of one
// sequence. Every worker is joined before it is deleted.
class SequenceThumbnailManager {
public:
    SequenceThumbnailManager();
    // Stops and joins every worker still held.
    ~SequenceThumbnailManager();
    SequenceThumbnailManager(const SequenceThumbnailManager&) = delete;
    SequenceThumbnailManager& operator=(const SequenceThumbnailManager&) = delete;

    // Stops the workers held, then starts count workers over the changed
    // sequences; unless async, returns once they are done.
    void updateThumbnails(bool async, unsigned short count);
    // As updateThumbnails(false, count), watched: each time the workers go
    // stallLimit without taking a next sequence, onStall is called (the close
    // stops the pattern scripts with it, so that a stuck script cannot hold
    // the close up; the pictures it cuts short are not written).
    void updateThumbnailsWatched(unsigned short count, std::chrono::milliseconds stallLimit,
                                 const std::function<void()>& onStall);
    // Starts one worker for a copy of the sequence and returns at once. A worker
    // still drawing the same sequence is waited for first, and finished workers
    // are reaped, so edits in a row never pile up threads.
    void updateAsyncThumbnails(const Sequence& sequence);
    // Asks every worker to end, joins and deletes them.
    void stop();
    // The first changed sequence, whose changed flag is cleared in the same
    // step; null when none is left.
    Sequence* getNextUpdatedSquence();

    // Workers held (running or finished and not yet reaped).
    int getCreatorCount();

private:
    void reapFinished();

    Lock creatorsLock;
    Lock queueLock;
    // Sequences handed out by getNextUpdatedSquence: the workers' progress.
    std::atomic<unsigned> sequencesTaken{0};
    std::vector<std::unique_ptr<SequenceThumbnailCreator>> creators;
};
