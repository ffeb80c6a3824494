#pragma once

#include <memory>

#include "services/SequenceThumbnailCreator.h"

class Sequence;

// Draws the thumbnail of one copied sequence, so later edits of the original
// neither disturb it nor wait for it.
class AsyncSequenceThumbnailCreator : public SequenceThumbnailCreator {
public:
    AsyncSequenceThumbnailCreator(SequenceThumbnailManager* manager, const Sequence& sequence);
    ~AsyncSequenceThumbnailCreator() override;

    void run() override;
    long long getSequenceId() const override;

private:
    std::unique_ptr<Sequence> sequence;
};
