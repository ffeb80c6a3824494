#pragma once

#include "model/MappingControl.h"

class Application;
class ControlMappableComponentMappings;
class ControlMappingsGroup;

// A keyboard assignment: a Qt key code and Qt modifier bits, -1/-1 when unmapped.
class MappingKey : public MappingControl {
public:
    // Qt's key codes and modifier bits, as the keyboard input delivers them.
    static constexpr int KeyShift = 0x01000020;
    static constexpr int KeyControl = 0x01000021;
    static constexpr int KeyMeta = 0x01000022;
    static constexpr int KeyAlt = 0x01000023;
    static constexpr int KeyLeft = 0x01000012;
    static constexpr int KeyDown = 0x01000015;
    static constexpr int KeySpace = 0x20;
    static constexpr int ShiftModifier = 0x02000000;
    static constexpr int ControlModifier = 0x04000000;
    static constexpr int AltModifier = 0x08000000;
    static constexpr int MetaModifier = 0x10000000;
    static constexpr int KeypadModifier = 0x20000000;

    MappingKey();
    MappingKey(int key, int modifiers);

    int getKey() const { return key; }
    void setKey(int value) { key = value; }
    int getModifiers() const { return modifiers; }
    void setModifiers(int value) { modifiers = value; }

    bool mapped() const override;
    // Checks against the model the service manager holds; false without one.
    bool available() const override;
    // The key rule against the given model.
    bool availableIn(Application& application) const;
    // The key rule against the given assignments: the components and the cell
    // and bank groups of both decks (a template's, or the model's).
    bool availableAmong(const ControlMappableComponentMappings& components, const ControlMappingsGroup& deckACells,
                        const ControlMappingsGroup& deckBCells, const ControlMappingsGroup& deckABanks,
                        const ControlMappingsGroup& deckBBanks) const;
    void clear() override;
    bool operator==(const MappingControl& other) const override;

private:
    int key;
    int modifiers;
};
