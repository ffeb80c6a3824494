#pragma once

#include <memory>

#include "model/IdentifiableObject.h"
#include "model/VisualEffect.h"

class VisualVisitor;

// A node of a sequence tree: the sequence, a layer or a visual on a layer.
class VisualElement : public IdentifiableObject {
public:
    VisualElement() = default;
    VisualElement(const VisualElement& other) = default;
    ~VisualElement() override = default;

    virtual int getDurationInCells() const = 0;
    virtual void acceptVisit(VisualVisitor* visitor) = 0;
    virtual bool usesZone(long long zoneId) const = 0;

    // A copy shares the same effect object.
    const std::shared_ptr<VisualEffect>& getEffect() const { return effect; }
    void setEffect(const std::shared_ptr<VisualEffect>& newEffect) { effect = newEffect; }

private:
    std::shared_ptr<VisualEffect> effect;
};
