#pragma once

#include "com.h"

// One line into the host's plug-in log through the communicator's console
// function; nothing without a communicator. Text from outside (names, paths)
// only ever goes in as a "%s" argument. Lines longer than limit bytes are cut.
void midiLog(EffectCommunicator* communicator, size_t limit, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The same for lines that outside input can repeat without end (malformed
// messages, bad feedback calls): only the first few are written.
void midiLogLimited(EffectCommunicator* communicator, const char* format, ...) __attribute__((format(printf, 2, 3)));
