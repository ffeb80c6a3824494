/*
 * Records an undoable change of one cue's visual and pattern settings, including any cue
 * stretching the new settings caused. Redo posts the new settings and keeps the places the
 * controller reports back. Undo selects the cue, then posts the old settings together with those
 * places.
 */
#include "common/ChangeVisualSettingsCommand.h"

#include <memory>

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
    // An undone fill puts the cues back where the fill found them.
    restore(oldVisual, oldPattern, placesBeforeFill);
}

void ChangeVisualSettingsCommand::redo() {
    EnginePost::log("ChangeVisualSettingsCommand redo");
    // A redo has no places to put back. Its answer is kept for the next undo, and each redo
    // replaces it.
    placesBeforeFill = restore(newVisual, newPattern, {});
}

std::map<long long, SizeI> ChangeVisualSettingsCommand::restore(const VisualSettingsDto& visual,
                                                               const PatternSettingsDto& pattern,
                                                               const std::map<long long, SizeI>& places) {
    // Shared ownership keeps the event alive after posting, so its answer can still be read below.
    auto event = std::make_shared<CueSettingsEvent>(CueVisualSettingsRestored, cueId);
    event->setVisualSettings(visual);
    event->setPatternSettings(pattern);
    event->setPlacesToRestore(places);
    // Delivered at once: the controller has told what the change stretched when this returns.
    EnginePost::post(event);
    EnginePost::post(SaveSequence);
    return event->getPlacesBeforeFill();
}
