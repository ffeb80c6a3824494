/*
 * Links a drawing context to the host's audio input and beat services, keeps the latest block of
 * 16-bit samples, and turns it into wave values and FFT magnitudes for scripts. ScriptLinkServices
 * finds the services through the host registry. supportAudioInput opens the input and registers
 * AudioCallback, which passes each block to setAudio; setAudio copies it under ScriptLock and
 * bumps audioWriteCount. The FFT readers call audioUpdateFFT, which recomputes only when
 * audioWriteCount has moved past audioFftCount. releaseAudio closes the input and audioRelease
 * frees the FFT plan; the beat and resonator getters forward to the beat service and fall back to
 * fixed values.
 */
#include "script_audio.h"

#include <kiss_fftr.h>

#include <cmath>
#include <cstring>

#include "PluginEntry.h"
#include "script_gfx_context.h"
#include "script_services.h"
#include "script_system.h"

// Both service pointers are overwritten on every call, so linking again without a registry drops
// services found earlier.
void ScriptLinkServices(gfx_context* context, EffectCommunicator* communicator) {
    if (!context) return;
    auto lookup = reinterpret_cast<RegistryGetServiceFunc>(
        communicator && communicator->hostData && communicator->hostData->getFunction
            ? communicator->hostData->getFunction(ComFuncRegistryGetService)
            : nullptr);
    context->audioInput = lookup ? static_cast<const AudioInputService*>(lookup(communicator, kServiceAudioInput)) : nullptr;
    context->beatService = lookup ? static_cast<const BeatService*>(lookup(communicator, kServiceBeat)) : nullptr;
}

void AudioCallback(short* samples, int frames, int channels, int, void* context) {
    if (!context || !samples || frames <= 0 || channels <= 0) return;
    // Two bytes per sample for each channel, in 64-bit so a huge block cannot overflow: 512 frames
    // of 2 channels give 2048 bytes, then the count is capped at kAudioBufferBytes.
    int64_t bytes = static_cast<int64_t>(frames) * channels * 2;
    static_cast<gfx_context*>(context)->setAudio(samples, bytes > kAudioBufferBytes ? kAudioBufferBytes : static_cast<int>(bytes), 0);
}

void gfx_context::supportAudioInput() {
    control.supportAudioInput = 1;
    control.audioBufferBytes = kAudioBufferBytes;
    // The control flags are set even when there is no input to open; an input that is already open
    // is never opened a second time.
    if (audioHandle || !audioInput || !audioInput->Open) return;
    void* handle = audioInput->Open();
    if (!handle) return;
    // The handle is stored before the callback starts, so releaseAudio can close it whatever
    // happens next.
    audioHandle = handle;
    if (audioInput->SetCallback) audioInput->SetCallback(handle, &AudioCallback, this);
    if (audioInput->Start) audioInput->Start(handle);
}

void gfx_context::setAudio(const short* samples, int bytes, int) {
    if (!samples || bytes <= 0) return;
    if (bytes > kAudioBufferBytes) bytes = kAudioBufferBytes;
    ScriptLock lock;
    // A block shorter than the buffer overwrites only its start, so the tail keeps bytes from
    // earlier blocks.
    std::memcpy(audioBuffer, samples, static_cast<size_t>(bytes));
    ++audioWriteCount;
}

void gfx_context::releaseAudio() {
    if (audioHandle && audioInput && audioInput->Close) audioInput->Close(audioHandle);
    audioHandle = nullptr;
}

void gfx_context::audioRelease() {
    if (fftConfig) kiss_fftr_free(fftConfig);
    fftConfig = nullptr;
}

