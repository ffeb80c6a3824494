#pragma once

// The live-control controllers wired to the bus as the main window and the
// performance page wire them, over the live output's fakes, with a recorder
// that keeps every event they post in order.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LiveWorld.h"
#include "controllers/ControllerEvents.h"
#include "controllers/DeckController.h"
#include "controllers/InputController.h"
#include "controllers/PerformanceController.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "model/ControlMapping.h"
#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

// Every event of every signal but the engine's ticks and frames, in order.
class SignalLog : public EventListener, public std::enable_shared_from_this<SignalLog> {
public:
    void attach();
    void detach();
    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    std::vector<std::shared_ptr<Event>> all();
    std::vector<std::shared_ptr<Event>> of(Signal signal);
    // The signals received, in order, keeping only those listed.
    std::vector<Signal> sequence(const std::vector<Signal>& only);
    void clear();
    // The int data of the GenericEvent<int> events of a signal.
    std::vector<int> valuesOf(Signal signal);

    template <typename T>
    std::shared_ptr<T> last(Signal signal) {
        auto events = of(signal);
        return events.empty() ? nullptr : std::dynamic_pointer_cast<T>(events.back());
    }

private:
    std::vector<Signal> signals;
    std::mutex mutex;
    std::vector<std::shared_ptr<Event>> received;
};

// A deck cell event's deck, bank and cell.
struct CellOf {
    int deck, bank, cell;
    bool operator==(const CellOf& other) const {
        return deck == other.deck && bank == other.bank && cell == other.cell;
    }
};
std::ostream& operator<<(std::ostream& out, const CellOf& cell);
std::vector<CellOf> cellsOf(const std::vector<std::shared_ptr<Event>>& events);

class LiveControlTest : public LiveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and registers the input, both deck and the performance controller
    // and any extra listeners given, then starts the bus.
    void wireControls(const std::vector<std::shared_ptr<EventListener>>& extra = {});
    void registerListener(const std::shared_ptr<EventListener>& listener);

    // Input as the main window and the hardware-events callbacks post it.
    void pressKey(int key, int modifiers = 0);
    void releaseKey(int key, int modifiers = 0);
    void tapKey(int key, int modifiers = 0);
    void midi(int note, int velocity, int channel = 0, MidiControl control = MIDI_CONTROL_NOTE);
    void dmx(int channel, int value);

    // Model set-up.
    void mapCellKey(DeckID deck, int cell, int key, int modifiers = 0);
    void mapCellMidi(DeckID deck, int cell, int note, MidiChannel channel = MIDI_CHANNEL_OMNI);
    void mapCellDmx(DeckID deck, int cell, int channel);
    void mapBankKey(DeckID deck, int bank, int key, int modifiers = 0);
    void mapComponentKey(ControlMappableComponent component, int key, int modifiers = 0);

    std::shared_ptr<SignalLog> log;
    std::shared_ptr<InputController> input;
    std::shared_ptr<DeckController> deckControlA;
    std::shared_ptr<DeckController> deckControlB;
    std::shared_ptr<PerformanceController> performanceControl;

private:
    std::vector<std::shared_ptr<EventListener>> controls;
};

constexpr int kKeyA = 0x41;
constexpr int kKeyB = 0x42;
constexpr int kKeyK = 0x4B;
constexpr int kKeyBackspace = 0x01000003;
constexpr int kKeyDelete = 0x01000007;
