#pragma once

#include "core/Lock.h"
#include "services/AudioInputServiceWrapper.h"

// AudioInputServiceWrapper over the 'AUIN' table (not owned). Its callback
// publishes the input level for the meter, one value per ten blocks, and
// hands the blocks to the beat tracker when that service is bound.
class AudioInputServiceImpl : public AudioInputServiceWrapper {
public:
    explicit AudioInputServiceImpl(AudioInputService* table);
    // Closes an input still open: no callback may outlive the wrapper's user.
    ~AudioInputServiceImpl() override;

    // Opens and starts the input once; a second call answers the open handle.
    void* start() override;
    // Closes the input; the handle is forgotten, so a second stop does nothing.
    void stop() override;

    // On the input's thread: counts the block, publishes the level of every
    // tenth one and feeds the tracker.
    static void audioCallback(short* samples, int frames, int channels, int sampleRate, void* user);
    // mean |sample| / 20 + 1 over the block; -1 for a block without samples.
    static int levelOf(const short* samples, int frames, int channels);

private:
    Lock lock;
    void* handle = nullptr;
};
