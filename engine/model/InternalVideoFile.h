/*
 * Declares a VideoFile subclass tagged as an internal video that takes part in visitor dispatch
 * and cloning.
 */
#pragma once

#include "model/VideoFile.h"

// A built-in video.
class InternalVideoFile : public VideoFile {
public:
    explicit InternalVideoFile(const std::string& name);
    InternalVideoFile(const InternalVideoFile& other) = default;
    ~InternalVideoFile() override = default;

    void acceptVisit(VisualVisitor* visitor) override;
    // Returns a heap copy owned by the caller.
    VisualPositionElement* clone() const override;
};
