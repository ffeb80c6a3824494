#pragma once

#include "AudioInputServices.h"

// The engine's interface to the audio input ('AUIN'): the program opens one
// input for the level meter (and, when the beat tracker is there, to feed it).
class AudioInputServiceWrapper {
public:
    explicit AudioInputServiceWrapper(AudioInputService* table) : table(table) {}
    virtual ~AudioInputServiceWrapper() = default;

    // The input handle, null when there is no input.
    virtual void* start() = 0;
    virtual void stop() = 0;

    // Forwards to the service; -1 without the entry.
    int setCallback(void* handle, AudioInputCallback callback, void* user) {
        return table && table->SetCallback ? table->SetCallback(handle, callback, user) : -1;
    }

protected:
    AudioInputService* table;
};
