/*
 * A persistance command whose execute has the persistance service write the programming sequence.
 */
#pragma once

#include "controllers/PersistanceCommand.h"

// Writes the programming sequence.
class SaveSequenceCommand : public PersistanceCommand {
public:
    SaveSequenceCommand() = default;
    ~SaveSequenceCommand() override = default;

    void execute() override;
};
