#pragma once

#include "common/GuiThreadListener.h"

class MappingsListView;

// The bus entry of the mappings list: the controller's list of assignments.
// Only GUI-thread requests lead to it, so it reaches the view at once.
class MappingsListViewEventListener : public GuiThreadListener<MappingsListView> {
public:
    explicit MappingsListViewEventListener(MappingsListView* view)
        : GuiThreadListener<MappingsListView>(view, {ControlMappingsList}) {}
};
