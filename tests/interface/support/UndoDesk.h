#pragma once

// The main window's undo stack as the tests see it: it takes every command
// the widgets post and clears itself when asked.

#include <memory>

#include <QUndoStack>

#include "common/CommandEvent.h"
#include "core/EventListener.h"

class UndoDesk : public EventListener {
public:
    Signal* getSubscribedSignals() override {
        static Signal deskSignals[] = {PushUndoCommand, ClearUndoStack};
        subscribedSignalsCount = 2;
        return deskSignals;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        if (event->getSignal() == ClearUndoStack) {
            stack.clear();
            ++clears;
            return;
        }
        auto command = std::dynamic_pointer_cast<CommandEvent>(event);
        if (command && command->getCommand()) {
            ++pushed;
            stack.push(command->getCommand());
        }
    }
    QUndoStack stack;
    int pushed = 0;
    int clears = 0;
};
