/*
 * Looks up the element's node and copies the settings when the command is created. On execute it
 * visits that node. Leaves take the copy, blend, mask and transparency settings. A
 * FixedPlaybackEffect takes the three colour gains as params 0, 1 and 2.
 */
#include "playback/commands/ChangePlaybackMixingSettingsCommand.h"

#include "playback/BasicPlayback.h"
#include "playback/FixedPlaybackEffect.h"

ChangePlaybackMixingSettingsCommand::ChangePlaybackMixingSettingsCommand(const std::shared_ptr<Playback>& root,
                                                                         int64_t elementId,
                                                                         const MixingSettingsDto& mixingSettings)
    : root(root), mixingSettings(mixingSettings) {
    if (root && root->getPlaybackAttributes()) target = root->getPlaybackAttributes()->getVisualPlayback(elementId);
}

void ChangePlaybackMixingSettingsCommand::execute() {
    if (target) target->acceptVisit(this);
}

void ChangePlaybackMixingSettingsCommand::visit(FixedPlaybackEffect* wrapper) {
    const std::shared_ptr<VisualEffect>& effect = wrapper->getEffect();
    // A wrapper without an effect has nowhere to store the gains.
    if (!effect) return;
    int r = mixingSettings.getEffectR();
    int g = mixingSettings.getEffectG();
    int b = mixingSettings.getEffectB();
    effect->setParam(0, r);
    effect->setParam(1, g);
    effect->setParam(2, b);
    // Full gain on every channel changes nothing: the effect is skipped.
    effect->setEnabled(r != 255 || g != 255 || b != 255);
}

void ChangePlaybackMixingSettingsCommand::visitLeaf(BasicPlayback* leaf) {
    // The leaf returns its own MixingSettings by reference, so the fields are changed in place,
    // one by one.
    MixingSettings& settings = leaf->getMixingSettings();
    settings.setCopyMode(mixingSettings.getCopyMode());
    settings.setMaskMode(mixingSettings.getMaskMode());
    settings.setMaskFilterType(mixingSettings.getMaskFilterType());
    settings.setMaskCenter(mixingSettings.getMaskCenter());
    settings.setMaskWidth(mixingSettings.getMaskWidth());
    settings.setMaskSlope(mixingSettings.getMaskSlope());
    settings.setTransparency(mixingSettings.getTransparency());
}
