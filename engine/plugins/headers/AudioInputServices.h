#ifndef LUMIVANE_PLUGIN_HEADERS_AUDIOINPUTSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_AUDIOINPUTSERVICES_H

// The 'AUIN' audio-input service table. Every caller opens an input of its
// own: the program for its level meter, the script renderer once per script
// that asks for sound. An input delivers blocks of interleaved signed 16-bit
// samples to the one callback set on it, on a thread of the service's own,
// from Start until Close. Every offset and width below is part of the plug-in
// interface.

#include <cstddef>
#include <cstdint>

#include "services.h"

// What an input delivers: always two interleaved channels (a mono source is
// doubled), kAudioInputBlockFrames frames a block, so one block fills the
// script renderer's 4096-byte buffer exactly.
constexpr int kAudioInputChannels = 2;
constexpr int kAudioInputBlockFrames = 1024;
constexpr int kAudioInputBlockBytes = kAudioInputBlockFrames * kAudioInputChannels * 2;
static_assert(kAudioInputBlockBytes == 4096, "one block is 4096 bytes");

// Called on the input's own thread with one block. The samples are the
// service's and valid only during the call; frames x channels of them.
// sampleRate is in frames per second; user is the value given with the callback.
// The callback must not call Close on its own input.
typedef void (*AudioInputCallback)(short* samples, int frames, int channels, int sampleRate, void* user);

// Opens an input on the current source: the wave file set with SetWaveSource,
// else the one named by the environment variable kAudioInputWaveVariable, else
// the default capture device. Answers an opaque handle, or null when there is
// no input (no capture device, an unreadable file); a later Open tries again.
typedef void* (*AudioInputOpenFunc)();
// Starts delivering blocks to the callback. Answers 0, or -1 for an unknown
// handle, a handle without a callback or one already started.
typedef int (*AudioInputStartFunc)(void* handle);
// Stops the input and releases the handle: when it returns no callback of this
// input runs any more, and the handle must not be used again. An unknown or
// null handle is ignored.
typedef void (*AudioInputCloseFunc)(void* handle);
// Sets the callback and its user value; before Start only. Answers 0, or -1
// for an unknown handle, a null callback or an input already started.
typedef int (*AudioInputSetCallbackFunc)(void* handle, AudioInputCallback callback, void* user);
// Writes the sample rate and channel count the input delivers (either pointer
// may be null). Answers 0, or -1 for an unknown handle.
typedef int (*AudioInputGetFormatFunc)(void* handle, int* sampleRate, int* channels);
// The setting that chooses a wave file (16-bit PCM .wav, played in real time
// and looped) instead of the capture device for the inputs opened from now on;
// null or an empty path goes back to the environment variable or the device.
// The path is copied. Answers 0, or -1 for a path longer than
// kAudioInputMaxPathBytes.
typedef int (*AudioInputSetWaveSourceFunc)(const char* path);

constexpr const char* kAudioInputWaveVariable = "LUMIVANE_AUDIO_WAV";
constexpr int kAudioInputMaxPathBytes = 4096;

struct AudioInputService {
    ServiceTable head;
    AudioInputOpenFunc Open;
    AudioInputStartFunc Start;
    AudioInputCloseFunc Close;
    AudioInputSetCallbackFunc SetCallback;
    AudioInputGetFormatFunc GetFormat;
    AudioInputSetWaveSourceFunc SetWaveSource;
};

static_assert(sizeof(AudioInputService) == 0x50, "AudioInputService is 80 bytes");
static_assert(offsetof(AudioInputService, head.version) == 0x00, "AudioInputService version word");
static_assert(offsetof(AudioInputService, head.reserved0) == 0x04, "AudioInputService word 0x04");
static_assert(offsetof(AudioInputService, head.reserved1) == 0x08, "AudioInputService word 0x08");
static_assert(offsetof(AudioInputService, head.reserved2) == 0x0C, "AudioInputService bytes 0x0C");
static_assert(offsetof(AudioInputService, head.communicator) == 0x18, "AudioInputService communicator");
static_assert(offsetof(AudioInputService, Open) == 0x20, "AudioInputService::Open");
static_assert(offsetof(AudioInputService, Start) == 0x28, "AudioInputService::Start");
static_assert(offsetof(AudioInputService, Close) == 0x30, "AudioInputService::Close");
static_assert(offsetof(AudioInputService, SetCallback) == 0x38, "AudioInputService::SetCallback");
static_assert(offsetof(AudioInputService, GetFormat) == 0x40, "AudioInputService::GetFormat");
static_assert(offsetof(AudioInputService, SetWaveSource) == 0x48, "AudioInputService::SetWaveSource");
static_assert(sizeof(short) == 2, "samples are 16-bit");

#endif
