#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioInputServices.h"

// Where an input's blocks come from.
class BlockSource {
public:
    virtual ~BlockSource() = default;
    virtual int sampleRate() const = 0;
    // Fills one block of kAudioInputBlockFrames interleaved stereo frames,
    // waiting for it. False when the source fails or running went false.
    virtual bool next(int16_t* block, const std::atomic<bool>& running) = 0;
    // Cuts a wait in next() short.
    virtual void wake() {}
};

// One open input: its source, its callback and the thread that delivers.
class AudioInput {
public:
    explicit AudioInput(std::unique_ptr<BlockSource> source);
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    int setCallback(AudioInputCallback callback, void* user);
    int start();
    int sampleRate() const { return source->sampleRate(); }
    // Stops delivering and frees the input. Called from its own callback, the
    // thread ends after that call and frees it then.
    void closeAndDelete();

private:
    void run();

    std::unique_ptr<BlockSource> source;
    std::mutex mutex;  // guards the callback, started and thread
    AudioInputCallback callback = nullptr;
    void* user = nullptr;
    bool started = false;
    std::atomic<bool> running{false};
    std::atomic<bool> deleteWhenDone{false};
    std::thread thread;
    std::vector<int16_t> block;
};
