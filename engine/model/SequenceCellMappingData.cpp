/*
 * Stores copies of a sequence's name and thumbnail path for display in a deck cell.
 */
#include "model/SequenceCellMappingData.h"

SequenceCellMappingData::SequenceCellMappingData(const std::string& sequenceName, const std::string& sequenceThumbnail)
    : sequenceName(sequenceName), sequenceThumbnail(sequenceThumbnail) {}
