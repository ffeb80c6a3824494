#ifndef LUMIVANE_PLUGIN_HEADERS_SERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_SERVICES_H

// Service codes and the common head of every service table.

#include <cstddef>
#include <cstdint>

#include "com.h"

constexpr int32_t kServiceFFmpeg = fourCharCode("FFMP");
constexpr int32_t kServiceBlitter = fourCharCode("BLIT");
constexpr int32_t kServiceTrellNet = fourCharCode("TRLN");
constexpr int32_t kServiceTrellScript = fourCharCode("TSCR");
constexpr int32_t kServiceImage = fourCharCode("JPEG");
constexpr int32_t kServiceBeat = fourCharCode("BTRK");
constexpr int32_t kServiceAudioInput = fourCharCode("AUIN");
constexpr int32_t kServiceEffects = fourCharCode("EFFX");
constexpr int32_t kServiceEvents = fourCharCode("EVNT");
constexpr int32_t kServiceMidi = fourCharCode("MIDI");
constexpr int32_t kServiceArtNet = fourCharCode("ARTN");

static_assert(kServiceBlitter == 0x424C4954, "'BLIT'");
static_assert(kServiceEffects == 0x45464658, "'EFFX'");
static_assert(kServiceFFmpeg == 0x46464D50, "'FFMP'");
static_assert(kServiceImage == 0x4A504547, "'JPEG'");
static_assert(kServiceBeat == 0x4254524B, "'BTRK'");
static_assert(kServiceAudioInput == 0x4155494E, "'AUIN'");
static_assert(kServiceEvents == 0x45564E54, "'EVNT'");
static_assert(kServiceMidi == 0x4D494449, "'MIDI'");
static_assert(kServiceArtNet == 0x4152544E, "'ARTN'");

// Every service table starts with this version word.
constexpr int32_t kServiceTableVersion = 0x10000;

// The head shared by the service tables of this system: the version word, then
// reserved words, then the communicator of the initialising call at 0x18.
struct ServiceTable {
    int32_t version;
    int32_t reserved0;
    int32_t reserved1;
    uint8_t reserved2[12];
    EffectCommunicator* communicator;
};

static_assert(sizeof(ServiceTable) == 0x20, "ServiceTable head is 32 bytes");
static_assert(offsetof(ServiceTable, version) == 0, "ServiceTable::version");
static_assert(offsetof(ServiceTable, communicator) == 0x18, "ServiceTable::communicator");

#endif
