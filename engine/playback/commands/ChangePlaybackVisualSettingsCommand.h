#pragma once

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "model/PatternSettingsDto.h"
#include "model/VisualSettingsDto.h"
#include "playback/Playback.h"
#include "playback/commands/ChangePlaybackFullLayerOccupiedCommand.h"
#include "playback/commands/Command.h"
#include "playback/commands/PlaybackLeafVisitor.h"

// Gives an element of a playing tree new visual settings (zone, play mode,
// play times, layer filling) and, for a pattern, new pattern settings.
class ChangePlaybackVisualSettingsCommand : public Command, public PlaybackLeafVisitor {
public:
    ChangePlaybackVisualSettingsCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                        const VisualSettingsDto& visualSettings,
                                        const PatternSettingsDto& patternSettings);
    void execute() override;

protected:
    void visitLeaf(BasicPlayback* leaf) override;
    void visitPattern(PatternPlayback* leaf) override;

private:
    std::shared_ptr<Playback> root;
    Playback* target = nullptr;
    VisualSettingsDto visualSettings;
    PatternSettingsDto patternSettings;
    CRect zoneRectangle{0, 0, 0, 0};
    ChangePlaybackFullLayerOccupiedCommand fullLayerCommand;
};
