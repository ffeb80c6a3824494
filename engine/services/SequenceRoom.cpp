#include "services/SequenceRoom.h"

#include <mutex>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/Trace.h"
#include "model/Message.h"
#include "model/Sequence.h"

namespace {
std::mutex roomLock;
std::shared_ptr<SequenceRoom> roomInstalled;
}  // namespace

void SequenceRoom::install(const std::shared_ptr<SequenceRoom>& room) {
    std::lock_guard<std::mutex> hold(roomLock);
    roomInstalled = room;
}

std::shared_ptr<SequenceRoom> SequenceRoom::installed() {
    std::lock_guard<std::mutex> hold(roomLock);
    return roomInstalled;
}

bool SequenceRoom::admits(Sequence* sequence, const Visuals& added, const Visuals& removed) {
    std::shared_ptr<SequenceRoom> room = installed();
    if (!sequence || added.empty() || !room || room->fits(*sequence, added, removed)) return true;
    T_StaticSingleton<Trace>::Instance().UserError(
        "The sequence '%s' is full: changed, it would take more than the %ld bytes a sequence file holds and could "
        "not be saved; the change was not made",
        sequence->getName().c_str(), room->fileLimit());
    T_StaticSingleton<EventBus>::Instance().postEvent(new GenericEvent<Message>(ShowMessage, MESSAGE_SEQUENCE_FULL));
    return false;
}
