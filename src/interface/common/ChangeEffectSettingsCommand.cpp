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

void ChangeEffectSettingsCommand::apply(const EffectSettings& settings) {
    EnginePost::post(new GenericEvent<int>(CueSelectionChanged, static_cast<int>(cueId)));
    auto event = new CueSettingsEvent(SetCueEffectSettings, cueId);
    event->setEffectSettings(settings);
    EnginePost::post(event);
    EnginePost::post(SaveSequence);
}
