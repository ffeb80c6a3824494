// The 'FFMP' service: video files decoded into 32-bit bitmaps.

extern "C" {
#include <libavutil/log.h>
}

#include "FFmpegServices.h"
#include "PluginEntry.h"
#include "VideoPlayer.h"

namespace {

// The entry helper writes the shared table head (version, and the communicator
// at 0x18); this table has AllocatePlayer there, so init fills it afterwards.
union FFmpegTableStorage {
    ServiceTable head;
    FFmpegService table;
};

FFmpegTableStorage gTable{};

VideoPlayer* asPlayer(void* player) { return static_cast<VideoPlayer*>(player); }

void* AllocatePlayer(const char* path, int /*flags*/) {
    try {
        return VideoPlayer::open(path);
    } catch (...) {
        return nullptr;
    }
}

void DeletePlayer(void* player) { delete asPlayer(player); }

void Seek(void* player, long time) {
    if (player) asPlayer(player)->seek(time);
}

CBitMap* PlayTo(void* player, long time) {
    if (!player) return nullptr;
    try {
        return asPlayer(player)->playTo(time);
    } catch (...) {
        return nullptr;
    }
}

CBitMap* GetBitMap(void* player) { return player ? asPlayer(player)->currentBitmap() : nullptr; }

void AllocateFrameBuffer(void* player, long width, long height) {
    if (player) asPlayer(player)->setFrameSize(width, height);
}

long GetDuration(void* player) { return player ? asPlayer(player)->duration() : 0; }

void GetMovieSize(void* player, int& width, int& height) {
    if (!player) return;
    width = asPlayer(player)->width();
    height = asPlayer(player)->height();
}

int initFFmpeg(EffectCommunicator*) {
    // Broken files are reported through the plug-in log, not on standard error.
    av_log_set_level(AV_LOG_QUIET);
    FFmpegService& t = gTable.table;
    t.version = kServiceTableVersion;
    t.AllocatePlayer = &AllocatePlayer;
    t.DeletePlayer = &DeletePlayer;
    t.Seek = &Seek;
    t.PlayTo = &PlayTo;
    t.reserved2 = nullptr;
    t.GetBitMap = &GetBitMap;
    t.AllocateFrameBuffer = &AllocateFrameBuffer;
    t.reserved3 = nullptr;
    t.GetDuration = &GetDuration;
    t.GetMovieSize = &GetMovieSize;
    return 0;
}

const ServicePluginDefinition kDefinition{kServiceFFmpeg, &gTable.head, nullptr, &initFFmpeg};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
