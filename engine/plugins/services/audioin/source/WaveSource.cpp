/*
 * Paces a looped wave file in real time. next sleeps until each block is due on the steady clock,
 * then copies the next frames, wrapping at the file's end. wake cuts the sleep short once the
 * input stops.
 */
#include "WaveSource.h"

bool WaveSource::next(int16_t* block, const std::atomic<bool>& running) {
    if (delivered == 0) begin = std::chrono::steady_clock::now();
    // Block n is due when n blocks' worth of time has passed since the first.
    auto due = begin + std::chrono::microseconds(delivered * kAudioInputBlockFrames * 1000000LL / wave.sampleRate);
    {
        std::unique_lock<std::mutex> lock(mutex);
        woken.wait_until(lock, due, [&] { return !running.load(); });
    }
    if (!running.load()) return false;
    size_t frames = wave.frames();
    for (int frame = 0; frame < kAudioInputBlockFrames; ++frame) {
        block[frame * 2] = wave.stereo[position * 2];
        block[frame * 2 + 1] = wave.stereo[position * 2 + 1];
        // Wraps to frame 0, so a file shorter than a block repeats inside it.
        position = position + 1 == frames ? 0 : position + 1;
    }
    ++delivered;
    return true;
}

void WaveSource::wake() {
    std::lock_guard<std::mutex> lock(mutex);
    woken.notify_all();
}
