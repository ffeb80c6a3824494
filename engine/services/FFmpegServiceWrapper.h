#pragma once

#include "bitmap.h"

// The engine's way to the video decoder ('FFMP') and to the host's bitmap
// allocator, which every working bitmap of the engine comes from. A player is
// the decoder's opaque handle; times are milliseconds.
class FFmpegServiceWrapper {
public:
    virtual ~FFmpegServiceWrapper() = default;

    virtual void* allocatePlayer(const char* path) = 0;
    virtual void deletePlayer(void* player) = 0;
    virtual void alocateFrameBuffer(void* player, long width, long height) = 0;
    virtual void seek(void* player, long time) = 0;
    // The frame at time, owned by the player and valid until its next call.
    virtual CBitMap* playTo(void* player, long time) = 0;
    virtual CBitMap* getBitMap(void* player) = 0;
    virtual long getDuration(void* player) = 0;
    // 0 when the file cannot be played as video.
    virtual long getDuration(const char* path) = 0;
    // False, with the outputs untouched, when the file cannot be played as video.
    virtual bool getBasicInfo(const char* path, long& duration, int& width, int& height) = 0;
    // A new 32-bit host bitmap (rows padded to 16 bytes, owning its pixels); null when out of memory.
    virtual CBitMap* allocateBitMap(int width, int height) = 0;
    virtual void releaseBitMap(CBitMap* bitmap) = 0;
    virtual void getMovieSize(void* player, int& width, int& height) = 0;
};

// True when a bitmap handed over by a plug-in can be read without leaving its
// pixels: a known depth, a positive size and rows long enough for it.
inline bool isUsableBitmap(const CBitMap* bitmap) {
    if (!bitmap || !bitmap->data) return false;
    const int bpp = bitmap->bitsPerPixel;
    if (bpp != 8 && bpp != 16 && bpp != 32) return false;
    const int width = bitmapWidth(*bitmap);
    const int height = bitmapHeight(*bitmap);
    return width > 0 && height > 0 && bitmap->rowBytes >= width * (bpp / 8);
}
