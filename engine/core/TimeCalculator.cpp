/*
 * Times repeated calls against an optional millisecond clock and prints the totals for a tag.
 * begin() records a start time and end() turns it into that call's duration, adding it to a
 * running total and count. dump() and dumpTime() print those totals under a four-character name
 * taken from the tag.
 */
#include "core/TimeCalculator.h"

#include "core/MilliSecClock.h"

namespace {
// Unpacks the int's four bytes, highest first, into a terminated string; a zero byte ends the name
// early.
void tagText(int tag, char out[5]) {
    out[0] = static_cast<char>((tag >> 24) & 0xFF);
    out[1] = static_cast<char>((tag >> 16) & 0xFF);
    out[2] = static_cast<char>((tag >> 8) & 0xFF);
    out[3] = static_cast<char>(tag & 0xFF);
    out[4] = 0;
}
}  // namespace

void TimeCalculator::begin() { last = clock ? static_cast<int>(clock->milliseconds()) : 0; }

void TimeCalculator::end() {
    int now = clock ? static_cast<int>(clock->milliseconds()) : 0;
    last = now - last;
    total += last;
    ++count;
}

void TimeCalculator::dump(FILE* file, int tag) const {
    char name[5];
    tagText(tag, name);
    std::fprintf(file, "called %d in %d millisec. Effect name : %4s\n", count, total, name);
    // The average is total over count, and the rate is calls per second: 4 calls in 100 ms give 25
    // ms and 40 /sec. Zero calls, or a zero average, print 0 rather than dividing by zero.
    double average = count ? static_cast<double>(total) / count : 0.0;
    double rate = average > 0 ? 1000.0 / average : 0.0;
    std::fprintf(file, "Time for 1 call : %f millisec, frame rate : %f /sec\n", average, rate);
}

void TimeCalculator::dumpTime(FILE* file, int tag) const {
    char name[5];
    tagText(tag, name);
    std::fprintf(file, "Init Effect, effect name : %4s init time : %d\n", name, total);
}
