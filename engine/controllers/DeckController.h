#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "model/DeckID.h"
#include "model/Deck.h"

class DeckCellEvent;

// The logic of one performance deck: turns key, MIDI and DMX presses and the
// deck widget's clicks into cell triggers and releases for the deck's playback
// controller, moves on to the next cell when a clip ends in sequential and
// random play, switches the active deck, and selects the cell a control is
// learned for.
//
// Entered on the GUI thread, on the hardware-events thread (MIDI and DMX) and
// on the performance engine thread (clip ends); its lock comes after the input
// controller's and before the playback controllers'.
class DeckController : public AbstractStateMachine {
public:
    enum StateId {
        INACTIVE_STATE = 0,
        ACTIVE_STATE = 1,
        MANUAL_PLAYING_STATE = 2,
        SEQUENTIAL_PLAYING_STATE = 3,
        RANDOM_PLAYING_STATE = 4,
        MAPPING_STATE = 5
    };

    explicit DeckController(DeckID deck);
    ~DeckController() override;

    Signal* getSubscribedSignals() override;

    // Whose cell mappings answer a press: deck A's under shared mapping.
    DeckID getDeckID() const;
    // The deck a press plays on: the active one under shared mapping.
    DeckID getActiveDeckID() const;
    void mapControlToCells();
    void deckActivation(DeckID deck);
    // True when the event is a control signal of this deck (whatever it did).
    bool triggerByControl(const std::shared_ptr<Event>& event);
    void handleKeyPress(const std::shared_ptr<Event>& event);
    void handleKeyRelease(const std::shared_ptr<Event>& event);
    void handleMidiPress(const std::shared_ptr<Event>& event);
    void handleMidiRelease(const std::shared_ptr<Event>& event);
    void handleDmxPress(const std::shared_ptr<Event>& event);
    void handleDmxRelease(const std::shared_ptr<Event>& event);
    // The state of a play mode; sequential and random first start the deck.
    int getPlayModeState(DeckPlayMode mode);
    void clearSelectedMapping();

    class InactiveState : public State<DeckController> {
    public:
        explicit InactiveState(DeckController* owner) : State<DeckController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ActiveState : public State<DeckController> {
    public:
        explicit ActiveState(DeckController* owner) : State<DeckController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ManualPlayingState : public State<DeckController> {
    public:
        explicit ManualPlayingState(DeckController* owner) : State<DeckController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        void findNextSequence() {}
    };

    // Sequential and random play: a clip end moves the deck on by itself.
    class AutoPlayingState : public State<DeckController> {
    public:
        explicit AutoPlayingState(DeckController* owner) : State<DeckController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        // Chooses the next cell and triggers it.
        virtual void findNextSequence() = 0;

    protected:
        // What entering the state plays.
        virtual void enter() = 0;
    };

    class SequentialPlayingState : public AutoPlayingState {
    public:
        explicit SequentialPlayingState(DeckController* owner) : AutoPlayingState(owner) {}
        void findNextSequence() override;

    protected:
        void enter() override;
    };

    class RandomPlayingState : public AutoPlayingState {
    public:
        explicit RandomPlayingState(DeckController* owner) : AutoPlayingState(owner) {}
        void findNextSequence() override;

    protected:
        void enter() override { findNextSequence(); }
    };

    class MappingState : public State<DeckController> {
    public:
        explicit MappingState(DeckController* owner) : State<DeckController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

    private:
        // The last DeselectDeckCell not answered yet.
        std::shared_ptr<DeckCellEvent> pending;
    };

    // For tests and the page: what the deck holds now.
    int getBank();
    int getCurrentCell();

private:
    // Plays the pressed cell, or releases it when it is the current one.
    void toggle(int cell);
    void postCell(Signal signal, DeckID deck, int cell);
    // No cell plays any more; the deck is told which one stopped.
    void releaseCell(DeckID deck, int cell);
    // The deck's stored play mode.
    DeckPlayMode storedPlayMode() const;
    // Follows a bank given by an event; banks outside the grid are ignored.
    void setBank(int value);

    uint16_t bank = 0;
    int16_t currentCell = -1;
    int16_t mappingCell = 0;
    DeckID deckId;
    std::map<int, int> dmxLevels;
};
