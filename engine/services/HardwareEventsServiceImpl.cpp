/*
 * Connects the events plug-in to the engine in both directions. init records this wrapper and its
 * application in globals and registers plain-function callbacks for MIDI notes, MIDI controls and
 * DMX. The callbacks range-check each event, apply the MIDI channel filter and post the event on
 * the bus. The feedback methods look up each deck cell's MIDI mapping and send that cell's state
 * to the controller, and the public entry points check available() before touching the table.
 */
#include "services/HardwareEventsServiceImpl.h"

#include <mutex>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingsGroup.h"
#include "model/Deck.h"
#include "model/DeckCellControlMappings.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"

namespace {

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// The callbacks are plain functions without user data; they find the application
// whose channel filter applies through the wrapper that registered them.
std::mutex gCallbackMutex;
// Both globals are guarded by gCallbackMutex. The weak pointer does not keep the application
// alive, and gCallbackOwner lets only the registering wrapper clear them.
std::weak_ptr<Application> gCallbackApplication;
const HardwareEventsServiceImpl* gCallbackOwner = nullptr;

// The mutex is released before the service manager is asked, which serves as the fallback when no
// live application was registered.
std::shared_ptr<Application> callbackApplication() {
    {
        std::lock_guard<std::mutex> guard(gCallbackMutex);
        if (auto application = gCallbackApplication.lock()) return application;
    }
    return T_StaticSingleton<ServiceManager>::Instance().getApplication();
}

// Addresses the controller key of a note mapping by its index and channel, with value 0.
controller_event feedbackEvent(const MappingMidi& mapping) {
    controller_event event{};
    event.value = 0;
    event.index = mapping.getControlIndex();
    event.type = kControllerEventNote;
    event.channel = mapping.getChannel();
    event.reserved = 0;
    return event;
}

bool validBank(int bank) { return bank >= 0 && bank < DeckCellSequenceMappings::Banks; }

}  // namespace

void MIDINoteCallback(const controller_event& event, void*) {
    MidiControl control;
    if (event.type == kControllerEventNote) {
        control = MIDI_CONTROL_NOTE;
    } else if (event.type == kControllerEventControl) {
        control = MIDI_CONTROL_CONTROLLER;
    } else {
        trace().UserLog("event type not handled");
        return;
    }
    // The event comes from a plug-in: only what a MIDI message can carry gets through.
    if (event.index < 0 || event.index > kMidiDataMax || event.channel < 0 || event.channel > kMidiChannelMax ||
        event.value > kMidiDataMax) {
        trace().UserLog("MIDI event out of range dropped (type %d, channel %lld, index %lld, value %d)",
                        static_cast<int>(event.type), static_cast<long long>(event.channel),
                        static_cast<long long>(event.index), static_cast<int>(event.value));
        return;
    }
    std::shared_ptr<Application> application = callbackApplication();
    // The setting is 1-based and event channels are 0-based, so with filtering on and a setting of
    // 1 only channel 0 passes.
    if (application && application->isMidiChannel() && event.channel != application->getMidiChannelValue() - 1)
        return;
    // A non-zero value posts MidiPressed and zero posts MidiReleased, so a note with value 0
    // counts as a release.
    MappingMidi midi(control, static_cast<MidiChannel>(event.channel), static_cast<int>(event.index), event.value);
    T_StaticSingleton<EventBus>::Instance().postEvent(
        new GenericEvent<MappingMidi>(event.value != 0 ? MidiPressed : MidiReleased, midi));
}

void DMXCallback(const controller_event& event, void*) {
    if (event.index < 0 || event.index >= kDmxChannelCount) {
        trace().UserLog("DMX event out of range dropped (channel index %lld, value %d)",
                        static_cast<long long>(event.index), static_cast<int>(event.value));
        return;
    }
    // Plug-in indices are 0-based and DMX channels 1-based, so index 0 becomes channel 1.
    MappingDmx dmx(static_cast<int>(event.index) + 1, event.value, 0);
    T_StaticSingleton<EventBus>::Instance().postEvent(new GenericEvent<MappingDmx>(DmxPressed, dmx));
}

HardwareEventsServiceImpl::HardwareEventsServiceImpl(EventsService* table, std::shared_ptr<Application> application)
    : table(table), application(std::move(application)) {}

HardwareEventsServiceImpl::~HardwareEventsServiceImpl() {
    std::lock_guard<std::mutex> guard(gCallbackMutex);
    // Only the registering instance clears the globals, so destroying an older wrapper leaves a
    // newer one's registration in place.
    if (gCallbackOwner == this) {
        gCallbackOwner = nullptr;
        gCallbackApplication.reset();
    }
}

