#include "persistence/SequenceFileRoom.h"

#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

bool SequenceFileRoom::fits(Sequence& sequence, const Visuals& added, const Visuals& removed) {
    // Only measured: no file is read or written.
    return SequencePersister(std::string(), std::string()).fitsWhenWritten(&sequence, added, removed);
}

long SequenceFileRoom::fileLimit() const { return kMaxSequenceFileSize; }
