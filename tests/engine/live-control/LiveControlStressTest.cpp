// Keys, MIDI and DMX from three threads while both decks play on the real
// clock, their clips end and the engine thread moves them on, and the GUI
// thread toggles the latch mode and the play modes: every thread finishes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "LiveControlWorld.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "Patience.h"

namespace {

class LiveControlStressTest : public LiveControlTest {
protected:
    // A clip of one cell: under 19 ms at 400 beats per minute, so that clips
    // end between the presses that land on mapped cells.
    void mapShortClip(int bank, int cell, const std::string& colour) {
        Sequence* sequence = mapSolid(bank, cell, {colour});
        sequence->getLayer(0)->getVisualElement(0)->setDurationInCells(1);
    }
};

TEST_F(LiveControlStressTest, InputFromThreeThreadsWhileClipsEndNeverDeadlocks) {
    application->setOutputFPS(100);
    application->setBeatsPerMinute(400);
    const char* colours[] = {"FF0000", "00FF00", "0000FF", "FFFF00"};
    for (int cell = 0; cell < 4; ++cell) {
        mapShortClip(0, cell, colours[cell]);
        mapCellKey(DECK_A, cell, kKeyA + cell);
        mapCellMidi(DECK_B, cell, 36 + cell);
        mapCellDmx(cell % 2 == 0 ? DECK_A : DECK_B, cell + 4, 10 + cell);
    }
    mapShortClip(0, 4, "00FFFF");
    mapShortClip(0, 5, "FF00FF");
    mapBankKey(DECK_B, 0, kKeyK);
    mapComponentKey(CMC_BLACKOUT, kKeyB + 10);
    wire(false);
    wireControls();
    post(PerformanceModeEntered);
    post(std::make_shared<GenericEvent<int>>(BeatsPerMinuteChanged, 400));
    post(ControllerEvents::forComponent(std::make_shared<GenericEvent<DeckPlayMode>>(SetDeckPlayMode, DECK_PLAY_MODE_SEQUENTIAL), DECK_A));
    post(ControllerEvents::forComponent(std::make_shared<GenericEvent<DeckPlayMode>>(SetDeckPlayMode, DECK_PLAY_MODE_RANDOM), DECK_B));

    // Every thread presses a mapped control one round in every 40, and
    // controls mapped to nothing, a bank or a component in between.
    const int rounds = 600;
    auto mappedRound = [](int i) { return i % 40 == 0; };
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    size_t finishedDuringInput = 0;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread runner([&] {
        std::thread keys([&] {
            int extra[] = {kKeyK, kKeyB + 10, 0x5A};
            for (int i = 0; i < rounds; ++i) {
                int key = mappedRound(i) ? kKeyA + (i / 40) % 4 : extra[i % 3];
                pressKey(key);
                releaseKey(key);
                pause();
            }
        });
        std::thread notes([&] {
            for (int i = 0; i < rounds; ++i) {
                int note = mappedRound(i) ? 36 + (i / 40) % 4 : 60 + i % 5;
                midi(note, 100, i % 16);
                midi(note, 0, i % 16);
                pause();
            }
        });
        std::thread levels([&] {
            for (int i = 0; i < rounds; ++i) {
                dmx(mappedRound(i) ? 10 + (i / 40) % 4 : 100 + i % 7, (i / 4) % 2 == 0 ? 255 : 0);
                pause();
            }
        });
        // The GUI thread changes modes meanwhile.
        for (int i = 0; i < rounds / 20; ++i) {
            post(ToggleLatchMode);
            auto mode = i % 3 == 0 ? DECK_PLAY_MODE_RANDOM : DECK_PLAY_MODE_SEQUENTIAL;
            post(ControllerEvents::forComponent(std::make_shared<GenericEvent<DeckPlayMode>>(SetDeckPlayMode, mode),
                                                i % 2 == 0 ? DECK_A : DECK_B));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        keys.join();
        notes.join();
        levels.join();
        finishedDuringInput = log->of(DeckClipFinished).size();
        // Let clips end on the engine thread with nobody pressing.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        post(ProgrammingModeEntered);
        done.set_value();
    });
    if (finished.wait_for(patience::scaled(std::chrono::seconds(180))) != std::future_status::ready) {
        std::fprintf(stderr, "live control deadlocked\n");
        std::_Exit(1);
    }
    runner.join();
    EXPECT_GT(finishedDuringInput, 0u) << "clips ended while input came in";
    EXPECT_GT(log->of(DeckCellTriggered).size(), 3u * rounds / 40) << "cells were triggered";
    EXPECT_GT(leds->count(), 0u) << "the output reached the LEDs";
}

}  // namespace
