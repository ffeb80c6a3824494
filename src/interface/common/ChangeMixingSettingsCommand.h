/*
 * Keeps a cue id with the settings before and after an edit, converted to MixingSettingsDto on
 * construction; undo and redo each hand one of them to restore.
 */
#pragma once

#include <QUndoCommand>

#include "model/MixingSettingsDto.h"

// A cue's mixing settings set from the mixing panel.
class ChangeMixingSettingsCommand : public QUndoCommand {
public:
    ChangeMixingSettingsCommand(long long cueId, const MixingSettings& oldSettings, const MixingSettings& newSettings);
    ~ChangeMixingSettingsCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void restore(const MixingSettingsDto& settings);

    const long long cueId;
    const MixingSettingsDto oldSettings;
    const MixingSettingsDto newSettings;
};
