#include "common/ChangeVisualSettingsCommand.h"

#include "common/EnginePost.h"
#include "model/CueSettingsEvent.h"

ChangeVisualSettingsCommand::ChangeVisualSettingsCommand(long long cueId, const VisualSettingsDto& oldVisual,
                                                         const VisualSettingsDto& newVisual,
                                                         const PatternSettingsDto& oldPattern,
                                                         const PatternSettingsDto& newPattern)
    : cueId(cueId), oldVisual(oldVisual), newVisual(newVisual), oldPattern(oldPattern), newPattern(newPattern) {}

void ChangeVisualSettingsCommand::undo() {
    EnginePost::log("ChangeVisualSettingsCommand undo");
    EnginePost::post(new GenericListEvent<long long>(CueSelectionChanged, {cueId}));
    restore(oldVisual, oldPattern);
}

void ChangeVisualSettingsCommand::redo() {
    EnginePost::log("ChangeVisualSettingsCommand redo");
    restore(newVisual, newPattern);
}

void ChangeVisualSettingsCommand::restore(const VisualSettingsDto& visual, const PatternSettingsDto& pattern) {
    auto event = new CueSettingsEvent(CueVisualSettingsRestored, cueId);
    event->setVisualSettings(visual);
    event->setPatternSettings(pattern);
    EnginePost::post(event);
    EnginePost::post(SaveSequence);
}
