#pragma once

#include <atomic>
#include <memory>

#include "EventsServices.h"
#include "services/HardwareEventsServiceWrapper.h"

class Application;
class MappingMidi;

// Turns one MIDI note or control change from the events service into MidiPressed
// (value not 0) or MidiReleased, after the application's channel filter.
void MIDINoteCallback(const controller_event& event, void* userData);
// Turns one DMX level into DmxPressed (channel counted from 1, universe 0).
void DMXCallback(const controller_event& event, void* userData);

// HardwareEventsServiceWrapper over the 'EVNT' table (not owned). Takes no lock:
// the service accepts feedback calls from any thread alongside ProcessEvents.
// A null table makes a wrapper that does nothing and says so once in the log.
class HardwareEventsServiceImpl : public HardwareEventsServiceWrapper {
public:
    HardwareEventsServiceImpl(EventsService* table, std::shared_ptr<Application> application);
    ~HardwareEventsServiceImpl() override;

    void init() override;
    void stop() override;
    void processEvents() override;
    void updateCellState(DeckID deck, short cell, CellState state, CellPlayState playState, CellContent content,
                         CellContentType contentType) override;
    void clearMidiFeedback() override;
    void initMidiFeedback(int bankA, int bankB) override;

    // Only mapped notes get feedback: the controllers light pads, not knobs.
    bool isMappingFeedbackSuitable(const MappingMidi& mapping);

private:
    bool available();
    // Sends the feedback of one cell's MIDI part when it is a suitable note.
    void sendCellFeedback(const MappingMidi& mapping, CellState state, CellPlayState playState, CellContent content,
                          CellContentType contentType);

    EventsService* table;
    std::shared_ptr<Application> application;
    std::atomic<bool> reportedMissing{false};
};
