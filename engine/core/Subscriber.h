#pragma once

#include "core/Signal.h"

// The base of every listener: it names the signals it wants from the bus.
class Subscriber {
public:
    Subscriber() = default;
    virtual ~Subscriber() = default;

    // A concrete listener returns its own fixed array and, in the same call,
    // stores the array's length in subscribedSignalsCount. The base subscribes
    // to nothing.
    virtual Signal* getSubscribedSignals() { return nullptr; }

    // Valid only once getSubscribedSignals() has been called.
    int getSubscribedSignalsCount() const { return subscribedSignalsCount; }

protected:
    int subscribedSignalsCount = 0;
};
