#pragma once

#include <map>

#include <QUndoCommand>

#include "model/PatternSettingsDto.h"
#include "model/SizeI.h"
#include "model/VisualSettingsDto.h"

// A cue's visual and pattern settings set from the visual panel. The settings
// are kept whole, with the zones, shapes and fonts to choose from, so that the
// panel refilled from an undo or redo offers the same choices.
class ChangeVisualSettingsCommand : public QUndoCommand {
public:
    ChangeVisualSettingsCommand(long long cueId, const VisualSettingsDto& oldVisual, const VisualSettingsDto& newVisual,
                                const PatternSettingsDto& oldPattern, const PatternSettingsDto& newPattern);
    ~ChangeVisualSettingsCommand() override = default;
    void undo() override;
    void redo() override;

private:
    // Posts the settings (with the places to put cues back in); answers the
    // places of the cues the settings stretched over their sequence.
    std::map<long long, SizeI> restore(const VisualSettingsDto& visual, const PatternSettingsDto& pattern,
                                       const std::map<long long, SizeI>& places);

    const long long cueId;
    const VisualSettingsDto oldVisual;
    const VisualSettingsDto newVisual;
    const PatternSettingsDto oldPattern;
    const PatternSettingsDto newPattern;
    // Where the last redo's fill found the cues it stretched.
    std::map<long long, SizeI> placesBeforeFill;
};
