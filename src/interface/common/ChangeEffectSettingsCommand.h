#pragma once

#include <QUndoCommand>

#include "model/EffectSettings.h"

// A cue's effect set from the effect panel. Each copy shares its effect
// object with the settings it was copied from.
class ChangeEffectSettingsCommand : public QUndoCommand {
public:
    ChangeEffectSettingsCommand(long long cueId, const EffectSettings& oldSettings, const EffectSettings& newSettings);
    ~ChangeEffectSettingsCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void apply(const EffectSettings& settings);

    const long long cueId;
    const EffectSettings oldSettings;
    const EffectSettings newSettings;
};
