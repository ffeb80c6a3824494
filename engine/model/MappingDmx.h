#pragma once

#include "model/MappingControl.h"

class Application;

// A DMX assignment: a channel counted from 1. One channel number is one control
// whatever its universe.
class MappingDmx : public MappingControl {
public:
    MappingDmx();
    MappingDmx(int controlIndex, int value, int universe);

    int getControlIndex() const { return controlIndex; }
    void setControlIndex(int index) { controlIndex = index; }
    int getValue() const { return value; }
    void setValue(int newValue) { value = newValue; }
    int getUniverse() const { return universe; }
    void setUniverse(int newUniverse) { universe = newUniverse; }

    bool mapped() const override { return controlIndex != -1; }
    bool available() const override;
    bool availableIn(Application& application) const;
    // The universe stays.
    void clear() override;
    bool operator==(const MappingControl& other) const override;

private:
    int controlIndex;
    int value;
    int universe;
};
