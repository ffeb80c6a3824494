#pragma once

// The programming page's tests: the programming controller over the sequence
// service with stand-ins for the plug-in services (the engine's own fixture),
// and an undo stack that takes the commands the widgets post, as the main
// window's does.

#include <memory>
#include <vector>

#include <QCoreApplication>

#include "ProgrammingFixture.h"
#include "UndoDesk.h"
#include "common/ModalDialogs.h"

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