bool HardwareEventsServiceImpl::available() {
    if (table) return true;
    // exchange answers the old flag, so only the first failing call logs the message.
    if (!reportedMissing.exchange(true))
        trace().UserError("Events service unavailable: no MIDI or DMX input and no controller feedback.");
    return false;
}

void HardwareEventsServiceImpl::init() {
    {
        // The globals are set before the availability check, so the channel filter uses this
        // application even when there is no table.
        std::lock_guard<std::mutex> guard(gCallbackMutex);
        gCallbackOwner = this;
        gCallbackApplication = application;
    }
    if (!available()) return;
    // Each registration is made only when the table offers it. Notes and controls share one
    // callback.
    if (table->SetMIDICallback) {
        table->SetMIDICallback(&MIDINoteCallback, kControllerEventNote, 0, 0, 255, 255);
        table->SetMIDICallback(&MIDINoteCallback, kControllerEventControl, 1, 0, 255, 255);
    }
    if (table->SetDMXCallback) table->SetDMXCallback(&DMXCallback, kControllerEventDmx, 2, 0, 512, 0);
}

void HardwareEventsServiceImpl::stop() {
    if (available() && table->Stop) table->Stop();
}

void HardwareEventsServiceImpl::processEvents() {
    if (available() && table->ProcessEvents) table->ProcessEvents();
}

bool HardwareEventsServiceImpl::isMappingFeedbackSuitable(const MappingMidi& mapping) {
    return mapping.mapped() && mapping.getControl() == MIDI_CONTROL_NOTE;
}

void HardwareEventsServiceImpl::sendCellFeedback(const MappingMidi& mapping, CellState state,
                                                 CellPlayState playState, CellContent content,
                                                 CellContentType contentType) {
    // table is dereferenced unchecked, so callers must pass available() first. Only mapped note
    // mappings are sent.
    if (!isMappingFeedbackSuitable(mapping) || !table->UpdateCellState) return;
    // Mappings come from project and template files: a note no controller has
    // is not passed on.
    if (mapping.getControlIndex() < 0 || mapping.getControlIndex() > kMidiDataMax) return;
    table->UpdateCellState(state, playState, content, contentType, feedbackEvent(mapping));
}

void HardwareEventsServiceImpl::updateCellState(DeckID deck, short cell, CellState state, CellPlayState playState,
                                                CellContent content, CellContentType contentType) {
    // Negative cells and cells beyond the deck's mapping group are ignored.
    if (cell < 0 || cell >= DeckCellControlMappings::Size || !application || !available()) return;
    const ControlMapping& mapping =
        application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(cell));
    sendCellFeedback(mapping.getMappingMidi(), state, playState, content, contentType);
}

void HardwareEventsServiceImpl::clearMidiFeedback() {
    if (!application || !available()) return;
    // Every cell key of both decks is turned off and shown empty.
    for (DeckID deck : {DECK_A, DECK_B}) {
        const ControlMappingsGroup* cells = application->getDeck(deck).getDeckCellControlMappings();
        for (unsigned short cell = 0; cell < DeckCellControlMappings::Size; ++cell)
            sendCellFeedback(cells->getControlMapping(cell).getMappingMidi(), StateOff, PlayStateUndefined,
                             ContentEmpty, ContentTypeUndefined);
    }
}

void HardwareEventsServiceImpl::initMidiFeedback(int bankA, int bankB) {
    if (!application || !available()) return;
    // Each deck shows the cells of its own bank; the caller knows which one.
    const int banks[2] = {bankA, bankB};
    for (int i = 0; i < 2; ++i) {
        if (!validBank(banks[i]))
            trace().UserError("Controller feedback: bank %d of deck %c is out of range; its cells show empty.",
                              banks[i], i == 0 ? 'A' : 'B');
    }
    const DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    for (unsigned short cell = 0; cell < DeckCellControlMappings::Size; ++cell) {
        for (DeckID deck : {DECK_A, DECK_B}) {
            // banks is indexed by the DeckID value, which relies on DECK_A and DECK_B being 0 and
            // 1.
            const int bank = banks[deck];
            // Only the content is reported: a cell is occupied when its bank is valid and holds a
            // sequence there. For example, bank 3 with a sequence in cell 5 shows deck A's cell 5
            // key as occupied.
            bool occupied = validBank(bank) && grid.getMappedSequence(static_cast<unsigned short>(bank), cell);
            const ControlMapping& mapping =
                application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(cell);
            sendCellFeedback(mapping.getMappingMidi(), StateUndefined, PlayStateUndefined,
                             occupied ? ContentOccupied : ContentEmpty, ContentTypeUndefined);
        }
    }
}
