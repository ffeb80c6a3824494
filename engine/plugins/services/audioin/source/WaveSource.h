#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "AudioInput.h"
#include "WaveFile.h"

// A wave file played in real time, looped, one block per block's duration
// on the monotonic clock.
class WaveSource : public BlockSource {
public:
    explicit WaveSource(WaveFile wave) : wave(std::move(wave)) {}
    int sampleRate() const override { return wave.sampleRate; }
    bool next(int16_t* block, const std::atomic<bool>& running) override;
    void wake() override;

private:
    WaveFile wave;
    size_t position = 0;
    long long delivered = 0;
    std::chrono::steady_clock::time_point begin;
    std::mutex mutex;
    std::condition_variable woken;
};
