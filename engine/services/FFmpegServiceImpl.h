#pragma once

#include <atomic>

#include "FFmpegServices.h"
#include "com.h"
#include "services/FFmpegServiceWrapper.h"

class CServiceProvider;

// FFmpegServiceWrapper over the 'FFMP' table. Built with a null table (the
// decoder plug-in is missing) it plays nothing, logging that once, while its
// bitmap allocator keeps working through the host functions. No lock.
class FFmpegServiceImpl : public FFmpegServiceWrapper {
public:
    // The provider is not kept: its communicator, given beside it, is all
    // the wrapper reaches the host through.
    FFmpegServiceImpl(FFmpegService* table, CServiceProvider* provider, EffectCommunicator* communicator);

    void* allocatePlayer(const char* path) override;
    void deletePlayer(void* player) override;
    void alocateFrameBuffer(void* player, long width, long height) override;
    void seek(void* player, long time) override;
    CBitMap* playTo(void* player, long time) override;
    CBitMap* getBitMap(void* player) override;
    long getDuration(void* player) override;
    long getDuration(const char* path) override;
    bool getBasicInfo(const char* path, long& duration, int& width, int& height) override;
    CBitMap* allocateBitMap(int width, int height) override;
    void releaseBitMap(CBitMap* bitmap) override;
    void getMovieSize(void* player, int& width, int& height) override;

private:
    // The table when it offers every entry the engine calls; logs once otherwise.
    FFmpegService* service();
    void* hostFunction(int index) const;

    FFmpegService* table;
    EffectCommunicator* communicator;
    std::atomic<bool> reportedMissing{false};
};
