#pragma once

#include <fstream>
#include <sstream>

#include "FileContents.h"
#include "SequenceFixture.h"
#include "core/FileSystemServiceImpl.h"

// Registers a controller with the bus for the signals it names, and takes it
// off again when the test ends.
template <typename Controller>
class Registered {
public:
    Registered() : controller(std::make_shared<Controller>()) {
        signals = controller->getSubscribedSignals();
        count = controller->getSubscribedSignalsCount();
        T_StaticSingleton<EventBus>::Instance().addListener(controller, count, signals);
    }
    ~Registered() { T_StaticSingleton<EventBus>::Instance().removeListener(controller, count, signals); }
    Controller* operator->() { return controller.get(); }

    std::shared_ptr<Controller> controller;

private:
    Signal* signals = nullptr;
    int count = 0;
};

// The real file-system service, whose copies can be made to fail.
class FailingCopies : public FileSystemServiceImpl {
public:
    bool failCopies = false;
    // Where each copy went, to see what a copy cut short would have left.
    std::vector<std::string> copiedInto;
    bool copyFiles(std::string source, std::string destination) override {
        copiedInto.push_back(destination);
        if (failCopies) return false;
        return FileSystemServiceImpl::copyFiles(source, destination);
    }
};

