/*
 * Runs a background thread that pulls fixed-size sample blocks from a BlockSource and hands each
 * one to a user callback. The callback must be set before start, and both calls are refused once
 * the input has started. closeAndDelete stops the loop and frees the object; when it is called
 * from inside the callback, the thread itself performs the delete.
 */
#include "AudioInput.h"

AudioInput::AudioInput(std::unique_ptr<BlockSource> source)
    : source(std::move(source)), block(static_cast<size_t>(kAudioInputBlockFrames * kAudioInputChannels)) {}

AudioInput::~AudioInput() {
    running.store(false);
    // Wakes a source blocked in next, so the join does not wait for another block.
    source->wake();
    if (thread.joinable()) thread.join();
}

int AudioInput::setCallback(AudioInputCallback newCallback, void* newUser) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!newCallback || started) return -1;
    callback = newCallback;
    user = newUser;
    return 0;
}

int AudioInput::start() {
    std::lock_guard<std::mutex> guard(mutex);
    if (!callback || started) return -1;
    started = true;
    running.store(true);
    thread = std::thread(&AudioInput::run, this);
    return 0;
}

void AudioInput::closeAndDelete() {
    bool ownThread;
    {
        std::lock_guard<std::mutex> guard(mutex);
        ownThread = thread.joinable() && thread.get_id() == std::this_thread::get_id();
        if (ownThread) {
            // Joining here would wait for ourselves: the thread ends after the
            // callback returns and frees the input.
            thread.detach();
            deleteWhenDone.store(true);
        }
    }
    running.store(false);
    if (!ownThread) delete this;
}

void AudioInput::run() {
    const int rate = source->sampleRate();
    while (running.load()) {
        if (!source->next(block.data(), running)) break;
        // Checked again after the blocking read, so a stop requested during the wait skips the
        // callback.
        if (!running.load()) break;
        callback(reinterpret_cast<short*>(block.data()), kAudioInputBlockFrames, kAudioInputChannels, rate, user);
    }
    if (deleteWhenDone.load()) delete this;
}
