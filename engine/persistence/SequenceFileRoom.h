#pragma once

#include "services/SequenceRoom.h"

// The room a sequence has in its file, as the sequence writer measures it.
class SequenceFileRoom : public SequenceRoom {
public:
    bool fits(Sequence& sequence, const Visuals& added, const Visuals& removed) override;
    bool fitsMade(Sequence& sequence, const Visuals& made, const Visuals& before) override;
    bool fitsWithZoneNamed(Sequence& sequence, long long zoneId, const std::string& name) override;
    long fileLimit() const override;
};
