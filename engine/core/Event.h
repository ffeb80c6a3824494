/*
 * Defines the events posted through the bus: a base that carries the signal and an optional
 * component id, a subclass that carries an object id, and templates that hold one, two or three
 * values or a list. The value templates copy what they are given. The pointer templates hold raw
 * pointers that the event never frees, while GenericSharedPEvent shares ownership of its object.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Signal.h"

// The base of every event: its kind and the component it concerns (-1: none).
class Event {
public:
    explicit Event(Signal signal) : signal(signal), componentId(-1) {}
    Event(Signal signal, int componentId) : signal(signal), componentId(componentId) {}
    virtual ~Event() = default;

    Signal getSignal() const { return signal; }
    // A handler may re-post an event under another signal.
    void setSignal(Signal s) { signal = s; }
    int getComponentId() const { return componentId; }

private:
    Signal signal;
    int32_t componentId;
};

// Events travel as shared pointers, so one event can reach several listeners and outlives the post
// while any of them keeps it.
typedef std::shared_ptr<Event> EventPtr;

// An event about one object (device, zone, sequence or visual element).
class IdEvent : public Event {
public:
    // IdEvent passes only the signal to the base, so every id event has component id -1 and names
    // its object by id instead.
    IdEvent(Signal signal, long long id) : Event(signal), id(id) {}
    long long getId() const { return id; }

private:
    long long id;
};

// Carries a pointer to something the poster loaded; neither owned nor freed.
class LoadedEvent : public Event {
public:
    LoadedEvent(Signal signal, void* data) : Event(signal), data(data) {}
    void* getData() const { return data; }

private:
    void* data;
};

template <typename T>
class GenericEvent : public Event {
public:
    // The default form has NoSignal and a value-initialised payload: zero for numbers, empty for
    // containers.
    GenericEvent() : Event(NoSignal), data() {}
    GenericEvent(Signal signal, const T& data) : Event(signal), data(data) {}
    const T& getData() const { return data; }

private:
    T data;
};

template <typename T>
class GenericIdEvent : public IdEvent {
public:
    GenericIdEvent(Signal signal, long long id, const T& data) : IdEvent(signal, id), data(data) {}
    const T& getData() const { return data; }

private:
    T data;
};

template <typename T, typename U>
class GenericIdPairEvent : public IdEvent {
public:
    GenericIdPairEvent(Signal signal, long long id, const T& first, const U& second)
        : IdEvent(signal, id), first(first), second(second) {}
    const T& getFirst() const { return first; }
    const U& getSecond() const { return second; }

private:
    T first;
    U second;
};

template <typename T, typename U>
class GenericPairEvent : public Event {
public:
    GenericPairEvent(Signal signal, const T& first, const U& second)
        : Event(signal), first(first), second(second) {}
    const T& getFirst() const { return first; }
    const U& getSecond() const { return second; }

private:
    T first;
    U second;
};

template <typename T, typename U, typename V>
class GenericTripletEvent : public Event {
public:
    GenericTripletEvent(Signal signal, const T& first, const U& second, const V& third)
        : Event(signal), first(first), second(second), third(third) {}
    const T& getFirst() const { return first; }
    const U& getSecond() const { return second; }
    const V& getThird() const { return third; }

private:
    T first;
    U second;
    V third;
};

template <typename T>
class GenericListEvent : public Event {
public:
    // The vector is copied, so the poster may change or free its own list after posting.
    GenericListEvent(Signal signal, const std::vector<T>& list) : Event(signal), list(list) {}
    const std::vector<T>& getList() const { return list; }

private:
    std::vector<T> list;
};

// One pointer, not owned.
template <typename T>
class GenericPEvent : public Event {
public:
    GenericPEvent(Signal signal, T* data) : Event(signal), data(data) {}
    T* getData() const { return data; }

private:
    T* data;
};

// A list of pointers; only the list is freed with the event, not the pointees.
template <typename T>
class GenericListPEvent : public Event {
public:
    // Only the pointers are copied into the event's vector; the objects stay with the poster, who
    // must keep them alive while listeners use them.
    GenericListPEvent(Signal signal, const std::vector<T*>& list) : Event(signal), list(list) {}
    const std::vector<T*>& getList() const { return list; }

private:
    std::vector<T*> list;
};

template <typename T>
class GenericSharedPEvent : public Event {
public:
    // Copying the shared pointer adds an owner, so the object lives at least as long as the event.
    GenericSharedPEvent(Signal signal, const std::shared_ptr<T>& data) : Event(signal), data(data) {}
    const std::shared_ptr<T>& getData() const { return data; }

private:
    std::shared_ptr<T> data;
};
