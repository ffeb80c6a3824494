#pragma once

#include "core/AbstractState.h"

// A state bound to its owning machine of class T, whose data it works on.
template <typename T>
class State : public AbstractState {
public:
    explicit State(T* owner) : owner(owner) {}

    T* getOwner() const { return owner; }

protected:
    T* const owner;
};
