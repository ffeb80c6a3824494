#pragma once

// The live output's controllers wired to the bus as the performance and
// mapping pages wire them, over the controller tests' fakes.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ControllerWorld.h"
#include "EventsServices.h"
#include "controllers/DeckPlaybackController.h"
#include "controllers/MappingPlaybackController.h"
#include "controllers/MappingSelectedDeviceMappingController.h"
#include "controllers/PerformanceOutputPlaybackController.h"
#include "model/Sequence.h"
#include "services/HardwareEventsServiceWrapper.h"

// Records every cell feedback call.
class RecordingHardwareEvents : public HardwareEventsServiceWrapper {
public:
    struct Call {
        DeckID deck;
        short cell;
        CellState state;
        CellPlayState playState;
        CellContent content;
    };
    void init() override {}
    void stop() override {}
    void processEvents() override {}
    void updateCellState(DeckID deck, short cell, CellState state, CellPlayState playState, CellContent content,
                         CellContentType) override;
    void clearMidiFeedback() override {}
    void initMidiFeedback(int, int) override {}

    std::vector<Call> calls();
    void clear();

private:
    std::mutex mutex;
    std::vector<Call> recorded;
};

class LiveTest : public ControllerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sequence of one solid layer per colour ("RRGGBB"), mapped to (bank, cell).
    Sequence* mapSolid(int bank, int cell, const std::vector<std::string>& colours);
    // Builds the controllers and registers them; the clock drives the engines.
    void wire(bool withClock = true);
    void post(const std::shared_ptr<Event>& event);
    void post(Signal signal);

    std::shared_ptr<ManualEngineClock> clock;
    std::shared_ptr<RecordingHardwareEvents> feedback;
    std::shared_ptr<PerformanceOutputPlaybackController> performance;
    std::shared_ptr<DeckPlaybackController> deckA;
    std::shared_ptr<DeckPlaybackController> deckB;
    std::shared_ptr<MappingPlaybackController> mapping;
    std::shared_ptr<MappingSelectedDeviceMappingController> device;
    std::vector<std::unique_ptr<Sequence>> sequences;

private:
    std::vector<std::shared_ptr<EventListener>> registered;
};

// A host bitmap of width x height filled with one colour.
std::shared_ptr<CBitMap> solidBitmap(int width, int height, uint32_t colour);
uint32_t pixelAt(const CBitMap* bitmap, int x, int y);
