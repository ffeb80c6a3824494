/*
 * Only the default constructor sets a zone name; built from settings, the name and the zone list
 * start empty.
 */
#include "model/VisualSettingsDto.h"

VisualSettingsDto::VisualSettingsDto() : zoneName("Default zone"), canFillLayer(false) {}

VisualSettingsDto::VisualSettingsDto(const VisualSettings& settings) : VisualSettings(settings), canFillLayer(false) {}
