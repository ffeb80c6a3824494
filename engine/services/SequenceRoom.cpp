/*
 * Gates that ask the installed SequenceRoom, if any, whether an edit keeps a sequence within its
 * file size, and otherwise log, post MESSAGE_SEQUENCE_FULL and return false. With no room
 * installed, no sequence or nothing to measure, a gate returns true. admitsChange and admitsMade
 * build clones through Copies, apply the caller's change or undo to them, and pass clones and
 * originals to the measure in matching order.
 */
#include "services/SequenceRoom.h"

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/InstalledOne.h"
#include "core/Trace.h"
#include "model/Message.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"

void SequenceRoom::install(const std::shared_ptr<SequenceRoom>& room) { InstalledOne<SequenceRoom>::install(room); }

std::shared_ptr<SequenceRoom> SequenceRoom::installed() { return InstalledOne<SequenceRoom>::get(); }

namespace {

// Returns false so each gate can return its result directly.
bool refuse(const Sequence& sequence, const SequenceRoom& room) {
    T_StaticSingleton<Trace>::Instance().UserError(
        "The sequence '%s' is full: changed, it would take more than the %ld bytes a sequence file holds and could "
        "not be saved; the change was not made",
        sequence.getName().c_str(), room.fileLimit());
    T_StaticSingleton<EventBus>::Instance().postEvent(new GenericEvent<Message>(ShowMessage, MESSAGE_SEQUENCE_FULL));
    return false;
}

}  // namespace

bool SequenceRoom::admits(Sequence* sequence, const Visuals& added, const Visuals& removed) {
    std::shared_ptr<SequenceRoom> room = installed();
    // Only added visuals are measured: an edit that adds nothing, such as a removal alone, is
    // always admitted.
    if (!sequence || added.empty() || !room || room->fits(*sequence, added, removed)) return true;
    return refuse(*sequence, *room);
}

namespace {

// Copies of the visuals there are, each changed as `change` does with its
// index in visuals; `originals` are the visuals copied, in the same order.
struct Copies {
    // Null visuals are skipped, yet change still gets each copy's index in the original list, so
    // index 2 stays 2 when index 1 was null; copies and originals stay aligned.
    Copies(const SequenceRoom::Visuals& visuals,
           const std::function<void(VisualPositionElement& copy, size_t index)>& change) {
        for (size_t i = 0; i < visuals.size(); ++i) {
            if (!visuals[i]) continue;
            owned.emplace_back(visuals[i]->clone());
            change(*owned.back(), i);
            copies.push_back(owned.back().get());
            originals.push_back(visuals[i]);
        }
    }
    std::vector<std::unique_ptr<VisualPositionElement>> owned;
    SequenceRoom::Visuals copies;
    SequenceRoom::Visuals originals;
};

}  // namespace

bool SequenceRoom::admitsChange(Sequence* sequence, const Visuals& visuals,
                                const std::function<void(VisualPositionElement& copy, size_t index)>& change) {
    if (!sequence || visuals.empty() || !installed()) return true;
    Copies changed(visuals, change);
    // The changed copies stand for what is added and the untouched originals for what is taken
    // out.
    return admits(sequence, changed.copies, changed.originals);
}

bool SequenceRoom::admitsMade(Sequence* sequence, const Visuals& visuals,
                              const std::function<void(VisualPositionElement& copy, size_t index)>& undo) {
    std::shared_ptr<SequenceRoom> room = installed();
    if (!sequence || visuals.empty() || !room) return true;
    Copies before(visuals, undo);
    // The roles are reversed here: the originals already hold the change and the copies hold the
    // state before it.
    return room->fitsMade(*sequence, before.originals, before.copies) || refuse(*sequence, *room);
}

bool SequenceRoom::admitsZoneName(const std::vector<Sequence*>& sequences, long long zoneId, const std::string& name) {
    std::shared_ptr<SequenceRoom> room = installed();
    if (!room) return true;
    // Stops at the first sequence that does not fit; the later ones are not measured.
    for (Sequence* sequence : sequences)
        if (sequence && !room->fitsWithZoneNamed(*sequence, zoneId, name))
            return refuse(*sequence, *room);
    return true;
}
