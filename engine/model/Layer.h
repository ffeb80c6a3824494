#pragma once

#include <memory>
#include <vector>

#include "model/VisualElement.h"
#include "model/VisualPositionElement.h"

// One of the layers of a sequence with the visuals placed on it, in the order
// they were added. The layer owns its visuals.
class Layer : public VisualElement {
public:
    typedef std::vector<std::unique_ptr<VisualPositionElement>> Elements;

    explicit Layer(int index);
    // Clones every visual (same ids) and points the clones at the new layer.
    Layer(const Layer& other);
    Layer& operator=(const Layer&) = delete;
    ~Layer() override = default;

    Layer* clone() const;

    // Takes ownership; the visual gets this layer and its index. A null pointer is
    // refused with an error.
    void addElement(VisualPositionElement* element);
    int getElementsCount() const { return static_cast<int>(elements.size()); }
    // Null for a position outside the list.
    VisualPositionElement* getVisualElement(int position) const;
    Elements& getCues() { return elements; }
    const Elements& getCues() const { return elements; }
    // Deletes the visual when it is on this layer.
    bool removeElement(VisualPositionElement* element);
    // Gives the visual back to the caller without deleting it.
    bool releaseElement(VisualPositionElement* element);

    int getIndex() const { return index; }
    void setIndex(int newIndex);
    bool isEnabled() const { return enabled; }
    void setEnabled(bool flag) { enabled = flag; }

    int getDurationInCells() const override;
    int getDurationInCellsExcludingFullLayerElements() const;
    int getDurationInCellsExcludingElement(long long id) const;
    int getDurationInCellsExcludingElements(const std::vector<long long>& ids) const;
    bool usesZone(long long zoneId) const override;
    // A visual may fill its whole layer only when it is alone on it.
    bool canBeOccupiedBy(long long id) const;
    void acceptVisit(VisualVisitor* visitor) override;

private:
    template <typename Skip>
    int durationSkipping(Skip skip) const;

    bool enabled;
    int index;
    Elements elements;
};
