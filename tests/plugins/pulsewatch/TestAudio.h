#pragma once

// Audio the beat-tracker tests synthesise: click tracks and simple drum
// patterns at known tempos, with tempo steps and silent stretches, as
// interleaved stereo 16-bit frames (the beat is in the first channel, the
// second holds other noise so that a tracker reading the wrong channel fails).

#include <cstddef>
#include <cstdint>
#include <vector>

// Drums: kick on every beat; Backbeat: kick and snare take turns on the beats.
enum class Sound { Clicks, Drums, Backbeat, Silence };

// One stretch of the programme: a sound at a tempo for some seconds.
struct Stretch {
    Sound sound;
    double bpm;
    double seconds;
};

struct TestAudio {
    int rate = 44100;
    std::vector<int16_t> frames;  // interleaved stereo
    std::vector<double> beats;    // the true beat times in seconds

    int frameCount() const { return static_cast<int>(frames.size() / 2); }
    double seconds() const { return static_cast<double>(frameCount()) / rate; }
    const int16_t* at(int frame) const { return frames.data() + static_cast<size_t>(frame) * 2; }
};

TestAudio synthesise(int rate, const std::vector<Stretch>& programme);

const char* soundName(Sound sound);

// The tempos the tracker is held to, in beats per minute: the usual range in
// steps of ten and 128; 76, 118 and 147 lie midway between two resonator
// periods.
inline constexpr double kTrackedTempos[] = {70, 76, 80, 90, 100, 110, 118, 120, 128, 130, 140, 147, 150, 160, 170, 180};

// The true beats between two times (seconds).
std::vector<double> beatsBetween(const std::vector<double>& beats, double from, double to);

// F-measure of detected against true beats, each true beat matching at most
// one detection within the tolerance (seconds).
double fMeasure(const std::vector<double>& detected, const std::vector<double>& truth, double tolerance);
