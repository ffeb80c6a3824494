/*
 * Plays synthesised audio into the beat service block by block and records, after each block, what
 * the service reports. When Analyze reports a beat, the block's end time in seconds, shifted by
 * startTime, is kept; the tempo in tenths of a BPM is kept for every block, and finite turns false
 * once any resonator energy is not a finite number. The helpers then judge the recorded run over
 * chosen time ranges.
 */
#include "PulsewatchTest.h"

#include <algorithm>
#include <cmath>

double FeedRun::worstTempoError(double bpm, double from, double to) const {
    double worst = 0.0;
    for (const auto& [time, tenths] : tempo)
        if (time >= from && time < to) worst = std::max(worst, std::fabs(tenths / 10.0 - bpm) / bpm);
    return worst;
}

std::vector<double> FeedRun::beatsBetween(double from, double to) const { return ::beatsBetween(beats, from, to); }

FeedRun feed(BeatService& service, const TestAudio& audio, int block, double startTime) {
    FeedRun run;
    const int frames = audio.frameCount();
    for (int first = 0; first < frames; first += block) {
        const int length = std::min(block, frames - first);
        const bool beat = service.Analyze(audio.at(first), length);
        // The time is taken at the end of the block, so a beat is dated to the block and not to
        // the frame where it fell.
        const double end = startTime + static_cast<double>(first + length) / audio.rate;
        if (beat) run.beats.push_back(end);
        run.tempo.emplace_back(end, service.GetBeatsPerMinutes());
        int count = 0;
        double* energies = nullptr;
        service.getResonatorInfo(&count, &energies, nullptr);
        // A null energy array is skipped, not read.
        for (int i = 0; energies && i < count; ++i)
            if (!std::isfinite(energies[i])) run.finite = false;
    }
    return run;
}
