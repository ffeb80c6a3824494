#pragma once

#include <QUndoCommand>

#include "model/PatternSettingsDto.h"
#include "model/VisualSettingsDto.h"

// A cue's visual and pattern settings set from the visual panel.
class ChangeVisualSettingsCommand : public QUndoCommand {
public:
    ChangeVisualSettingsCommand(long long cueId, const VisualSettings& oldVisual, const VisualSettings& newVisual,
                                const PatternSettings& oldPattern, const PatternSettings& newPattern);
    ~ChangeVisualSettingsCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void restore(const VisualSettingsDto& visual, const PatternSettingsDto& pattern);

    const long long cueId;
    const VisualSettingsDto oldVisual;
    const VisualSettingsDto newVisual;
    const PatternSettingsDto oldPattern;
    const PatternSettingsDto newPattern;
};
