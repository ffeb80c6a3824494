/*
 * Subscribes the zones list to the nine zone signals it handles, through a GuiThreadListener given
 * the list and that signal set.
 */
#pragma once

#include "common/GuiThreadListener.h"
#include "zone/ZoneListWidget.h"

// The zones list's entry in the bus.
class ZoneListWidgetEventListener : public GuiThreadListener<ZoneListWidget> {
public:
    // These are exactly the signals in ZoneListWidget::receiveEvent's switch; a signal left out
    // here never reaches the list.
    explicit ZoneListWidgetEventListener(ZoneListWidget* list)
        : GuiThreadListener<ZoneListWidget>(list, {ZonesLoaded, ZoneAdded, ZoneRemoved, ZoneVisibilityChanged,
                                                   EditZoneName, ZoneNameChanged, ZoneSelectionChanged, ZoneMoved,
                                                   ZoneResized}) {}
};
