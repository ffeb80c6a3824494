#pragma once

// What the renderer uses of two services found through the host at run time,
// both optional: the audio input ('AUIN', a plug-in outside this system; the
// record below is as far as its call sites fix it) and the beat tracker
// ('BTRK', whose table reaches its two slots at offsets 64 and 72).

#include <cstddef>
#include <cstdint>

#include "services.h"

// Blocks of interleaved signed 16-bit samples, on the input's own thread.
typedef void (*AudioInputCallback)(short* samples, int frames, int channels, int unused, void* user);

struct AudioInputService {
    ServiceTable head;
    void* (*Open)();
    void (*Start)(void* handle);
    void (*Close)(void* handle);
    void (*SetCallback)(void* handle, AudioInputCallback callback, void* user);
};

static_assert(offsetof(AudioInputService, Open) == 0x20, "AudioInputService::Open");
static_assert(offsetof(AudioInputService, SetCallback) == 0x38, "AudioInputService::SetCallback");

// The beat tracker's table as far as the renderer reads it.
struct BeatService {
    int32_t version;
    int32_t reserved0;
    int32_t reserved1;
    uint8_t reserved2[12];
    void* Init;
    void* Close;
    void* Analyze;
    void* GetBeatTime;
    void* SetBeatTime;
    int (*GetBeatsPerMinutes)();
    void (*getResonatorInfo)(int* count, double** values, int* selected);
    void* GetBeatInfo;
};

static_assert(sizeof(BeatService) == 88, "BeatService is 88 bytes");
static_assert(offsetof(BeatService, GetBeatsPerMinutes) == 64, "BeatService::GetBeatsPerMinutes");
static_assert(offsetof(BeatService, getResonatorInfo) == 72, "BeatService::getResonatorInfo");
