// Starting and stopping MIDI while input keeps arriving on the reader thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "NotebridgeTest.h"

namespace {

TEST_F(NotebridgeTest, AThousandStartsAndStopsWhileInputFlows) {
    listen();
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        // The control change begun at the end of on (0xB0 0x07) is completed by the 0x7F in rest,
        // so the reader has to carry a partial message from one injection to the next. The
        // one-byte real-time message 0xF8 follows, then 0x3D 0x41 under running status.
        const uint8_t on[] = {0x90, 0x3C, 0x40, 0xB0, 0x07};
        const uint8_t rest[] = {0x7F, 0xF8, 0x3D, 0x41};
        for (int n = 0; n < 5000000 && !done.load(); ++n) {
            loopback->Inject(0, on, sizeof on);
            loopback->Inject(0, rest, sizeof rest);
            // Pausing 50 µs every 32 rounds leaves gaps in the input, so stops fall both inside
            // bursts and between them.
            if (n % 32 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    std::thread poller([&] {
        while (!done.load()) {
            events->ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Each cycle tears MIDI down while the feeder and poller keep running. The pause on every
    // fourth cycle lets input reach the started state before the stop.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        midi->StartMIDI();
        midi->SetEventManager(events);
        midi->SetMIDIDeviceState("APC MINI", 1);
        if (cycle % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        midi->StopMIDI();
    }
    done.store(true);
    feeder.join();
    poller.join();

    // Input arrived between the stops, and everything still works afterwards.
    midi->SetEventManager(events);
    midi->SetMIDIDeviceState("APC MINI", 1);
    EXPECT_FALSE(play(0, {}).empty());
    // 0x90 0x3C 0x40 is a note-on on channel 0 for key 60 at velocity 64.
    EXPECT_EQ(play(0, {"90 3C 40"}), std::vector<Received>{note(60, 64)});
}

}  // namespace