void gfx_context::audioUpdateFFT() {
    ScriptLock lock;
    // The magnitudes are recomputed only for a block that has not been analysed yet.
    if (audioWriteCount == audioFftCount) return;
    // The plan is made on first use; if that fails, the count below is still updated, so the old
    // magnitudes stay until the next block arrives.
    if (!fftConfig) fftConfig = kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr);
    if (fftConfig) {
        int16_t samples[kAudioBufferBytes / 2];
        std::memcpy(samples, audioBuffer, sizeof samples);
        // Each adjacent pair of samples is summed into one FFT input, so input j reads samples 2j
        // and 2j+1 and the buffer must hold 2 * kFftSize samples.
        for (int j = 0; j < kFftSize; ++j)
            fftInput[j] = static_cast<float>(samples[2 * j]) + static_cast<float>(samples[2 * j + 1]);
        auto* bins = reinterpret_cast<kiss_fft_cpx*>(fftOutput);
        kiss_fftr(fftConfig, fftInput, bins);
        // Each bin's magnitude is sqrt(r² + i²) of its complex output.
        for (int k = 0; k < kFftBins; ++k) fftMagnitudes[k] = std::sqrt(bins[k].r * bins[k].r + bins[k].i * bins[k].i);
    }
    audioFftCount = audioWriteCount;
}

int gfx_context::audioGetWave(int position, int range) {
    if (range <= 0 || position < 0 || position >= range) {
        argumentError("AudioGetWave(%d, %d): the position must lie in 0 to range - 1", position, range);
        return 0;
    }
    // The position is scaled onto 1024 frames of 4 bytes, and the first 16-bit sample of that
    // frame is read: position 1 of range 4 gives frame 256, byte offset 1024.
    int64_t frame = static_cast<int64_t>(position) * 1024 / range;
    int16_t sample;
    // The input's thread may be copying a block in right now.
    ScriptLock lock;
    std::memcpy(&sample, audioBuffer + frame * 4, sizeof sample);
    return sample;
}

int gfx_context::audioGetFFT(int position, int range) {
    if (range <= 0) {
        argumentError("AudioGetFFT(%d, %d): the range must be above 0", position, range);
        return 0;
    }
    audioUpdateFFT();
    // A position outside 0..range-1 maps outside the bins and gives 0 without an error.
    int64_t bin = static_cast<int64_t>(position) * kFftBins / range;
    if (bin < 0 || bin >= kFftBins) return 0;
    return static_cast<int>(fftMagnitudes[bin]);
}

int gfx_context::audioGetFFTAverage(int centre, int width, int range) {
    if (range <= 0) {
        argumentError("AudioGetFFTAverage(%d, %d, %d): the range must be above 0", centre, width, range);
        return 0;
    }
    audioUpdateFFT();
    // With range equal to kFftBins, centre 10 and width 4 average bins 8 to 11, since high is
    // exclusive; an odd width loses its last unit to the halving.
    int64_t half = width / 2;
    int64_t low = (centre - half) * kFftBins / range;
    int64_t high = (centre + half) * kFftBins / range;
    if (low < 0) low = 0;
    if (high > kFftBins) high = kFftBins;
    if (high - low <= 0) return 0;
    float sum = 0.0f;
    for (int64_t k = low; k < high; ++k) sum += fftMagnitudes[k];
    return static_cast<int>(sum / static_cast<float>(high - low));
}

int gfx_context::getBeatsPerMinute() {
    if (beatService && beatService->GetBeatsPerMinutes) return beatService->GetBeatsPerMinutes();
    // Without a beat service, 1200 is returned.
    return 1200;
}

int gfx_context::getNumResonators() {
    if (!beatService || !beatService->getResonatorInfo) return 0;
    int count = 0;
    beatService->getResonatorInfo(&count, nullptr, nullptr);
    return count > 0 ? count : 0;
}

int gfx_context::getSelectedResonator() {
    if (!beatService || !beatService->getResonatorInfo) return 0;
    int selected = 0;
    beatService->getResonatorInfo(nullptr, nullptr, &selected);
    return selected;
}

double gfx_context::getResonatorValue(int i) {
    // A count above 0 means getNumResonators found the service and its function, so the call below
    // has both.
    int count = getNumResonators();
    if (i < 0 || i >= count) return 0.0;
    double* values = nullptr;
    beatService->getResonatorInfo(nullptr, &values, nullptr);
    return values ? values[i] : 0.0;
}
