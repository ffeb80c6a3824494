#include "persistence/SequenceFileRoom.h"

#include <tinyxml.h>

#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

namespace {

// The bytes the text takes as an attribute's value, escaped as the writer does.
size_t writtenValueSize(const std::string& text) {
    std::string escaped;
    TiXmlBase::EncodeString(text, &escaped);
    return escaped.size();
}

// The sequence as the writer would write it, and that many bytes more, is
// within the size its reader takes.
bool within(SequencePersister& measure, Sequence& sequence, long more) {
    return measure.reckonedSize(&sequence, {}, {}) + more <= kMaxSequenceFileSize;
}

}  // namespace

// Only measured: no file is read or written. Every sequence is one its writer
// writes (its reader and every edit see to it): a change that takes no more
// bytes than it gives back needs no count of the whole.

bool SequenceFileRoom::fits(Sequence& sequence, const Visuals& added, const Visuals& removed) {
    SequencePersister measure{std::string(), std::string()};
    const long more = measure.growth(added, removed);
    return more <= 0 || within(measure, sequence, more);
}

bool SequenceFileRoom::fitsMade(Sequence& sequence, const Visuals& made, const Visuals& before) {
    SequencePersister measure{std::string(), std::string()};
    return measure.growth(made, before) <= 0 || within(measure, sequence, 0);
}

bool SequenceFileRoom::fitsWithZoneNamed(Sequence& sequence, long long zoneId, const std::string& name) {
    SequencePersister measure{std::string(), std::string()};
    if (writtenValueSize(name) <= writtenValueSize(measure.zoneNameOf(zoneId))) return true;
    measure.writeZoneAs(zoneId, name);
    return within(measure, sequence, 0);
}

long SequenceFileRoom::fileLimit() const { return kMaxSequenceFileSize; }
