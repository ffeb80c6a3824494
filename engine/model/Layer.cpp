/*
 * Implements a layer that owns its visuals through unique_ptr and keeps each one pointed back at
 * the layer. Adding, removing and releasing visuals work by pointer identity, and copying a layer
 * clones every visual and re-points the clone at the new layer. The duration queries share one
 * helper that takes the latest end cell among the visuals a skip predicate lets through, so an
 * empty layer has duration 0.
 */
#include "model/Layer.h"

#include <algorithm>

#include "core/Trace.h"
#include "model/VisualVisitor.h"

// Indices outside 0 to MaxLayerIndex are clamped, so -3 becomes 0.
Layer::Layer(int index) : enabled(true), index(std::clamp(index, 0, VisualPositionElement::MaxLayerIndex)) {}

Layer::Layer(const Layer& other) : VisualElement(other), enabled(other.enabled), index(other.index) {
    elements.reserve(other.elements.size());
    for (const auto& element : other.elements) {
        std::unique_ptr<VisualPositionElement> copy(element->clone());
        // Each clone is pointed at the new layer rather than at the one it was copied from.
        copy->setLayer(this);
        elements.push_back(std::move(copy));
    }
}

Layer* Layer::clone() const {
    return new Layer(*this);
}

void Layer::addElement(VisualPositionElement* element) {
    if (!element) {
        // A null visual is logged as a user error and nothing is added.
        Trace::Instance().UserError("Null pointer in 'push_back()'");
        return;
    }
    element->setLayer(this);
    // The visual's layer index is copied at this point; a later setIndex on the layer does not
    // update visuals that are already on it.
    element->setLayerIndex(index);
    elements.emplace_back(element);
}

VisualPositionElement* Layer::getVisualElement(int position) const {
    if (position < 0 || position >= getElementsCount()) {
        return nullptr;
    }
    return elements[position].get();
}

bool Layer::removeElement(VisualPositionElement* element) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [element](const auto& held) { return held.get() == element; });
    if (it == elements.end()) {
        return false;
    }
    // Erasing the unique_ptr deletes the visual.
    elements.erase(it);
    return true;
}

bool Layer::releaseElement(VisualPositionElement* element) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [element](const auto& held) { return held.get() == element; });
    if (it == elements.end()) {
        return false;
    }
    // release() hands ownership out first, so erase drops an empty pointer instead of deleting the
    // visual.
    it->release();
    elements.erase(it);
    return true;
}

void Layer::setIndex(int newIndex) {
    index = std::clamp(newIndex, 0, VisualPositionElement::MaxLayerIndex);
}

template <typename Skip>
int Layer::durationSkipping(Skip skip) const {
    int duration = 0;
    for (const auto& element : elements) {
        if (!skip(*element)) {
            // A visual ends at its start cell plus its duration; visuals at cell 0 for 4 cells and
            // at cell 2 for 5 cells give a duration of 7.
            duration = std::max(duration, element->getStartCell() + element->getDurationInCells());
        }
    }
    return duration;
}

int Layer::getDurationInCells() const {
    return durationSkipping([](const VisualPositionElement&) { return false; });
}

int Layer::getDurationInCellsExcludingFullLayerElements() const {
    // Visuals that occupy the whole layer are left out.
    return durationSkipping(
        [](const VisualPositionElement& e) { return e.getVisualSettings().isLayerOccupied(); });
}

int Layer::getDurationInCellsExcludingElement(long long id) const {
    return durationSkipping([id](const VisualPositionElement& e) {
        // Skips the visuals that fill the layer as well as the one with this id.
        return e.getVisualSettings().isLayerOccupied() || e.getId() == id;
    });
}

int Layer::getDurationInCellsExcludingElements(const std::vector<long long>& ids) const {
    return durationSkipping([&ids](const VisualPositionElement& e) {
        return e.getVisualSettings().isLayerOccupied() ||
               std::find(ids.begin(), ids.end(), e.getId()) != ids.end();
    });
}

bool Layer::usesZone(long long zoneId) const {
    return std::any_of(elements.begin(), elements.end(),
                       [zoneId](const auto& element) { return element->usesZone(zoneId); });
}

bool Layer::canBeOccupiedBy(long long id) const {
    // True only when exactly one visual is on the layer and it has this id; an empty layer gives
    // false.
    return elements.size() == 1 && elements.front()->getId() == id;
}

void Layer::acceptVisit(VisualVisitor* visitor) {
    if (visitor) {
        visitor->visit(this);
    }
}
