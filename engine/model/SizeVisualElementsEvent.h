#pragma once

#include <vector>

#include "core/Event.h"
#include "model/SizeI.h"

// Sizes of visual elements, in the order of their ids.
class SizeVisualElementsEvent : public Event {
public:
    SizeVisualElementsEvent(Signal signal, const std::vector<long long>& elementIds, const std::vector<SizeI>& sizes);

    const std::vector<long long>& getElementIds() const { return elementIds; }
    const std::vector<SizeI>& getSizes() const { return sizes; }

private:
    std::vector<long long> elementIds;
    std::vector<SizeI> sizes;
};
