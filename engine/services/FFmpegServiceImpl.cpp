/*
 * Wraps the decoder table so that each player operation first asks service() for a complete table.
 * It answers null, 0 or nothing when the table is incomplete or the player is null. Bitmap
 * allocation goes through the host functions instead, reached via the communicator or the global
 * lookup, so it works without the decoder. Decoded frames pass isUsableBitmap before reaching the
 * engine.
 */
#include "services/FFmpegServiceImpl.h"

#include "core/HostFunctions.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"

FFmpegServiceImpl::FFmpegServiceImpl(FFmpegService* table, CServiceProvider*, EffectCommunicator* communicator)
    : table(table), communicator(communicator) {}

FFmpegService* FFmpegServiceImpl::service() {
    // All seven entries the engine calls are required together. GetBitMap is optional and is
    // checked in getBitMap alone.
    if (table && table->AllocatePlayer && table->DeletePlayer && table->Seek && table->PlayTo &&
        table->AllocateFrameBuffer && table->GetDuration && table->GetMovieSize)
        return table;
    if (!reportedMissing.exchange(true))
        T_StaticSingleton<Trace>::Instance().UserError("Video decoder service unavailable: videos are not played.");
    return nullptr;
}

void* FFmpegServiceImpl::hostFunction(int index) const {
    // The provider's record leads to the host functions; without the decoder the
    // engine still allocates its bitmaps from the same host functions directly.
    if (communicator && communicator->hostData && communicator->hostData->getFunction)
        return communicator->hostData->getFunction(index);
    return GetZandrelFunction(index);
}

void* FFmpegServiceImpl::allocatePlayer(const char* path) {
    FFmpegService* s = service();
    return s && path ? s->AllocatePlayer(path, kFFmpegPlayerFlags) : nullptr;
}

void FFmpegServiceImpl::deletePlayer(void* player) {
    FFmpegService* s = service();
    if (s && player) s->DeletePlayer(player);
}

void FFmpegServiceImpl::alocateFrameBuffer(void* player, long width, long height) {
    FFmpegService* s = service();
    if (s && player) s->AllocateFrameBuffer(player, width, height);
}

void FFmpegServiceImpl::seek(void* player, long time) {
    FFmpegService* s = service();
    if (s && player) s->Seek(player, time);
}

CBitMap* FFmpegServiceImpl::playTo(void* player, long time) {
    FFmpegService* s = service();
    if (!s || !player) return nullptr;
    CBitMap* frame = s->PlayTo(player, time);
    // A malformed frame is answered as null, so callers never read outside its pixels.
    return isUsableBitmap(frame) ? frame : nullptr;
}

CBitMap* FFmpegServiceImpl::getBitMap(void* player) {
    FFmpegService* s = service();
    if (!s || !player || !s->GetBitMap) return nullptr;
    CBitMap* frame = s->GetBitMap(player);
    return isUsableBitmap(frame) ? frame : nullptr;
}

long FFmpegServiceImpl::getDuration(void* player) {
    FFmpegService* s = service();
    return s && player ? s->GetDuration(player) : 0;
}

// Opens a temporary player with a 0 by 0 frame buffer only to read its duration, then deletes it.
// A file the decoder refuses gives 0.
long FFmpegServiceImpl::getDuration(const char* path) {
    void* player = allocatePlayer(path);
    if (!player) return 0;
    alocateFrameBuffer(player, 0, 0);
    long duration = getDuration(player);
    deletePlayer(player);
    return duration;
}

// Returns true once a player opens. The duration, width and height are then written by the
// player's own queries.
bool FFmpegServiceImpl::getBasicInfo(const char* path, long& duration, int& width, int& height) {
    void* player = allocatePlayer(path);
    if (!player) return false;
    duration = getDuration(player);
    getMovieSize(player, width, height);
    deletePlayer(player);
    return true;
}

CBitMap* FFmpegServiceImpl::allocateBitMap(int width, int height) {
    // The host allocator is asked for a 32-bit bitmap. The result is null when the host offers no
    // allocator.
    auto alloc = reinterpret_cast<AllocBitmapFunc>(hostFunction(ComFuncAllocBitmap));
    return alloc ? alloc(width, height, 32, 0) : nullptr;
}

void FFmpegServiceImpl::releaseBitMap(CBitMap* bitmap) {
    if (!bitmap) return;
    auto release = reinterpret_cast<ReleaseBitmapFunc>(hostFunction(ComFuncReleaseBitmap));
    if (release) release(bitmap);
}

void FFmpegServiceImpl::getMovieSize(void* player, int& width, int& height) {
    FFmpegService* s = service();
    if (s && player) s->GetMovieSize(player, width, height);
}
