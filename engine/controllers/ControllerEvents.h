#pragma once

#include <cmath>
#include <memory>

#include "core/Event.h"
#include "model/SizeF.h"

// Payload readers shared by the live output controllers' states: an event of
// another class than expected reads as absent.
namespace ControllerEvents {

template <typename T>
std::shared_ptr<T> as(const std::shared_ptr<Event>& event) {
    return std::dynamic_pointer_cast<T>(event);
}

// A number however the sender typed it.
inline bool numberOf(const std::shared_ptr<Event>& event, double& value) {
    if (auto e = as<GenericEvent<int>>(event)) value = e->getData();
    else if (auto e = as<GenericEvent<unsigned int>>(event)) value = e->getData();
    else if (auto e = as<GenericEvent<double>>(event)) value = e->getData();
    else if (auto e = as<GenericIdEvent<double>>(event)) value = e->getData();
    else if (auto e = as<GenericIdEvent<int>>(event)) value = e->getData();
    else return false;
    return std::isfinite(value);
}

inline int clampToInt(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

inline bool sizeOf(const std::shared_ptr<Event>& event, int& width, int& height) {
    if (auto e = as<GenericIdEvent<SizeF>>(event)) {
        width = clampToInt(e->getData().width);
        height = clampToInt(e->getData().height);
        return true;
    }
    return false;
}

inline bool pairOf(const std::shared_ptr<Event>& event, int& first, int& second) {
    if (auto e = as<GenericPairEvent<int, int>>(event)) {
        first = e->getFirst();
        second = e->getSecond();
        return true;
    }
    return false;
}

// The generic payload events are built without a component; this stamps one
// on them (a deck's events carry the deck).
template <typename E>
std::shared_ptr<E> forComponent(std::shared_ptr<E> event, int componentId) {
    Event& base = *event;
    base = Event(base.getSignal(), componentId);
    return event;
}

}  // namespace ControllerEvents
