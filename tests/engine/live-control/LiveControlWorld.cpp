/*
 * Records what the controllers put on the event bus and sets up the live-control tests around it.
 * SignalLog subscribes to every signal except the engines' frame, tick and state traffic, stores
 * each event under a mutex, and answers filtered views of copies of that record. LiveControlTest
 * resets the bus before attaching the log and, on teardown, removes every registered controller,
 * detaches the log and resets the bus last. Its input helpers turn keys, MIDI notes and DMX levels
 * into posted events, while its mapping helpers write assignments straight into the model without
 * any event.
 */
#include "LiveControlWorld.h"

#include <ostream>

#include "core/EventBus.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"

void SignalLog::attach() {
    signals.clear();
    // Every signal from 1 up to kSignalListCount is considered; signal 0 is never subscribed.
    for (int s = 1; s < kSignalListCount; ++s) {
        auto signal = static_cast<Signal>(s);
        // The engines' own traffic would drown what the controllers say.
        if (signal == EnterState || signal == ExitState || signal == EngineTick || signal == EngineLate || signal == DeckOutputFrame ||
            signal == PerformanceOutputFrame || signal == DeckPreviewFrame || signal == FramesPerSecond ||
            signal == PlaybackFinished || signal == MappingOutputFrame)
            continue;
        signals.push_back(signal);
    }
    // The same stored list is passed to detach, so it must stay unchanged between the two calls.
    EventBus::Instance().addListener(weak_from_this(), static_cast<int>(signals.size()), signals.data());
}

void SignalLog::detach() {
    EventBus::Instance().removeListener(weak_from_this(), static_cast<int>(signals.size()), signals.data());
}

// Reports no signals; the log reaches the bus only through the explicit list in attach.
Signal* SignalLog::getSubscribedSignals() {
    subscribedSignalsCount = 0;
    return nullptr;
}

// Events can arrive from several threads at once, so appending shares the mutex with all and
// clear.
void SignalLog::receiveEvent(std::shared_ptr<Event> event) {
    std::lock_guard<std::mutex> guard(mutex);
    received.push_back(event);
}

// Returns a copy, so callers filter it without holding the lock while new events keep arriving.
std::vector<std::shared_ptr<Event>> SignalLog::all() {
    std::lock_guard<std::mutex> guard(mutex);
    return received;
}

std::vector<std::shared_ptr<Event>> SignalLog::of(Signal signal) {
    std::vector<std::shared_ptr<Event>> out;
    for (auto& event : all())
        if (event->getSignal() == signal) out.push_back(event);
    return out;
}

// Keeps arrival order and drops unlisted signals: a cell, a frame and a bank notice with only
// cells and banks asked for yield cell, bank.
std::vector<Signal> SignalLog::sequence(const std::vector<Signal>& only) {
    std::vector<Signal> out;
    for (auto& event : all())
        for (Signal s : only)
            if (event->getSignal() == s) out.push_back(s);
    return out;
}

// Events of the signal that are not int-carrying events are skipped.
std::vector<int> SignalLog::valuesOf(Signal signal) {
    std::vector<int> out;
    for (auto& event : of(signal))
        if (auto e = std::dynamic_pointer_cast<GenericEvent<int>>(event)) out.push_back(e->getData());
    return out;
}

void SignalLog::clear() {
    std::lock_guard<std::mutex> guard(mutex);
    received.clear();
}

std::ostream& operator<<(std::ostream& out, const CellOf& cell) {
    return out << "{deck " << cell.deck << ", bank " << cell.bank << ", cell " << cell.cell << "}";
}

// Events that are not deck-cell events are skipped; the deck comes from the event's component id.
std::vector<CellOf> cellsOf(const std::vector<std::shared_ptr<Event>>& events) {
    std::vector<CellOf> out;
    for (auto& event : events)
        if (auto cell = std::dynamic_pointer_cast<DeckCellEvent>(event))
            out.push_back(CellOf{cell->getComponentId(), cell->getBankNumber(), cell->getCellNumber()});
    return out;
}

