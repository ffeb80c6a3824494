/*
 * Supports the live tests. A hardware-events fake records each cell feedback call under a lock,
 * and LiveTest installs it along with a manual clock before any controller exists. wire then
 * builds the performance, deck, mapping and device controllers and registers them on the bus in a
 * fixed order, while mapSolid builds sequences the fixture owns and maps them into the deck grid.
 * TearDown posts ApplicationClosing, unregisters and drops the controllers, and unmaps every grid
 * cell before freeing the sequences; solidBitmap and pixelAt work on 32-bit pixels row by row
 * through rowBytes.
 */
#include "LiveWorld.h"

#include "core/EventBus.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"

void RecordingHardwareEvents::updateCellState(DeckID deck, short cell, CellState state, CellPlayState playState,
                                              CellContent content, CellContentType) {
    std::lock_guard<std::mutex> guard(mutex);
    // The CellContentType argument is not recorded.
    recorded.push_back(Call{deck, cell, state, playState, content});
}

std::vector<RecordingHardwareEvents::Call> RecordingHardwareEvents::calls() {
    std::lock_guard<std::mutex> guard(mutex);
    // Hands back a copy, so a test can read it while further calls are recorded.
    return recorded;
}

void RecordingHardwareEvents::clear() {
    std::lock_guard<std::mutex> guard(mutex);
    recorded.clear();
}

void LiveTest::SetUp() {
    ControllerTest::SetUp();
    clock = std::make_shared<ManualEngineClock>();
    feedback = std::make_shared<RecordingHardwareEvents>();
    T_StaticSingleton<ServiceManager>::Instance().setHardwareEventsService(feedback);
}

void LiveTest::TearDown() {
    // Posted while the controllers are still registered, so each of them hears the close.
    post(ApplicationClosing);
    for (auto& listener : registered) EventBus::Instance().removeListener(listener);
    registered.clear();
    device.reset();
    mapping.reset();
    deckA.reset();
    deckB.reset();
    performance.reset();
    // All 16 x 36 cells are unmapped before the sequences are freed, so the grid keeps no pointer
    // to a destroyed sequence.
    for (int bank = 0; bank < 16; ++bank)
        for (int cell = 0; cell < 36; ++cell)
            application->getDeckCellSequenceMappings().mapSequence(static_cast<unsigned short>(bank),
                                                                   static_cast<unsigned short>(cell), nullptr);
    sequences.clear();
    ControllerTest::TearDown();
}

Sequence* LiveTest::mapSolid(int bank, int cell, const std::vector<std::string>& colours) {
    auto sequence = std::make_unique<Sequence>();
    for (const std::string& colour : colours) {
        // Layer indices follow the current count, 0, 1 and 2 for three colours; each layer holds
        // one solid pattern that starts at cell 0 and runs 64 cells.
        auto* layer = new Layer(sequence->getLayerCount());
        auto* element = new PatternFile("solid-" + colour);
        element->setStartCell(0);
        element->setDurationInCells(64);
        element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
        layer->addElement(element);
        sequence->addLayer(layer);
    }
    // The raw pointer stays valid after the move below, until TearDown clears sequences.
    Sequence* raw = sequence.get();
    application->getDeckCellSequenceMappings().mapSequence(static_cast<unsigned short>(bank),
                                                           static_cast<unsigned short>(cell), raw);
    sequences.push_back(std::move(sequence));
    return raw;
}

void LiveTest::wire(bool withClock) {
    performance = std::make_shared<PerformanceOutputPlaybackController>(400, 200);
    deckA = std::make_shared<DeckPlaybackController>(DECK_A, 300, 200);
    deckB = std::make_shared<DeckPlaybackController>(DECK_B, 300, 200);
    mapping = std::make_shared<MappingPlaybackController>(64, 32);
    device = std::make_shared<MappingSelectedDeviceMappingController>(200, 100);
    if (withClock) {
        performance->setEngineClock(clock);
        mapping->setEngineClock(clock);
    }
    // In the program's order: the decks hear a mode entry before the output
    // whose engine starts on it and ticks them at once.
    registered = {deckA, deckB, performance, mapping, device};
    for (auto& listener : registered) EventBus::Instance().addListener(listener);
}

void LiveTest::post(const std::shared_ptr<Event>& event) { EventBus::Instance().postEvent(event); }

void LiveTest::post(Signal signal) { EventBus::Instance().postSignal(signal); }

std::shared_ptr<CBitMap> solidBitmap(int width, int height, uint32_t colour) {
    CBitMap* bitmap = AllocBitmap(width, height, 32, 0);
    // An allocation failure gives null rather than a bitmap.
    if (!bitmap) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bitmap->data) + y * bitmap->rowBytes);
        for (int x = 0; x < width; ++x) row[x] = colour;
    }
    // The deleter pairs ReleaseBitmap with AllocBitmap.
    return std::shared_ptr<CBitMap>(bitmap, [](CBitMap* b) { ReleaseBitmap(b); });
}

uint32_t pixelAt(const CBitMap* bitmap, int x, int y) {
    // Rows are rowBytes apart, which may be more than the width times four; x and y must lie
    // inside the bitmap.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bitmap->data) + y * bitmap->rowBytes);
    return row[x];
}
