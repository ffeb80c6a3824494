#include "persistence/SequenceFileRoom.h"

#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

// Only measured: no file is read or written. Every sequence is one its writer
// writes (its reader and every edit see to it): a change that takes no more
// bytes than it gives back needs no count of the whole, and one that takes
// more is judged on the sequence as written now and the bytes it adds, near
// the limit counted as the reader counts.

bool SequenceFileRoom::fits(Sequence& sequence, const Visuals& added, const Visuals& removed) {
    SequencePersister measure{std::string(), std::string()};
    const long more = measure.growth(added, removed) + measure.layerGrowth(&sequence, added, removed);
    return more <= 0 || measure.fitsWith(&sequence, more);
}

bool SequenceFileRoom::fitsMade(Sequence& sequence, const Visuals& made, const Visuals& before) {
    SequencePersister measure{std::string(), std::string()};
    // A dragged cue has its new layer index but stays in its layer's list
    // until the move is made: the lines of both layers are counted as after it.
    const long layers = measure.layerGrowth(&sequence, made, made);
    return measure.growth(made, before) + layers <= 0 || measure.fitsWith(&sequence, layers);
}

bool SequenceFileRoom::fitsWithZoneNamed(Sequence& sequence, long long zoneId, const std::string& name) {
    SequencePersister renamed{std::string(), std::string()};
    renamed.writeZoneAs(zoneId, name);
    // Zero for a sequence without a visual written under the zone's name; the
    // renamed writer measures the sequence as it would then be written.
    return renamed.zoneGrowth(&sequence) <= 0 || renamed.fitsWith(&sequence, 0);
}

long SequenceFileRoom::fileLimit() const { return kMaxSequenceFileSize; }
