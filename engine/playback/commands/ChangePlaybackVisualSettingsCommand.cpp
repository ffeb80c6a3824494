/*
 * Applies visual settings, and for pattern leaves pattern settings too, to one element. The
 * constructor does every lookup on the producing thread: the zone rectangle from the zone service
 * and the element from the root's index. execute visits the element, where the leaf visitor calls
 * visitLeaf for each leaf kind and visitPattern after it for patterns. It then runs the embedded
 * full-layer command, built with the same layer-occupied flag.
 */
#include "playback/commands/ChangePlaybackVisualSettingsCommand.h"

#include "core/ServiceManager.h"
#include "playback/BasicPlayback.h"
#include "playback/PatternPlayback.h"
#include "services/ZoneService.h"

ChangePlaybackVisualSettingsCommand::ChangePlaybackVisualSettingsCommand(const std::shared_ptr<Playback>& root,
                                                                         int64_t elementId,
                                                                         const VisualSettingsDto& visualSettings,
                                                                         const PatternSettingsDto& patternSettings)
    : root(root),
      visualSettings(visualSettings),
      patternSettings(patternSettings),
      fullLayerCommand(root, elementId, visualSettings.isLayerOccupied()) {
    std::shared_ptr<ZoneService> zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
    // Without a zone service the rectangle stays 0, 0, 0, 0, and leaves are given that rectangle.
    if (zones) zoneRectangle = zones->getZoneRectangle(visualSettings.getZoneId());
    if (root && root->getPlaybackAttributes()) target = root->getPlaybackAttributes()->getVisualPlayback(elementId);
}

void ChangePlaybackVisualSettingsCommand::execute() {
    if (!target) return;
    target->acceptVisit(this);
    // Runs only when the element was found, and only after the leaf's own settings are written.
    fullLayerCommand.execute();
}

void ChangePlaybackVisualSettingsCommand::visitLeaf(BasicPlayback* leaf) {
    leaf->setZoneID(visualSettings.getZoneId());
    leaf->setRectangle(zoneRectangle);
    VisualSettings& settings = leaf->getVisualSettings();
    settings.setPlayMode(visualSettings.getPlayMode());
    settings.setPlayTimes(visualSettings.getPlayTimes());
    settings.setLayerOccupied(visualSettings.isLayerOccupied());
}

void ChangePlaybackVisualSettingsCommand::visitPattern(PatternPlayback* leaf) {
    leaf->setColors(patternSettings.getColors());
    leaf->setFontIndex(patternSettings.getFontIndex());
    leaf->setRotation(patternSettings.getRotation());
    leaf->setShape(patternSettings.getShape());
    leaf->setText(patternSettings.getText());
}
