/*
 * Maps one VisualEffect to and from an XML element whose name the caller chooses. The element is
 * found under, or appended to, the node given at construction. Loading reads the four parameter
 * attributes, the count and the enabled flag, and any missing or unparsable value stays 0. Saving
 * writes every parameter slot along with the count, so all four values survive a round trip.
 */
#include "persistence/VisualEffectPersister.h"

#include <tinyxml.h>

#include "model/VisualEffect.h"
#include "persistence/XmlHelpers.h"

namespace {
const char* const kParamAttributes[VisualEffect::MaxParams] = {"param1", "param2", "param3", "param4"};
}

VisualEffectPersister::VisualEffectPersister(const std::string& elementName, TiXmlNode* node)
    : elementName(elementName), node(node) {}

std::shared_ptr<VisualEffect> VisualEffectPersister::loadVisualEffect() {
    if (!node) return nullptr;
    TiXmlElement* element = node->FirstChildElement(elementName.c_str());
    if (!element) return nullptr;

    int params[VisualEffect::MaxParams] = {0, 0, 0, 0};
    // A failed parse leaves that slot at 0 and does not fail the load.
    for (int i = 0; i < VisualEffect::MaxParams; ++i) queryIntAttribute(element, kParamAttributes[i], params[i]);
    int paramCount = 0;
    queryIntAttribute(element, "param_count", paramCount);
    int enabled = 0;
    queryIntAttribute(element, "enabled", enabled);

    const char* name = element->Attribute("name");
    // This is checked only after parsing. A count of 5 or -1 rejects the whole element, where it
    // could have been clamped.
    if (!name || paramCount < 0 || paramCount > VisualEffect::MaxParams) return nullptr;

    auto effect = std::make_shared<VisualEffect>(name, paramCount);
    // All four values are stored whatever the count says; a count raised later
    // (copying into a larger effect) finds them again.
    effect->setParamsCount(VisualEffect::MaxParams);
    for (int i = 0; i < VisualEffect::MaxParams; ++i) effect->setParam(i, params[i]);
    effect->setParamsCount(paramCount);
    effect->setEnabled(enabled != 0);
    return effect;
}

void VisualEffectPersister::persistVisualEffect(const std::shared_ptr<VisualEffect>& effect) {
    if (!effect || !node) return;
    TiXmlElement* element = new TiXmlElement(elementName.c_str());
    appendAttributeString(element, "name", effect->getName());
    // Parameters beyond the count read as 0.
    for (int i = 0; i < VisualEffect::MaxParams; ++i)
        appendAttributeInt(element, kParamAttributes[i], effect->getParam(i));
    appendAttributeInt(element, "param_count", effect->getParamsCount());
    appendAttributeBool(element, "enabled", effect->isEnabled());
    // LinkEndChild hands ownership of the new element to the node.
    node->LinkEndChild(element);
}
