#pragma once

#include <memory>

#include "core/AbstractStateMachine.h"
#include "core/State.h"

// Turns each save signal into its save command and runs it at once on the
// posting thread, under the machine's lock, which serialises saves posted from
// several threads. Every change is thus written when it is made.
class FileSystemController : public AbstractStateMachine {
public:
    FileSystemController();
    ~FileSystemController() override = default;

    Signal* getSubscribedSignals() override;

    class ActiveState : public State<FileSystemController> {
    public:
        explicit ActiveState(FileSystemController* owner) : State<FileSystemController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };
};
