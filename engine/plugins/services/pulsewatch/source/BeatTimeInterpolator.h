#pragma once

#include <atomic>
#include <cstdint>

// The beat clock: counts the input frames, measures the beat period from the
// frames between the last two beats and answers the tempo and interpolated beat
// positions. The feeder's thread advances it; any thread may read the tempo.
class BeatTimeInterpolator {
public:
    // The beat count wraps here, so that beats x 1000 plus a beat never leaves
    // a 32-bit answer however long the program runs.
    static constexpr int32_t kBeatCountWrap = 2000000;

    // A beat at the current clock.
    void beat() { beatAt(clock); }
    // A beat at the given input frame (at most the current clock).
    void beatAt(int64_t frame);
    // Beats so far in thousandths plus the part of the current beat, the part
    // limited to 1000; now is the caller's millisecond time.
    int getBeatTime(int now);
    void setBeatTime(int beats, int time);
    // Tempo in tenths of beats per minute.
    int getBeatsPerMinute() const;

    void advance(int64_t frames) { clock += frames; }
    int64_t getClock() const { return clock; }
    // Rates of 0 or below are ignored.
    void setSampleRate(int64_t rate) {
        if (rate > 0) sampleRate = rate;
    }
    int64_t getSampleRate() const { return sampleRate; }
    int getBeatPeriod() const { return beatPeriod.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> beatCount{0};
    std::atomic<int32_t> beatClock{0};
    std::atomic<int32_t> beatPeriod{500};
    std::atomic<int32_t> lastQuery{0};
    int64_t clockAtBeat = 0;
    int64_t beatInterval = 0;
    int64_t clock = 0;
    int64_t sampleRate = 44100;
};
