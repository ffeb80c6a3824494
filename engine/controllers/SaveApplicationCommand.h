/*
 * A persistance command whose execute has the persistance service write the settings file.
 */
#pragma once

#include "controllers/PersistanceCommand.h"

// Writes the settings file.
class SaveApplicationCommand : public PersistanceCommand {
public:
    SaveApplicationCommand() = default;
    ~SaveApplicationCommand() override = default;

    void execute() override;
};