void LiveControlTest::SetUp() {
    LiveTest::SetUp();
    // Resetting after the base setup keeps listeners left by an earlier test off the bus.
    EventBus::Instance().reset();
    log = std::make_shared<SignalLog>();
    log->attach();
}

void LiveControlTest::TearDown() {
    // Controllers are removed first so no further events reach them while the rest is torn down.
    for (auto& listener : controls) EventBus::Instance().removeListener(listener);
    controls.clear();
    input.reset();
    deckControlA.reset();
    deckControlB.reset();
    performanceControl.reset();
    log->detach();
    LiveTest::TearDown();
    EventBus::Instance().reset();
}

// Kept in controls so that TearDown can remove it from the bus again.
void LiveControlTest::registerListener(const std::shared_ptr<EventListener>& listener) {
    controls.push_back(listener);
    EventBus::Instance().addListener(listener);
}

void LiveControlTest::wireControls(const std::vector<std::shared_ptr<EventListener>>& extra) {
    input = std::make_shared<InputController>();
    deckControlA = std::make_shared<DeckController>(DECK_A);
    deckControlB = std::make_shared<DeckController>(DECK_B);
    performanceControl = std::make_shared<PerformanceController>();
    registerListener(input);
    registerListener(deckControlA);
    registerListener(deckControlB);
    registerListener(performanceControl);
    for (auto& listener : extra) registerListener(listener);
    // The bus starts only once every controller, including the extra ones, is registered.
    EventBus::Instance().start();
}

void LiveControlTest::pressKey(int key, int modifiers) {
    post(std::make_shared<GenericPairEvent<int, int>>(KeyPressed, key, modifiers));
}

void LiveControlTest::releaseKey(int key, int modifiers) {
    post(std::make_shared<GenericPairEvent<int, int>>(KeyReleased, key, modifiers));
}

void LiveControlTest::tapKey(int key, int modifiers) {
    pressKey(key, modifiers);
    releaseKey(key, modifiers);
}

// A velocity of 0 posts a release, any other a press: midi(60, 0) releases note 60.
void LiveControlTest::midi(int note, int velocity, int channel, MidiControl control) {
    MappingMidi message(control, static_cast<MidiChannel>(channel), note, velocity);
    post(std::make_shared<GenericEvent<MappingMidi>>(velocity != 0 ? MidiPressed : MidiReleased, message));
}

// Every level, 0 included, is posted as a press; the mapping keeps the level as its value.
void LiveControlTest::dmx(int channel, int value) {
    post(std::make_shared<GenericEvent<MappingDmx>>(DmxPressed, MappingDmx(channel, value, 0)));
}

void LiveControlTest::mapCellKey(DeckID deck, int cell, int key, int modifiers) {
    application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(cell))
        .setMappingKey(MappingKey(key, modifiers));
}

void LiveControlTest::mapCellMidi(DeckID deck, int cell, int note, MidiChannel channel) {
    application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(cell))
        .setMappingMidi(MappingMidi(MIDI_CONTROL_NOTE, channel, note, 0));
}

void LiveControlTest::mapCellDmx(DeckID deck, int cell, int channel) {
    application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(cell))
        .setMappingDmx(MappingDmx(channel, 0, 0));
}

void LiveControlTest::mapBankKey(DeckID deck, int bank, int key, int modifiers) {
    application->getDeck(deck).getDeckBankControlMappings()->getControlMapping(static_cast<unsigned short>(bank))
        .setMappingKey(MappingKey(key, modifiers));
}

void LiveControlTest::mapComponentKey(ControlMappableComponent component, int key, int modifiers) {
    application->getControlMappableComponentMappings().getControlMapping(component).setMappingKey(
        MappingKey(key, modifiers));
}
