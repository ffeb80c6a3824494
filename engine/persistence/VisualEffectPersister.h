#pragma once

#include <memory>
#include <string>

class TiXmlNode;
class VisualEffect;

// Reads or writes one effect element (name, four parameters, their count and
// the on/off flag) under a given node. Built for one element and dropped.
class VisualEffectPersister {
public:
    VisualEffectPersister(const std::string& elementName, TiXmlNode* node);

    // Null when the element is absent, has no name or a parameter count
    // outside 0..4.
    std::shared_ptr<VisualEffect> loadVisualEffect();
    // Appends the element as the last child of the node; nothing for null.
    void persistVisualEffect(const std::shared_ptr<VisualEffect>& effect);

private:
    std::string elementName;
    TiXmlNode* node;
};
