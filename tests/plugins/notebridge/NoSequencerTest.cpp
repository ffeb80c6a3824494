// The plug-in on a machine without an ALSA sequencer.

#include <filesystem>

#include "NotebridgeTest.h"

// Opening the sequencer reads ALSA's configuration, which the library keeps
// for the life of the process; the test then unloads the plug-in and ALSA with
// it, so the kept tree no longer has a holder. Only this file opens it.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:NoSequencerTest.cpp\n"; }

namespace {

TEST_F(NotebridgeTest, WithoutASequencerThereAreNoDevices) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has an ALSA sequencer";
    loopback->Use(0);
    EXPECT_EQ(midi->GetNumberOfMIDIDevices(), 0);
    EXPECT_EQ(midi->GetMIDIDEviceInputName(0), nullptr);
    EXPECT_EQ(midi->SetMIDIDeviceState("APC MINI", 1), 0);
    midi->UpdateFeedback();
    midi->StopMIDI();
    EXPECT_EQ(midi->GetNumberOfMIDIOutputDevices(), 0) << "opened again, still without devices";
    EXPECT_TRUE(logged("MIDI: no ALSA sequencer")) << logger->all();
}

}  // namespace
