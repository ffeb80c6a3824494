#pragma once

#include "common/GuiThreadListener.h"

class DeckWidget;

// The bus entry of one deck widget: cell triggers and releases, the cell grid,
// thumbnails, cell control mappings, the mapping highlight and the preview's
// play state. Events from the engine and hardware threads reach the widget on
// the GUI thread.
class DeckWidgetEventListener : public GuiThreadListener<DeckWidget> {
public:
    explicit DeckWidgetEventListener(DeckWidget* deck)
        : GuiThreadListener<DeckWidget>(
              deck, {DeckCellSequenceMapping, DeckThumbnailsReady, DeckCellThumbnailReady, DeckMappingHighlight,
                     DeckCellTriggered, DeckCellMappingSelected, DeckCellReleased, DeckCellMappingDeselected,
                     CellControlMappings, DeckPreviewPlayState}) {}
};
