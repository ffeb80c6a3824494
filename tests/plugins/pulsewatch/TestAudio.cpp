/*
 * Builds the beat tracker's test audio. synthesise lays the programme's stretches end to end and
 * adds decaying hits at every beat of each stretch's tempo into one mono signal of doubles,
 * recording each beat time as it goes. It then clamps that signal into the first channel of
 * interleaved 16-bit stereo and fills the second channel with independent noise. Both noise
 * generators start from fixed seeds, so the same programme always gives the same frames.
 * beatsBetween and fMeasure then score a tracker's detected beats against the recorded ones.
 */
#include "TestAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 32-bit xorshift generator. The state must never be zero, since zero only maps to itself.
struct Noise {
    uint32_t state = 0x12345678u;
    double next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 and subtracting 1 maps 0 .. 2^32 - 1 onto -1 up to just under 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Adds a decaying hit at a time: a tone, noise, or both.
void addHit(std::vector<double>& signal, int rate, double start, double frequency, double noise, double seconds,
            double level, Noise& random) {
    // The start's sample index is truncated: for example, 0.5 s at 44100 Hz gives 22050.
    const int first = static_cast<int>(start * rate);
    const int length = static_cast<int>(seconds * rate);
    // The loop stops at the signal's end, so a hit near the end is cut short rather than written
    // past it.
    for (int i = 0; i < length && first + i < static_cast<int>(signal.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Whatever the hit's length, the envelope falls to e^-5, under one percent, by the hit's
        // end.
        const double envelope = std::exp(-t * 5.0 / seconds);
        const double tone = frequency > 0.0 ? std::sin(2.0 * kPi * frequency * t) : 0.0;
        // random.next runs once per sample of every hit, so the noise each hit gets depends on
        // every call made before it.
        signal[first + i] += level * envelope * ((1.0 - noise) * tone + noise * random.next());
    }
}

}  // namespace

TestAudio synthesise(int rate, const std::vector<Stretch>& programme) {
    TestAudio audio;
    audio.rate = rate;
    double total = 0.0;
    for (const Stretch& s : programme) total += s.seconds;
    // One sample more than the truncated length, so a time at the very end still has an index.
    std::vector<double> signal(static_cast<size_t>(total * rate) + 1, 0.0);
    Noise random;

    double start = 0.0;
    for (const Stretch& s : programme) {
        // Silent stretches add no beats but still advance start below. Their bpm is never read, so
        // 0 is harmless.
        if (s.sound != Sound::Silence) {
            const double period = 60.0 / s.bpm;
            // beat restarts at 0 in each stretch, so the kick and snare alternation starts afresh
            // after a tempo step.
            int beat = 0;
            // The 1e-9 margin keeps out a beat that rounding would put at the stretch's end. For
            // example, 120 BPM for 20 s gives 40 beats, at 0 to 19.5 s.
            for (double t = start; t < start + s.seconds - 1e-9; t += period, ++beat) {
                audio.beats.push_back(t);
                if (s.sound == Sound::Clicks) {
                    addHit(signal, rate, t, 1000.0, 0.3, 0.02, 0.6, random);
                } else if (s.sound == Sound::Drums) {
                    // Kick on every beat, snare on the off beats, hi-hat on eighths.
                    addHit(signal, rate, t, 60.0, 0.05, 0.15, 0.7, random);
                    if (beat % 2 == 1) addHit(signal, rate, t, 200.0, 0.7, 0.1, 0.4, random);
                    addHit(signal, rate, t, 0.0, 1.0, 0.03, 0.15, random);
                    // This off-beat hi-hat may start in the next stretch or past the signal end,
                    // where addHit cuts it off.
                    addHit(signal, rate, t + period / 2.0, 0.0, 1.0, 0.03, 0.1, random);
                } else {
                    // Kick on beats one and three, a loud snare on two and four,
                    // hi-hat on eighths.
                    if (beat % 2 == 0)
                        addHit(signal, rate, t, 60.0, 0.05, 0.15, 0.7, random);
                    else
                        addHit(signal, rate, t, 200.0, 0.7, 0.1, 0.7, random);
                    addHit(signal, rate, t, 0.0, 1.0, 0.03, 0.15, random);
                    addHit(signal, rate, t + period / 2.0, 0.0, 1.0, 0.03, 0.15, random);
                }
            }
        }
        start += s.seconds;
    }

    audio.frames.resize(signal.size() * 2);
    Noise other{0x9e3779b9u};
    for (size_t i = 0; i < signal.size(); ++i) {
        // Overlapping hits can sum past 1, so clamping first keeps v within the int16 range.
        const double v = std::clamp(signal[i], -1.0, 1.0) * 32767.0;
        audio.frames[2 * i] = static_cast<int16_t>(std::lround(v));
        // The second channel gets noise of up to 3000, about 9% of full scale.
        audio.frames[2 * i + 1] = static_cast<int16_t>(std::lround(other.next() * 3000.0));
    }
    return audio;
}

const char* soundName(Sound sound) {
    switch (sound) {
    case Sound::Clicks: return "clicks";
    case Sound::Drums: return "drums";
    case Sound::Backbeat: return "backbeat";
    case Sound::Silence: break;
    }
    // Silence breaks out of the switch to reach here, as does any value the switch does not name.
    return "silence";
}

std::vector<double> beatsBetween(const std::vector<double>& beats, double from, double to) {
    std::vector<double> out;
    for (double b : beats)
        if (b >= from && b < to) out.push_back(b);
    return out;
}

// Matching is greedy in truth order: each true beat takes the first unused detection within
// tolerance, not the nearest one. For example, 9 hits among 10 detections and 12 true beats give
// precision 0.9 and recall 0.75, so F = 2 x 0.675 / 1.65, about 0.82.
double fMeasure(const std::vector<double>& detected, const std::vector<double>& truth, double tolerance) {
    // An empty list on either side scores 0, before any division by its size.
    if (detected.empty() || truth.empty()) return 0.0;
    std::vector<bool> used(detected.size(), false);
    int hits = 0;
    for (double t : truth) {
        for (size_t i = 0; i < detected.size(); ++i) {
            if (!used[i] && std::fabs(detected[i] - t) <= tolerance) {
                used[i] = true;
                ++hits;
                break;
            }
        }
    }
    const double precision = static_cast<double>(hits) / detected.size();
    const double recall = static_cast<double>(hits) / truth.size();
    return precision + recall > 0.0 ? 2.0 * precision * recall / (precision + recall) : 0.0;
}
