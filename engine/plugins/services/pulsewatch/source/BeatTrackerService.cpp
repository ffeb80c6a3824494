// The 'BTRK' service: the glue between the table and the one beat tracker and
// beat clock of the process. The feeder's thread calls Init, Analyze and
// Close; the tempo, beat time and energies are read from any thread.

#include <atomic>

#include "BeatServices.h"
#include "BeatTimeInterpolator.h"
#include "BeatTracker.h"
#include "PluginEntry.h"
#include "model2/BeatTracker2.h"

namespace {

constexpr int kEnvelopeRate = 300;
constexpr int kResonators = 100;
constexpr int kModel2BlockSize = 1024;

BeatService gBeatService;
std::atomic<BeatTracker*> gBeatTrackert{nullptr};
// The second model would run beside the first; nothing creates it.
BeatTracker2* gBeatTrackert2 = nullptr;
BeatTimeInterpolator gBeatInterpolator;

BeatTracker* tracker() { return gBeatTrackert.load(std::memory_order_acquire); }

// The program unloads its plug-ins without ending their services: the
// tracker goes with the library rather than being lost.
struct TrackerRelease {
    ~TrackerRelease() { delete gBeatTrackert.exchange(nullptr, std::memory_order_acq_rel); }
} gTrackerRelease;

// Dates each beat at the frame where the tracker found it, so that the period
// does not depend on the feeder's block size.
struct BlockStart {
    int64_t frame;
};

void beatFound(void* context, int frame, double) {
    gBeatInterpolator.beatAt(static_cast<BlockStart*>(context)->frame + frame);
}

bool Init(int rate) {
    if (rate != 0) gBeatInterpolator.setSampleRate(rate);
    if (gBeatTrackert2) {
        if (gBeatTrackert2->isRunning())
            gBeatTrackert2->triggerReset(rate, kModel2BlockSize, false);
        else
            gBeatTrackert2->init(rate, kModel2BlockSize, false, false, 0);
    }
    BeatTracker* t = tracker();
    if (!t) return false;
    if (t->isBusy()) return t->triggerReset();
    return t->Init(rate, kEnvelopeRate, kResonators);
}

void Close() {
    if (gBeatTrackert2) gBeatTrackert2->close();
    if (BeatTracker* t = tracker()) t->Close();
}

bool Analyze(const short* samples, int frames) {
    BeatTracker* t = tracker();
    if (!t) return false;
    BlockStart start{gBeatInterpolator.getClock()};
    const bool beat = t->Analyze(samples, frames, &beatFound, &start);
    if (gBeatTrackert2) gBeatTrackert2->analyze(samples, frames);
    if (frames > 0 && samples) gBeatInterpolator.advance(frames);
    return beat;
}

int GetBeatTime(int now) { return gBeatInterpolator.getBeatTime(now); }

void SetBeatTime(int beats, int time) { gBeatInterpolator.setBeatTime(beats, time); }

int GetBeatsPerMinutes() { return gBeatInterpolator.getBeatsPerMinute(); }

void getResonatorInfo(int* count, double** energies, int* selected) {
    if (BeatTracker* t = tracker()) t->getResonatorInfo(count, energies, selected);
    if (gBeatTrackert2) gBeatTrackert2->getResonatorInfo(count, energies, selected);
}

int initBeatService(EffectCommunicator*) {
    delete gBeatTrackert.exchange(new BeatTracker(), std::memory_order_acq_rel);
    gBeatService = BeatService{};
    gBeatService.version = kServiceTableVersion;
    gBeatService.Init = &Init;
    gBeatService.Close = &Close;
    gBeatService.Analyze = &Analyze;
    gBeatService.GetBeatTime = &GetBeatTime;
    gBeatService.SetBeatTime = &SetBeatTime;
    gBeatService.GetBeatsPerMinutes = &GetBeatsPerMinutes;
    gBeatService.getResonatorInfo = &getResonatorInfo;
    return 0;
}

void endBeatService() { delete gBeatTrackert.exchange(nullptr, std::memory_order_acq_rel); }

const ServicePluginDefinition kDefinition = {
    .serviceCode = kServiceBeat,
    .table = reinterpret_cast<ServiceTable*>(&gBeatService),
    .references = nullptr,
    .init = &initBeatService,
    .end = &endBeatService,
    .headWithoutCommunicator = true,
};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
