#ifndef LUMIVANE_PLUGIN_HEADERS_FFMPEGSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_FFMPEGSERVICES_H

// The 'FFMP' service table: the video decoder. Shared by the host wrapper and
// the decoder plug-in; every offset below is part of the plug-in interface.
//
// A player is the decoder's opaque handle; times are milliseconds. The bitmap a
// player hands out is its own, valid until the next call on that player.
//
// Unlike the other tables of this system, this one has its first entry at 0x18,
// where the others keep the communicator of the initialising call.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "services.h"

typedef void* (*FFmpegAllocatePlayerFunc)(const char* path, int flags);
typedef void (*FFmpegDeletePlayerFunc)(void* player);
typedef void (*FFmpegSeekFunc)(void* player, long time);
typedef CBitMap* (*FFmpegPlayToFunc)(void* player, long time);
typedef CBitMap* (*FFmpegGetBitMapFunc)(void* player);
typedef void (*FFmpegAllocateFrameBufferFunc)(void* player, long width, long height);
typedef long (*FFmpegGetDurationFunc)(void* player);
typedef void (*FFmpegGetMovieSizeFunc)(void* player, int& width, int& height);

// The flags the host passes to AllocatePlayer.
constexpr int kFFmpegPlayerFlags = 1;

struct FFmpegService {
    int32_t version;  // 0x10000
    int32_t reserved0;
    uint8_t reserved1[16];
    FFmpegAllocatePlayerFunc AllocatePlayer;  // null when the file cannot be opened as video
    FFmpegDeletePlayerFunc DeletePlayer;      // frees the player and its bitmaps
    FFmpegSeekFunc Seek;                      // the next PlayTo may go back to time
    FFmpegPlayToFunc PlayTo;                  // the frame at time, owned by the player
    void* reserved2;
    FFmpegGetBitMapFunc GetBitMap;  // the current frame
    FFmpegAllocateFrameBufferFunc AllocateFrameBuffer;  // later frames come in that size
    void* reserved3;
    FFmpegGetDurationFunc GetDuration;    // milliseconds
    FFmpegGetMovieSizeFunc GetMovieSize;  // the video's own size
};

static_assert(sizeof(long) == 8, "the table passes times as 64-bit long");
static_assert(sizeof(FFmpegService) == 0x68, "FFmpegService is 0x68 bytes");
static_assert(offsetof(FFmpegService, version) == 0x00, "FFmpegService::version");
static_assert(offsetof(FFmpegService, AllocatePlayer) == 0x18, "FFmpegService::AllocatePlayer");
static_assert(offsetof(FFmpegService, DeletePlayer) == 0x20, "FFmpegService::DeletePlayer");
static_assert(offsetof(FFmpegService, Seek) == 0x28, "FFmpegService::Seek");
static_assert(offsetof(FFmpegService, PlayTo) == 0x30, "FFmpegService::PlayTo");
static_assert(offsetof(FFmpegService, reserved2) == 0x38, "FFmpegService reserved word at 0x38");
static_assert(offsetof(FFmpegService, GetBitMap) == 0x40, "FFmpegService::GetBitMap");
static_assert(offsetof(FFmpegService, AllocateFrameBuffer) == 0x48, "FFmpegService::AllocateFrameBuffer");
static_assert(offsetof(FFmpegService, reserved3) == 0x50, "FFmpegService reserved word at 0x50");
static_assert(offsetof(FFmpegService, GetDuration) == 0x58, "FFmpegService::GetDuration");
static_assert(offsetof(FFmpegService, GetMovieSize) == 0x60, "FFmpegService::GetMovieSize");
static_assert(sizeof(FFmpegService) >= sizeof(ServiceTable), "a table is at least as long as the shared head");

#endif
