#pragma once

#include <string>

// What a deck cell shows of the sequence mapped to it: its name and the path
// of its thumbnail file.
class SequenceCellMappingData {
public:
    SequenceCellMappingData() = default;
    SequenceCellMappingData(const std::string& sequenceName, const std::string& sequenceThumbnail);
    virtual ~SequenceCellMappingData() = default;
    SequenceCellMappingData(const SequenceCellMappingData&) = default;
    SequenceCellMappingData& operator=(const SequenceCellMappingData&) = default;

    const std::string& getSequenceName() const { return sequenceName; }
    const std::string& getSequenceThumbnail() const { return sequenceThumbnail; }

private:
    std::string sequenceName;
    std::string sequenceThumbnail;
};
