#pragma once

#include <atomic>

#include "core/Thread.h"

class SequenceThumbnailManager;

// A worker that redraws the thumbnails of changed sequences, taking them one by
// one from the manager's shared queue until none is left or it is stopped.
class SequenceThumbnailCreator : public Thread {
public:
    explicit SequenceThumbnailCreator(SequenceThumbnailManager* manager);
    ~SequenceThumbnailCreator() override = default;

    void run() override;
    // Asks the worker to end after the thumbnail it is drawing; any thread may call it.
    void stop() { running.store(false); }
    bool isRunning() const { return running.load(); }
    // True once run() has returned, so the manager can reap the thread.
    bool isFinished() const { return finished.load(); }
    // The sequence this worker draws alone, 0 for a worker of the shared queue.
    virtual long long getSequenceId() const { return 0; }

protected:
    void markFinished() { finished.store(true); }

    SequenceThumbnailManager* const manager;

private:
    std::atomic<bool> running;
    std::atomic<bool> finished;
};
