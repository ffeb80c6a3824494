#pragma once

#include "controllers/PersistanceCommand.h"

// Writes the files of the current project.
class SaveProjectCommand : public PersistanceCommand {
public:
    SaveProjectCommand() = default;
    ~SaveProjectCommand() override = default;

    void execute() override;
};
