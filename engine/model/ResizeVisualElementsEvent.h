#pragma once

#include <vector>

#include "core/Event.h"
#include "model/SizeI.h"

// An undoable resize of several elements: their old and new sizes in id order.
class ResizeVisualElementsEvent : public Event {
public:
    ResizeVisualElementsEvent(Signal signal, const std::vector<long long>& elementIds,
                              const std::vector<SizeI>& oldSizes, const std::vector<SizeI>& newSizes);

    std::vector<long long> getElementIds() const { return elementIds; }
    std::vector<SizeI> getOldSizes() const { return oldSizes; }
    std::vector<SizeI> getNewSizes() const { return newSizes; }

private:
    std::vector<long long> elementIds;
    std::vector<SizeI> oldSizes;
    std::vector<SizeI> newSizes;
};
