#pragma once

#include "core/T_StaticSingleton.h"

class VisualPositionElement;

// The programming page's grid resolution: how many grid columns make a beat,
// and from that the pixel size of a column and a row and the sequence cells a
// column spans. Every item of the sequence grid converts between cells and
// pixels through it. It also decides when two cues are drawn sharing one
// column. GUI thread only.
class SequenceGridSize : public T_StaticSingleton<SequenceGridSize> {
public:
    SequenceGridSize() = default;
    virtual ~SequenceGridSize() = default;

    // Stored as given; the lookups treat an index outside 0..3 as 1.
    void setCellsPerBeatIndex(int index) { cellsPerBeatIndex = index; }
    int getCellsPerBeatIndex() const { return cellsPerBeatIndex; }

    int getCellsPerBeat() const;
    int getCellNumberDivider() const;
    int getCellWidth() const;
    int getCellHeight() const;

    bool hasLeftNeighbourInSharedCell(VisualPositionElement* element) const;
    bool hasRightNeighbourInSharedCell(VisualPositionElement* element) const;
    // The cue drawn sharing the element's first (left) or last (right) grid
    // column, not owned; null when none.
    VisualPositionElement* findLeftNeighbourInSharedCell(VisualPositionElement* element) const;
    VisualPositionElement* findRightNeighbourInSharedCell(VisualPositionElement* element) const;
    bool endsInsideCell(VisualPositionElement* element) const;

private:
    int row() const;

    int cellsPerBeatIndex = 1;
};
