#include "services/AudioInputServiceImpl.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "services/BeatServiceWrapper.h"

namespace {

// Bounds of what a block from the plug-in may hold; anything else is dropped.
const int kMaxBlockFrames = 1 << 16;
const int kMaxChannels = 16;
const int kLevelEvery = 10;

// Shared by every call, as there is one input for the meter.
std::atomic<int> gBlocks{0};

// The tracker is set up on the input's own thread, with its first block, and
// closed once the input has been closed and joined.
enum TrackerState { TrackerIdle = 0, TrackerFed = 1, TrackerRefused = 2 };
std::atomic<int> gTracker{TrackerIdle};
std::atomic<bool> gReportedBadBlock{false};

void feedTracker(short* samples, int frames, int channels, int sampleRate) {
    // The tracker reads interleaved stereo.
    if (channels != 2 || sampleRate <= 0) return;
    auto beat = T_StaticSingleton<ServiceManager>::Instance().getBeatService();
    if (!beat) return;
    int state = gTracker.load();
    if (state == TrackerRefused) return;
    if (state == TrackerIdle) {
        state = beat->init(sampleRate) ? TrackerFed : TrackerRefused;
        gTracker.store(state);
        if (state == TrackerRefused) return;
    }
    beat->analyze(samples, frames);
}

}  // namespace

AudioInputServiceImpl::AudioInputServiceImpl(AudioInputService* table) : AudioInputServiceWrapper(table) {}

AudioInputServiceImpl::~AudioInputServiceImpl() { stop(); }

void* AudioInputServiceImpl::start() {
    ScopedLock held(&lock);
    if (handle) return handle;
    if (!table || !table->Open || !table->SetCallback || !table->Start || !table->Close) return nullptr;
    void* opened = table->Open();
    if (!opened) return nullptr;
    handle = opened;
    table->SetCallback(handle, &AudioInputServiceImpl::audioCallback, nullptr);
    table->Start(handle);
    return handle;
}

void AudioInputServiceImpl::stop() {
    ScopedLock held(&lock);
    if (!handle) return;
    // Close returns once no callback runs any more.
    table->Close(handle);
    handle = nullptr;
    if (gTracker.exchange(TrackerIdle) == TrackerFed)
        if (auto beat = T_StaticSingleton<ServiceManager>::Instance().getBeatService()) beat->close();
}

int AudioInputServiceImpl::levelOf(const short* samples, int frames, int channels) {
    if (!samples || frames <= 0 || channels <= 0 || frames > kMaxBlockFrames || channels > kMaxChannels) return -1;
    int count = frames * channels;
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += std::abs(static_cast<int>(samples[i]));
    return static_cast<int>(sum / count) / 20 + 1;
}

void AudioInputServiceImpl::audioCallback(short* samples, int frames, int channels, int sampleRate, void*) {
    int level = levelOf(samples, frames, channels);
    if (level < 0) {
        if (!gReportedBadBlock.exchange(true))
            T_StaticSingleton<Trace>::Instance().UserError("Audio input block dropped: %d frames of %d channels",
                                                           frames, channels);
        return;
    }
    if (gBlocks.fetch_add(1) + 1 >= kLevelEvery) {
        gBlocks.store(0);
        T_StaticSingleton<EventBus>::Instance().postEvent(std::make_shared<GenericEvent<int>>(AudioInputLevel, level));
    }
    feedTracker(samples, frames, channels, sampleRate);
}
