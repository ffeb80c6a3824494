/*
 * Answers the grid's size questions from one of four table rows chosen by the stored index, and
 * finds elements of the same layer that are drawn sharing a grid column with a given element. A
 * left neighbour starts before the element, ends at or before its start but past it by the end +
 * end % d test, and ends inside a column by endsInsideCell; the right search applies the same test
 * from the element's own end. At one cell per column nothing can share a column, so both searches
 * return null there.
 */
#include "sequence/SequenceGridSize.h"

#include "model/Layer.h"
#include "model/VisualPositionElement.h"

namespace {

// In every entry cellsPerBeat times divider is 8, so a cell is an eighth of a beat and divider is
// the number of cells one column spans.
struct Resolution {
    int cellsPerBeat;
    int divider;
    int width;
    int height;
};

// Columns are square: row height and column width come from one entry.
const Resolution kResolutions[] = {{1, 8, 45, 45}, {2, 4, 40, 40}, {4, 2, 30, 30}, {8, 1, 20, 20}};
const int kDefaultRow = 1;
const int kOneCellPerColumn = 3;

// Summed as long long so a start near the int limit plus a duration cannot overflow.
long long endOf(const VisualPositionElement* element) {
    return static_cast<long long>(element->getStartCell()) + element->getDurationInCells();
}

}  // namespace

int SequenceGridSize::row() const {
    return cellsPerBeatIndex >= 0 && cellsPerBeatIndex < 4 ? cellsPerBeatIndex : kDefaultRow;
}

int SequenceGridSize::getCellsPerBeat() const { return kResolutions[row()].cellsPerBeat; }
int SequenceGridSize::getCellNumberDivider() const { return kResolutions[row()].divider; }
int SequenceGridSize::getCellWidth() const { return kResolutions[row()].width; }
int SequenceGridSize::getCellHeight() const { return kResolutions[row()].height; }

bool SequenceGridSize::endsInsideCell(VisualPositionElement* element) const {
    if (!element) return false;
    const long long d = getCellNumberDivider();
    const long long start = element->getStartCell();
    // Example with d = 4: start 4 and duration 2 give (4 + 0 + 2) % 4 = 2, so it ends inside a
    // column; start 4 and duration 4 give 8 % 4 = 0, so it ends on a column line.
    return (start + start % d + element->getDurationInCells()) % d != 0;
}

bool SequenceGridSize::hasLeftNeighbourInSharedCell(VisualPositionElement* element) const {
    return findLeftNeighbourInSharedCell(element) != nullptr;
}

bool SequenceGridSize::hasRightNeighbourInSharedCell(VisualPositionElement* element) const {
    return findRightNeighbourInSharedCell(element) != nullptr;
}

VisualPositionElement* SequenceGridSize::findLeftNeighbourInSharedCell(VisualPositionElement* element) const {
    if (!element || !element->getLayer() || row() == kOneCellPerColumn) return nullptr;
    const long long d = getCellNumberDivider();
    const long long start = element->getStartCell();
    const Layer* layer = element->getLayer();
    for (int i = 0; i < layer->getElementsCount(); ++i) {
        VisualPositionElement* other = layer->getVisualElement(i);
        if (!other || other == element) continue;
        // Example with d = 4: another element covering 0..5 has end 5, and 5 + 1 = 6 > 5, so an
        // element starting at 5 gets it back; the first match in layer order wins.
        const long long end = endOf(other);
        // end + end % d is not the next multiple of d; it is the test as it is.
        if (start > other->getStartCell() && end <= start && end + end % d > start && endsInsideCell(other))
            return other;
    }
    return nullptr;
}

VisualPositionElement* SequenceGridSize::findRightNeighbourInSharedCell(VisualPositionElement* element) const {
    if (!element || !element->getLayer() || row() == kOneCellPerColumn) return nullptr;
    const long long d = getCellNumberDivider();
    const long long start = element->getStartCell();
    const long long end = endOf(element);
    const Layer* layer = element->getLayer();
    for (int i = 0; i < layer->getElementsCount(); ++i) {
        VisualPositionElement* other = layer->getVisualElement(i);
        if (!other || other == element) continue;
        const long long otherStart = other->getStartCell();
        // The element itself must end inside a column, and the other must start at or after that
        // end but before end + end % d.
        if (start < otherStart && end <= otherStart && end + end % d > otherStart && endsInsideCell(element))
            return other;
    }
    return nullptr;
}
