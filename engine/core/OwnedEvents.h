#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/Event.h"

// Pointer events whose pointers lead to the event's own copies instead of into
// the model: a receiver that keeps the event (or hands it to another thread)
// reads valid objects for as long as it holds it, whatever the model does
// meanwhile. They read like their plain bases, so receivers cast to those.

template <typename T>
class OwnedPEvent : public GenericPEvent<T> {
public:
    OwnedPEvent(Signal signal, std::unique_ptr<T> copy) : GenericPEvent<T>(signal, copy.get()), owned(std::move(copy)) {}

private:
    std::unique_ptr<T> owned;
};

template <typename T>
class OwnedListPEvent : public GenericListPEvent<T> {
public:
    typedef std::vector<std::unique_ptr<T>> List;
    OwnedListPEvent(Signal signal, List copies) : GenericListPEvent<T>(signal, pointers(copies)), owned(std::move(copies)) {}

    static std::vector<T*> pointers(const List& list) {
        std::vector<T*> result;
        result.reserve(list.size());
        for (const auto& item : list) result.push_back(item.get());
        return result;
    }

private:
    List owned;
};

// A GenericEvent of a list of pointers to the event's own objects. A receiver
// that keeps any of them takes a copy.
template <typename T>
class OwnedListEvent : public GenericEvent<std::vector<T*>> {
public:
    typedef std::vector<std::unique_ptr<T>> List;
    OwnedListEvent(Signal signal, List items)
        : GenericEvent<std::vector<T*>>(signal, OwnedListPEvent<T>::pointers(items)), owned(std::move(items)) {}

private:
    List owned;
};

// A pair whose first member points at the event's own copy.
template <typename T, typename U>
class OwnedPairEvent : public GenericPairEvent<T*, U> {
public:
    OwnedPairEvent(Signal signal, std::unique_ptr<T> copy, const U& second)
        : GenericPairEvent<T*, U>(signal, copy.get(), second), owned(std::move(copy)) {}

private:
    std::unique_ptr<T> owned;
};

// A copy of anything with a clone() that answers a new object.
template <typename T>
std::unique_ptr<T> copyOf(const T& object) {
    return std::unique_ptr<T>(object.clone());
}
