#pragma once

#include <deque>
#include <memory>

#include "core/Lock.h"
#include "playback/commands/Command.h"

// The double queue between the producers of commands and the engine thread:
// producers append under the lock, the engine swaps the queues and drains its
// side without it, so a long command never blocks a producer.
class CommandBuffer {
public:
    CommandBuffer() = default;
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // Any thread.
    void pushCommand(const std::shared_ptr<Command>& command);
    void switchBuffers();
    // The consumer's side; only the thread that switched may call them.
    bool empty() const { return outgoing.empty(); }
    std::shared_ptr<Command> popCommand();
    void clear();

private:
    std::deque<std::shared_ptr<Command>> incoming;
    std::deque<std::shared_ptr<Command>> outgoing;
    Lock lock;
};
