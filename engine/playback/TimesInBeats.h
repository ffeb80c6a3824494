#pragma once

#include <cstdint>

// A musical time: the hundredths of the current beat (0-99), the beat within
// the bar (1-4) and the bar, counting from 1. Previews show it as bar.beat.hundredths.
struct TimesInBeats {
    int32_t hundredths = 0;
    int32_t beat = 1;
    int32_t bar = 1;

    TimesInBeats() = default;
    TimesInBeats(int32_t hundredths, int32_t beat, int32_t bar) : hundredths(hundredths), beat(beat), bar(bar) {}

    bool operator==(const TimesInBeats& other) const {
        return hundredths == other.hundredths && beat == other.beat && bar == other.bar;
    }
};
