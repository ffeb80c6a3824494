#ifndef LUMIVANE_PLUGIN_HEADERS_BEATSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_BEATSERVICES_H

// The 'BTRK' service table of the beat tracker. An audio feeder calls Init,
// Analyze for every block of its input and Close, on one thread; the program
// and the pattern scripts read the tempo and the resonator energies from any
// thread while it does. Every offset and width below is part of the plug-in
// interface.
//
// Unlike the other tables this one has no communicator word: its entries
// begin right after the reserved bytes, at 0x18.

#include <cstddef>
#include <cstdint>

#include "services.h"

// Tempo before the first beats, in tenths of beats per minute (120.0).
constexpr int kBeatDefaultTempoTenths = 1200;
// Beat times are answered in thousandths of a beat.
constexpr int kBeatTimeUnitsPerBeat = 1000;

// Prepares the tracker for input at rate frames per second. Answers false for a
// rate it cannot track; a second Init while it runs only restarts its state at
// the next Analyze and answers true.
typedef bool (*BeatInitFunc)(int rate);
// Ends the tracking; safe to call at any time.
typedef void (*BeatCloseFunc)();
// One block of `frames` interleaved stereo 16-bit frames (the first channel
// is analysed); the tracker only reads them. Answers whether a beat fell in the
// block; false before Init.
typedef bool (*BeatAnalyzeFunc)(const short* samples, int frames);
// The beats so far and the part of the current one, in thousandths of a beat,
// for a millisecond time of the caller's own clock.
typedef int (*BeatGetBeatTimeFunc)(int now);
// Sets the beat count and the caller's time of the last beat.
typedef void (*BeatSetBeatTimeFunc)(int beats, int time);
// Tempo in tenths of beats per minute; kBeatDefaultTempoTenths before any beat.
typedef int (*BeatGetBeatsPerMinutesFunc)();
// Any pointer may be null. Writes the number of resonators, the address of
// their summed energies (owned by the plug-in and valid for as long as it is
// loaded; rewritten about 20 times a second while Analyze runs) and the index
// of the selected resonator (-1 when none).
typedef void (*BeatGetResonatorInfoFunc)(int* count, double** energies, int* selected);
// The beat-information ring of an alternative tracker; the plug-in leaves the
// entry null.
typedef void (*BeatGetBeatInfoFunc)(int* size, double** ring, int* index);

struct BeatService {
    int32_t version;  // kServiceTableVersion
    int32_t reserved0;
    int32_t reserved1;
    uint8_t reserved2[12];
    BeatInitFunc Init;
    BeatCloseFunc Close;
    BeatAnalyzeFunc Analyze;
    BeatGetBeatTimeFunc GetBeatTime;
    BeatSetBeatTimeFunc SetBeatTime;
    BeatGetBeatsPerMinutesFunc GetBeatsPerMinutes;
    BeatGetResonatorInfoFunc getResonatorInfo;
    BeatGetBeatInfoFunc GetBeatInfo;  // always null
};

static_assert(sizeof(BeatService) == 88, "BeatService is 88 bytes");
static_assert(offsetof(BeatService, version) == 0, "BeatService version word");
static_assert(offsetof(BeatService, reserved0) == 4, "BeatService word 4");
static_assert(offsetof(BeatService, reserved1) == 8, "BeatService word 8");
static_assert(offsetof(BeatService, reserved2) == 12, "BeatService bytes 12");
static_assert(offsetof(BeatService, Init) == 24, "BeatService::Init");
static_assert(offsetof(BeatService, Close) == 32, "BeatService::Close");
static_assert(offsetof(BeatService, Analyze) == 40, "BeatService::Analyze");
static_assert(offsetof(BeatService, GetBeatTime) == 48, "BeatService::GetBeatTime");
static_assert(offsetof(BeatService, SetBeatTime) == 56, "BeatService::SetBeatTime");
static_assert(offsetof(BeatService, GetBeatsPerMinutes) == 64, "BeatService::GetBeatsPerMinutes");
static_assert(offsetof(BeatService, getResonatorInfo) == 72, "BeatService::getResonatorInfo");
static_assert(offsetof(BeatService, GetBeatInfo) == 80, "BeatService::GetBeatInfo");
static_assert(sizeof(bool) == 1, "the table's truth values are one byte");

#endif
