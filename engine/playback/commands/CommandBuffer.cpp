/*
 * Keeps commands in arrival order across two deques; pushCommand, switchBuffers and clear take the
 * lock, while popCommand works on the consumer's side without it.
 */
#include "playback/commands/CommandBuffer.h"

#include "core/ScopedLock.h"

void CommandBuffer::pushCommand(const std::shared_ptr<Command>& command) {
    if (!command) return;
    ScopedLock scoped(&lock);
    incoming.push_back(command);
}

void CommandBuffer::switchBuffers() {
    ScopedLock scoped(&lock);
    // Commands left undrained in outgoing move to incoming and come back on the next switch, ahead
    // of anything pushed since.
    incoming.swap(outgoing);
}

std::shared_ptr<Command> CommandBuffer::popCommand() {
    if (outgoing.empty()) return nullptr;
    std::shared_ptr<Command> command = std::move(outgoing.front());
    outgoing.pop_front();
    return command;
}

void CommandBuffer::clear() {
    std::deque<std::shared_ptr<Command>> dropped;
    std::deque<std::shared_ptr<Command>> droppedOutgoing;
    {
        ScopedLock scoped(&lock);
        dropped.swap(incoming);
        droppedOutgoing.swap(outgoing);
    }
    // The commands die here, outside the lock: their trees may take a while to free.
}
