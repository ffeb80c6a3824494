/*
 * Keeps a beat count and a beat period in milliseconds, taken from the input frames between beats.
 * It answers positions as beats times 1000 plus the thousandths of the current beat elapsed on the
 * caller's millisecond clock. Each beat is anchored at the last time getBeatTime was given,
 * because frames are not on that clock.
 */
#include "BeatTimeInterpolator.h"

#include <algorithm>
#include <climits>

namespace {
// A multiple of a whole beat, so a wrapped answer keeps its part of a beat.
constexpr int64_t kBeatTimeWrap = static_cast<int64_t>(BeatTimeInterpolator::kBeatCountWrap) * 1000;

int toAnswer(int64_t value) {
    if (value > INT_MAX || value < INT_MIN) value %= kBeatTimeWrap;
    return static_cast<int>(value);
}
}  // namespace

void BeatTimeInterpolator::beatAt(int64_t frame) {
    // Example: a count of 1999999 becomes 2000000, which wraps to 0.
    int64_t next = static_cast<int64_t>(beatCount.load(std::memory_order_relaxed)) + 1;
    if (next >= kBeatCountWrap) next %= kBeatCountWrap;
    beatCount.store(static_cast<int32_t>(next), std::memory_order_relaxed);
    if (frame != clockAtBeat) beatInterval = frame - clockAtBeat;
    clockAtBeat = frame;
    // Two beats less than a millisecond apart keep the last period rather than
    // a period of 0.
    const int64_t period = beatInterval * 1000 / sampleRate;
    // Example: 22050 frames between beats at 44100 gives 22050 × 1000 / 44100 = 500 ms.
    if (period > 0 && period <= INT_MAX) beatPeriod.store(static_cast<int32_t>(period), std::memory_order_relaxed);
    beatClock.store(lastQuery.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

int BeatTimeInterpolator::getBeatTime(int now) {
    lastQuery.store(now, std::memory_order_relaxed);
    const int64_t period = std::max<int32_t>(beatPeriod.load(std::memory_order_relaxed), 1);
    const int64_t since = static_cast<int64_t>(now) - beatClock.load(std::memory_order_relaxed);
    // Example: 250 ms since the beat with a 500 ms period gives 500. A late beat is held at 1000
    // instead of running past the next count.
    const int64_t phase = std::min<int64_t>(since * 1000 / period, 1000);
    return toAnswer(static_cast<int64_t>(beatCount.load(std::memory_order_relaxed)) * 1000 + phase);
}

void BeatTimeInterpolator::setBeatTime(int beats, int time) {
    beatCount.store(beats, std::memory_order_relaxed);
    beatClock.store(time, std::memory_order_relaxed);
}

int BeatTimeInterpolator::getBeatsPerMinute() const {
    const int32_t period = beatPeriod.load(std::memory_order_relaxed);
    // Example: a period of 500 ms gives 600000 / 500 = 1200, that is 120.0 beats per minute.
    return period > 0 ? 600000 / period : 1210;
}
