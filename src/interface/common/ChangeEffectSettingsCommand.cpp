/*
 * Undo command for a cue's effect settings: undo and redo both go through apply(), with the old or
 * the new settings.
 */
#include "common/ChangeEffectSettingsCommand.h"

#include "common/EnginePost.h"
#include "model/CueSettingsEvent.h"

ChangeEffectSettingsCommand::ChangeEffectSettingsCommand(long long cueId, const EffectSettings& oldSettings,
                                                         const EffectSettings& newSettings)
    : cueId(cueId), oldSettings(oldSettings), newSettings(newSettings) {}

void ChangeEffectSettingsCommand::undo() {
    EnginePost::log("ChangeEffectSettingsCommand undo");
    apply(oldSettings);
}

void ChangeEffectSettingsCommand::redo() {
    EnginePost::log("ChangeEffectSettingsCommand redo");
    apply(newSettings);
}

// Posts three events in order: select the cue, set its effect settings, then save the sequence.
void ChangeEffectSettingsCommand::apply(const EffectSettings& settings) {
    // As a list of 64-bit ids: the form the controller selects by.
    EnginePost::post(new GenericListEvent<long long>(CueSelectionChanged, {cueId}));
    auto event = new CueSettingsEvent(SetCueEffectSettings, cueId);
    event->setEffectSettings(settings);
    EnginePost::post(event);
    // The sequence is saved after every undo and every redo, not only after the first change.
    EnginePost::post(SaveSequence);
}
