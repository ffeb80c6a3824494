#pragma once

#include <memory>

#include "playback/commands/Command.h"

class PersistanceService;

// A save of the user's work. Built, executed and dropped within the handling
// of one save signal; never queued.
class PersistanceCommand : public Command {
public:
    // Takes the persistence service of the service manager.
    PersistanceCommand();
    ~PersistanceCommand() override = default;

protected:
    std::shared_ptr<PersistanceService> persistanceService;
};
