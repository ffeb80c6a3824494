#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Layer.h"
#include "model/VisualElement.h"

// A stack of layers the user programs and plays on a deck cell. The sequence
// owns its layers.
class Sequence : public VisualElement {
public:
    typedef std::vector<std::unique_ptr<Layer>> Layers;

    Sequence();
    // A deep copy with the same ids; the effect is shared.
    Sequence(const Sequence& other);
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() override = default;

    Sequence* clone() const;

    // Takes ownership; a null pointer is refused with an error.
    void addLayer(Layer* layer);
    int getLayerCount() const { return static_cast<int>(layers.size()); }
    Layer* getLayer(int position) const;
    Layer* getLayer(long long id) const;
    // Does nothing for a position outside the list.
    void removeLayer(int position);
    Layers& getLayers() { return layers; }
    const Layers& getLayers() const { return layers; }

    VisualPositionElement* getElement(long long id) const;
    // The visual of that layer whose cells [start, start + duration) hold the cell.
    VisualPositionElement* getElement(int cell, int layerPosition) const;
    bool removeElement(long long id);

    int getDurationInCells() const override;
    int getDurationInCellsExcludingFullLayerElements() const;
    int getDurationInCellsExcludingElement(long long id) const;
    int getDurationInCellsExcludingElements(const std::vector<long long>& ids) const;
    bool usesZone(long long zoneId) const override;
    void acceptVisit(VisualVisitor* visitor) override;

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    // The folder of the sequence file, with its trailing separator.
    const std::string& getSequencePath() const { return sequencePath; }
    void setSequencePath(const std::string& path) { sequencePath = path; }
    bool isUpdated() const { return updated; }
    void setUpdated(bool flag) { updated = flag; }
    std::string getSequenceThumbnail() const;

private:
    template <typename Duration>
    int longestLayer(Duration duration) const;

    Layers layers;
    std::string name;
    std::string sequencePath;
    bool updated;
};
