/*
 * Records an undoable change of one cue's mixing settings. Undo and redo both post the settings as
 * a CueMixingSettingsRestored event, followed by a SaveSequence request. Undo first posts a
 * selection of the cue.
 */
#include "common/ChangeMixingSettingsCommand.h"

#include "common/EnginePost.h"
#include "model/CueSettingsEvent.h"

ChangeMixingSettingsCommand::ChangeMixingSettingsCommand(long long cueId, const MixingSettings& oldSettings,
                                                         const MixingSettings& newSettings)
    : cueId(cueId), oldSettings(oldSettings), newSettings(newSettings) {}

void ChangeMixingSettingsCommand::undo() {
    EnginePost::log("ChangeMixingSettingsCommand undo");
    // As a list of 64-bit ids: the form the controller selects by.
    EnginePost::post(new GenericListEvent<long long>(CueSelectionChanged, {cueId}));
    restore(oldSettings);
}

void ChangeMixingSettingsCommand::redo() {
    EnginePost::log("ChangeMixingSettingsCommand redo");
    restore(newSettings);
}

// Posts the settings first and then asks for the sequence to be saved, so the save request comes
// after the restored settings.
void ChangeMixingSettingsCommand::restore(const MixingSettingsDto& settings) {
    auto event = new CueSettingsEvent(CueMixingSettingsRestored, cueId);
    event->setMixingSettings(settings);
    EnginePost::post(event);
    EnginePost::post(SaveSequence);
}
