/*
 * Keeps an effect's name, its enabled flag and up to MaxParams parameters. Every index is checked
 * against the count in use, and every value is clamped. Copy construction and assignment both go
 * through copy, which moves only the parameters in use.
 */
#include "model/VisualEffect.h"

#include <algorithm>

namespace {
// For example, 6 becomes 4 and -1 becomes 0, so every index below the count stays inside the
// arrays.
int clampCount(int count) {
    return std::clamp(count, 0, VisualEffect::MaxParams);
}
}

VisualEffect::VisualEffect(const std::string& name, int paramsCount)
    : enabled(true), params{255, 255, 255, 255}, name(name), paramsCount(clampCount(paramsCount)) {}

VisualEffect::VisualEffect(const VisualEffect& other)
    : enabled(true), params{255, 255, 255, 255}, paramsCount(0) {
    copy(other);
}

VisualEffect& VisualEffect::operator=(const VisualEffect& other) {
    if (this != &other) {
        copy(other);
    }
    return *this;
}

void VisualEffect::setParam(int index, int value) {
    if (inRange(index)) {
        // For example, 300 is stored as 255 and -5 as 0; an index outside the count changes
        // nothing.
        params[index] = std::clamp(value, 0, 255);
    }
}

int VisualEffect::getParam(int index) const {
    return inRange(index) ? params[index] : 0;
}

void VisualEffect::setParamName(int index, const std::string& paramName) {
    if (inRange(index)) {
        paramNames[index] = paramName;
    }
}

const std::string& VisualEffect::getParamName(int index) const {
    // The static empty string lets an out-of-range index still return a reference.
    static const std::string empty;
    return inRange(index) ? paramNames[index] : empty;
}

void VisualEffect::setParamsCount(int count) {
    // The arrays are untouched, so a parameter hidden by a smaller count comes back with its old
    // value when the count grows again.
    paramsCount = clampCount(count);
}

void VisualEffect::copy(const VisualEffect& other) {
    name = other.name;
    paramsCount = other.paramsCount;
    enabled = other.enabled;
    for (int i = 0; i < paramsCount; ++i) {
        params[i] = other.params[i];
        paramNames[i] = other.paramNames[i];
    }
}

VisualEffect* VisualEffect::clone() const {
    return new VisualEffect(*this);
}

std::shared_ptr<VisualEffect> VisualEffect::copyOf(const std::shared_ptr<VisualEffect>& effect) {
    return effect ? std::make_shared<VisualEffect>(*effect) : nullptr;
}
