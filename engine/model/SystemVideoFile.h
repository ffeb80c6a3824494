/*
 * The concrete video visual of type VISUAL_TYPE_SYSTEM_VIDEO; it copies member by member, and
 * clone relies on that copy.
 */
#pragma once

#include "model/VideoFile.h"

// A video chosen from the file system.
class SystemVideoFile : public VideoFile {
public:
    explicit SystemVideoFile(const std::string& name);
    SystemVideoFile(const SystemVideoFile& other) = default;
    ~SystemVideoFile() override = default;

    void acceptVisit(VisualVisitor* visitor) override;
    VisualPositionElement* clone() const override;
};
