#pragma once

#include "common/EnginePost.h"
#include "core/Event.h"

class QUndoCommand;

// An undo command on its way to the main window's undo stack
// (PushUndoCommand). The event does not own the command: the stack does once
// it is pushed.
class CommandEvent : public Event {
public:
    explicit CommandEvent(QUndoCommand* command) : Event(PushUndoCommand), command(command) {}

    QUndoCommand* getCommand() const { return command; }

private:
    QUndoCommand* command;
};

// Sends an undo command to the main window's undo stack, which takes it.
inline void postCommand(QUndoCommand* command) { EnginePost::post(new CommandEvent(command)); }
