/*
 * Implements a sequence as an owned list of layers. Lookups walk the layers by position or id, and
 * find visuals either by id or by the cell a visual covers. Removing a visual is delegated to the
 * layer it belongs to. Each duration query is the largest result of the same query over all
 * layers, found by longestLayer. Copying clones every layer, so the copy owns its own.
 */
#include "model/Sequence.h"

#include <algorithm>

#include "core/Trace.h"
#include "model/SequenceFiles.h"
#include "model/VisualVisitor.h"

Sequence::Sequence() : updated(false) {}

Sequence::Sequence(const Sequence& other)
    : VisualElement(other), name(other.name), sequencePath(other.sequencePath), updated(other.updated) {
    // Each layer is cloned in order, so positions match the original.
    layers.reserve(other.layers.size());
    for (const auto& layer : other.layers) {
        layers.emplace_back(layer->clone());
    }
}

Sequence* Sequence::clone() const {
    return new Sequence(*this);
}

void Sequence::addLayer(Layer* layer) {
    if (!layer) {
        // A null pointer is refused rather than stored, so every stored layer is non-null, which
        // the loops below assume.
        Trace::Instance().UserError("Null pointer in 'push_back()'");
        return;
    }
    layers.emplace_back(layer);
}

Layer* Sequence::getLayer(int position) const {
    // A position outside 0..count-1, such as -1 or count, yields null.
    if (position < 0 || position >= getLayerCount()) {
        return nullptr;
    }
    return layers[position].get();
}

Layer* Sequence::getLayer(long long id) const {
    for (const auto& layer : layers) {
        // This is a linear scan, and the first layer with that id wins.
        if (layer->getId() == id) {
            return layer.get();
        }
    }
    return nullptr;
}

void Sequence::removeLayer(int position) {
    if (position >= 0 && position < getLayerCount()) {
        layers.erase(layers.begin() + position);
    }
}

VisualPositionElement* Sequence::getElement(long long id) const {
    for (const auto& layer : layers) {
        // Layers are searched in order, and the first visual with that id is returned.
        for (const auto& element : layer->getCues()) {
            if (element->getId() == id) {
                return element.get();
            }
        }
    }
    return nullptr;
}

VisualPositionElement* Sequence::getElement(int cell, int layerPosition) const {
    Layer* layer = getLayer(layerPosition);
    if (!layer) {
        return nullptr;
    }
    for (const auto& element : layer->getCues()) {
        int start = element->getStartCell();
        // The range is half-open: a visual starting at 4 and lasting 3 covers cells 4, 5 and 6,
        // but not 7.
        if (start <= cell && cell < start + element->getDurationInCells()) {
            return element.get();
        }
    }
    return nullptr;
}

bool Sequence::removeElement(long long id) {
    VisualPositionElement* element = getElement(id);
    // A visual that is not attached to a layer cannot be removed here.
    if (!element || !element->getLayer()) {
        return false;
    }
    return element->getLayer()->removeElement(element);
}

template <typename Duration>
int Sequence::longestLayer(Duration duration) const {
    // The result starts at 0, so a sequence with no layers lasts 0 and a negative layer duration
    // is never returned.
    int longest = 0;
    for (const auto& layer : layers) {
        longest = std::max(longest, duration(*layer));
    }
    return longest;
}

int Sequence::getDurationInCells() const {
    return longestLayer([](const Layer& layer) { return layer.getDurationInCells(); });
}

int Sequence::getDurationInCellsExcludingFullLayerElements() const {
    return longestLayer([](const Layer& layer) { return layer.getDurationInCellsExcludingFullLayerElements(); });
}

int Sequence::getDurationInCellsExcludingElement(long long id) const {
    return longestLayer([id](const Layer& layer) { return layer.getDurationInCellsExcludingElement(id); });
}

int Sequence::getDurationInCellsExcludingElements(const std::vector<long long>& ids) const {
    return longestLayer([&ids](const Layer& layer) { return layer.getDurationInCellsExcludingElements(ids); });
}

bool Sequence::usesZone(long long zoneId) const {
    // Returns true as soon as any layer reports the zone, and false when there are no layers.
    return std::any_of(layers.begin(), layers.end(), [zoneId](const auto& layer) { return layer->usesZone(zoneId); });
}

void Sequence::acceptVisit(VisualVisitor* visitor) {
    if (visitor) {
        visitor->visit(this);
    }
}

std::string Sequence::getSequenceThumbnail() const {
    // This is plain concatenation, so sequencePath must end with its separator; for example, path
    // "seq/" and name "intro" give "seq/intro.tmb".
    return sequencePath + name + kThumbnailFileExtension;
}
