#pragma once

#include <cstddef>

// The plug-in's own text log. Messages carry their own line breaks; nothing is
// prefixed. Lines go to the log file (when open) and to standard output.

void TrellNetStartLog(const char* path = nullptr);
void TrellNetStopLog();
void TrellNetFlushLog();
int TrellNetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TrellNetError(const char* text);
void TrellNetError(const char* text, int error);
void TrellNetMillisecSleep(int ms);

// Standard output echo can be switched off (benchmarks, harness runs).
void TrellNetSetLogEcho(bool echo);

// Every formatted message is also handed to the observer, when one is set
// (tests use it to see what was logged).
typedef void (*TrellNetLogObserver)(const char* text, void* context);
void TrellNetSetLogObserver(TrellNetLogObserver observer, void* context);

// "$XDG_STATE_HOME/Zandrel/Lumivane/TrellNet.txt", or "~/.local/state/Zandrel/Lumivane/TrellNet.txt":
// beside the host's own "log.txt".
// False when no home folder is known or the path does not fit.
bool TrellNetLogPath(char* out, size_t size);

// "$XDG_CONFIG_HOME/Lumivane", or "~/.config/Lumivane" (no trailing separator).
bool TrellNetPreferencesFolder(char* out, size_t size);

// Copies at most srcSize bytes of a fixed-size text field from a message, stopping
// at the first NUL, always terminating; control characters become '?', so a
// hostile node name cannot run past its field or garble the log.
void TrellNetCopyText(char* out, size_t outSize, const void* src, size_t srcSize);
