// Mode switches between performance and mapping from another thread than the
// engines', as the GUI makes them, while the engines run on the real clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "LiveWorld.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/VisualEffect.h"
#include "Patience.h"

namespace {

class ModeSwitchStressTest : public LiveTest {};

TEST_F(ModeSwitchStressTest, ThousandSwitchesFinishWithoutDeadlock) {
    application->setOutputFPS(500);  // many ticks in flight between switches
    mapSolid(0, 0, {"FF0000", "00FF00"});
    mapSolid(0, 1, {"0000FF"});
    wire(false);
    Device device;
    device.setCenter(CoordinateF(32, 16));
    device.setSize(SizeF(40, 20));
    device.setMapped(true);
    auto image = solidBitmap(64, 32, 0xFF808080);

    std::promise<int> done;
    std::future<int> finished = done.get_future();
    std::thread gui([&] {
        post(PerformanceModeEntered);
        post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, 0));
        post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_B, 0, 1));
        post(std::make_shared<GenericPEvent<Device>>(SelectedDeviceChanged, &device));
        int switches = 0;
        for (int i = 0; i < 1000; ++i) {
            if (i % 2 == 0) {
                post(PerformanceModeLeft);
                post(MappingModeEntered);
                // Now and then a test pattern, whose engine runs beside the output.
                if (i % 6 == 0) {
                    post(NextPattern);
                    post(std::make_shared<GenericSharedPEvent<CBitMap>>(MappingCanvasImage, image));
                }
                post(std::make_shared<GenericEvent<int>>(CrossfaderChanged, i % 256));
            } else {
                post(MappingModeLeft);
                post(PerformanceModeEntered);
                if (i % 10 == 1) post(std::make_shared<DeckCellEvent>(DeckCellTriggered, DECK_A, 0, i % 2));
                // The GUI edits the performance effects while the engine composes.
                VisualEffect effect(i % 4 == 1 ? "Kaleidoscope" : "Stroboscope", 2);
                effect.setParam(0, i % 256);
                application->setPerformanceSelectedEffect(&effect);
                application->setGlobalEffectEnabled(i % 4 == 1);
                application->setBlackout(i % 8 == 3);
                application->setFreeze(i % 16 == 5);
                post(PerformanceEffectChanged);
            }
            ++switches;
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        post(MappingModeLeft);
        post(ProgrammingModeEntered);
        done.set_value(switches);
    });
    if (finished.wait_for(patience::scaled(std::chrono::seconds(120))) != std::future_status::ready) {
        // A deadlocked thread cannot be joined; end the run with the finding.
        std::fprintf(stderr, "mode switches deadlocked\n");
        std::_Exit(1);
    }
    gui.join();
    EXPECT_EQ(finished.get(), 1000);
    EXPECT_GT(leds->count(), 0u) << "the outputs reached the LEDs in between";
}

}  // namespace
