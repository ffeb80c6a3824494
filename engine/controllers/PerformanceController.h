#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "model/ControlMappingIdGroup.h"
#include "model/ControlMappingTypes.h"
#include "model/DeckID.h"

class ControlMapping;
class MappingControl;
class MappingDmx;
class MappingMidi;

// The performance page's logic that is not tied to one deck: publishes the
// cell grid and the control mappings, applies the effect panel's settings to
// the model, learns and clears controls for cells, bank tabs and components,
// turns controls mapped to components and banks into triggers for the page,
// and toggles the latch, cell-editing and shared-mapping modes.
//
// Entered on the GUI thread and, for controls, on the hardware-events thread
// under the input controller's lock. What it posts to the input controller
// (the latch mode) is sent only after it has let go of its own lock, so the
// input controller's lock always comes first.
class PerformanceController : public AbstractStateMachine {
public:
    enum StateId { ACTIVE_STATE = 1, KEYBOARD_MAPPING_STATE = 2, MIDI_MAPPING_STATE = 3, DMX_MAPPING_STATE = 4 };

    PerformanceController();
    ~PerformanceController() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    void mapControls();
    void mapControlToCells();
    void mapControlToBanks();
    void setControlMappingValue(MappingType type, const MappingControl& control);
    void clearSelectedMappingByType(MappingType type);
    void clearMappingByType(MappingType type, ControlMapping& mapping);
    void handleMappingControl(const MappingControl& control, MappingType type);
    int getDeckBankIndex(const MappingControl* control, MappingType type, DeckID deck) const;
    bool changeComponentToComplement(ControlMappableComponent& component) const;
    ControlMappableComponent getCMCComplement(ControlMappableComponent component) const;
    bool isControlMappableComponentAllowed(ControlMappableComponent component) const;
    void insertInCMCComplementsMap(ControlMappableComponent deckA, ControlMappableComponent deckB);

    class ActiveState : public State<PerformanceController> {
    public:
        explicit ActiveState(PerformanceController* owner) : State<PerformanceController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

        void mapSequencesToCells();
        void handleKeyboardControl(int key, int modifiers, bool pressed, bool latched);
        void handleMidiControl(const MappingMidi& midi, bool pressed, bool latched);
        void handleDmxControl(const MappingDmx& dmx, bool pressed, bool latched);

    private:
        bool handleEffectEvent(const std::shared_ptr<Event>& event);
        bool handleControlEvent(const std::shared_ptr<Event>& event);
        StateResult handleModeEvent(const std::shared_ptr<Event>& event);
    };

    // The three learning states differ only in the kind of control they learn.
    class MappingState : public State<PerformanceController> {
    public:
        MappingState(PerformanceController* owner, MappingType type) : State<PerformanceController>(owner), type(type) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

    private:
        MappingType type;
    };

    class KeyboardMappingState : public MappingState {
    public:
        explicit KeyboardMappingState(PerformanceController* owner) : MappingState(owner, MAPPING_TYPE_KEY) {}
    };

    class MIDIMappingState : public MappingState {
    public:
        explicit MIDIMappingState(PerformanceController* owner) : MappingState(owner, MAPPING_TYPE_MIDI) {}
    };

    class DMXMappingState : public MappingState {
    public:
        explicit DMXMappingState(PerformanceController* owner) : MappingState(owner, MAPPING_TYPE_DMX) {}
    };

    // A copy of the learning target; empty without one.
    std::shared_ptr<ControlMappingIdGroup> getSelectedTarget();

private:
    // The target's assignment; null without a target or for a cell or tab
    // target without a valid index.
    ControlMapping* targetMapping();
    // Republishes the mappings of the target's kind.
    void republishTarget();
    void clearKeyOfTarget();
    // Sent once this thread no longer holds the machine's lock.
    void postAfterUnlock(const std::shared_ptr<Event>& event);
    void postStrobeSpeedText();

    std::shared_ptr<ControlMappingIdGroup> selectedTarget;
    std::map<ControlMappableComponent, ControlMappableComponent> complements;
    int depth = 0;
    std::vector<std::shared_ptr<Event>> deferred;
};
