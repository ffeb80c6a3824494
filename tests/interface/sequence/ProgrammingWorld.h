#pragma once

// The programming page's tests: the programming controller over the sequence
// service with stand-ins for the plug-in services (the engine's own fixture),
// and an undo stack that takes the commands the widgets post, as the main
// window's does.

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QUndoStack>

#include "ProgrammingFixture.h"
#include "common/CommandEvent.h"
#include "common/ModalDialogs.h"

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
};

class ProgrammingWorld : public ProgrammingFixture {
protected:
    void SetUp() override {
        ProgrammingFixture::SetUp();
        // The cue handed out for adding is the grid's to free, not the recorder's.
        Signal handedOut[] = {CreateAddVisualCommand};
        T_StaticSingleton<EventBus>::Instance().removeListener(recorder, 1, handedOut);
        desk = std::make_shared<UndoDesk>();
        listen(desk);
    }

    void TearDown() override {
        desk.reset();
        ProgrammingFixture::TearDown();
    }

    static void listen(const std::shared_ptr<EventListener>& listener) {
        T_StaticSingleton<EventBus>::Instance().addListener(listener);
    }

    std::shared_ptr<UndoDesk> desk;
};
