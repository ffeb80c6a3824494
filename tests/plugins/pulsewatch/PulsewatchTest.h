#pragma once

// The beat service loaded from a private copy of the plug-in the way the
// program loads it, and a feeder that plays synthesised audio into its table.

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "BeatServices.h"
#include "PluginSandbox.h"
#include "TestAudio.h"

class PulsewatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugins.ok()) << "not loaded: " << plugins.missing;
        beat = static_cast<BeatService*>(plugins.service(kServiceBeat));
        ASSERT_NE(beat, nullptr) << "'BTRK' not bound";
    }
    // Sends one command straight to the copy's plugin_main.
    int64_t send(ComCommand command, int32_t hostVersion = kHostVersion) {
        auto entry = reinterpret_cast<PluginMainFunc>(plugins.symbol("pulsewatch.so", "plugin_main"));
        EXPECT_NE(entry, nullptr);
        if (!entry) return -1;
        host.version = hostVersion;
        com = EffectCommunicator{};
        com.instance = &com;
        com.command = command;
        com.hostData = &host;
        com.result = -7;
        entry(&com);
        return com.result;
    }

    PluginSandbox plugins{{"pulsewatch.so"}};
    BeatService* beat = nullptr;
    ZandrelData host{};
    EffectCommunicator com{};
};

// What the table said while audio was fed to it.
struct FeedRun {
    std::vector<double> beats;                  // end time of every block that had a beat
    std::vector<std::pair<double, int>> tempo;  // (time, tenths of BPM) after every block
    bool finite = true;                         // every energy a number after every block

    // The largest relative distance of the tempo from bpm between two times.
    double worstTempoError(double bpm, double from, double to = std::numeric_limits<double>::max()) const;
    std::vector<double> beatsBetween(double from, double to) const;
};

// Plays the audio into the table in blocks of the given size (the last one
// shorter); the audio's time starts at startTime in the run's times.
FeedRun feed(BeatService& service, const TestAudio& audio, int block, double startTime = 0.0);
