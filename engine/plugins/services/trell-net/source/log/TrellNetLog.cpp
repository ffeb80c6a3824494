/*
 * Writes the plug-in's text log. Each formatted message passes through writeText to the open file,
 * to standard output while echo is on, and to the observer when one is set, all held in file-level
 * globals. File output appears only between TrellNetStartLog and TrellNetStopLog.
 * TrellNetLogLimiter keeps a fixed table of per-kind timestamps, and TrellNetLimitedLog asks it
 * before formatting anything. The remaining functions build XDG paths, sleep through signal
 * interruptions and copy untrusted text with control bytes replaced.
 */
#include "log/TrellNetLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

FILE* gTrellNetLogFile = nullptr;
bool gEcho = true;
TrellNetLogObserver gObserver = nullptr;
void* gObserverContext = nullptr;

void writeText(const char* text) {
    if (gTrellNetLogFile) fputs(text, gTrellNetLogFile);
    if (gEcho) fputs(text, stdout);
    if (gObserver) gObserver(text, gObserverContext);
}

// mkdir -p for the folders leading to a file path.
void makeParentFolders(const char* path) {
    char buffer[1024];
    // A path that does not fit in 1024 bytes creates no folders at all, rather than a truncated
    // tree.
    if (snprintf(buffer, sizeof buffer, "%s", path) >= (int)sizeof buffer) return;
    // Starting past the first byte skips the leading '/' of an absolute path; each later '/' is
    // cut briefly to create that prefix. The last component, the file name, is never created, and
    // mkdir failures such as an existing folder are ignored.
    for (char* p = buffer + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        mkdir(buffer, 0755);
        *p = '/';
    }
}

bool xdgPath(char* out, size_t size, const char* variable, const char* fallback, const char* folder, const char* leaf) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    const char* base = getenv(variable);
    int n;
    // Only an absolute value counts; an unset, empty or relative variable falls back to the folder
    // under HOME.
    if (base && base[0] == '/') {
        n = snprintf(out, size, "%s/%s%s", base, folder, leaf);
    } else {
        const char* home = getenv("HOME");
        if (!home || !home[0]) return false;
        n = snprintf(out, size, "%s/%s/%s%s", home, fallback, folder, leaf);
    }
    // snprintf returns the length it wanted, so with size 10 a 12-character path gives n 12 and
    // the output is emptied instead of left cut short.
    if (n < 0 || (size_t)n >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

void TrellNetStartLog(const char* path) {
    if (!path) return;
    // Any open file is closed first; mode "w" starts the new file empty.
    TrellNetStopLog();
    makeParentFolders(path);
    gTrellNetLogFile = fopen(path, "w");
}

void TrellNetStopLog() {
    if (gTrellNetLogFile) fclose(gTrellNetLogFile);
    gTrellNetLogFile = nullptr;
}

void TrellNetFlushLog() {
    if (gTrellNetLogFile) fflush(gTrellNetLogFile);
    if (gEcho) fflush(stdout);
}

namespace {

int writeFormatted(const char* format, va_list args) {
    char buffer[1024];
    // Text longer than 1023 characters reaches the outputs cut short, but the returned n is the
    // full length.
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n >= 0) writeText(buffer);
    return n;
}

}  // namespace

int TrellNetLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = writeFormatted(format, args);
    va_end(args);
    return n;
}

namespace {

int64_t monotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

bool TrellNetLogLimiter::allow(const void* site, const void* reason, uint32_t* leftOut) {
    if (leftOut) *leftOut = 0;
    // setClock lets tests drive time; without it the monotonic clock is used.
    const int64_t now = clock_ ? clock_() : monotonicMicros();
    Slot* slot = nullptr;
    // Kinds are matched by pointer identity of both site and reason, with a linear search of the
    // used slots.
    for (int i = 0; i < used_ && !slot; ++i)
        if (slots_[i].site == site && slots_[i].reason == reason) slot = &slots_[i];
    if (!slot) {
        if (used_ < kSlots) {
            slot = &slots_[used_++];
            *slot = {site, reason, now, 0};
            return true;
        }
        // More kinds than slots: the last slot stands for all the others.
        slot = &slots_[kSlots - 1];
    }
    if (now - slot->last < period_) {
        ++slot->left_out;
        ++left_out_total_;
        return false;
    }
    // The count is reported once and then reset, so the next written line reports only what was
    // refused after it.
    if (leftOut) *leftOut = slot->left_out;
    slot->left_out = 0;
    slot->last = now;
    return true;
}

int TrellNetLimitedLog(TrellNetLogLimiter& limiter, const void* site, const void* reason, const char* format, ...) {
    uint32_t leftOut = 0;
    if (!limiter.allow(site, reason, &leftOut)) return 0;
    va_list args;
    va_start(args, format);
    const int n = writeFormatted(format, args);
    va_end(args);
    // The note goes out through the unlimited TrellNetLog, only after the message itself was
    // formatted.
    if (n >= 0 && leftOut) TrellNetLog("(%u more like it left out)\n", leftOut);
    return n;
}

void TrellNetError(const char* text, int error) {
    TrellNetLog("%s", text);
    TrellNetLog(" : %d : %s \n", error, strerror(error));
}

// errno is read when this runs, so any call between the failure and this one can change what is
// reported.
void TrellNetError(const char* text) { TrellNetError(text, errno); }

void TrellNetMillisecSleep(int ms) {
    if (ms <= 0) return;
    // Example: 1500 ms becomes 1 s and 500,000,000 ns.
    timespec t{ms / 1000, (long)(ms % 1000) * 1000000L};
    // nanosleep writes the time still left into t, so a retry after a signal sleeps only the
    // remainder.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

void TrellNetSetLogEcho(bool echo) { gEcho = echo; }

void TrellNetSetLogObserver(TrellNetLogObserver observer, void* context) {
    gObserver = observer;
    gObserverContext = context;
}

bool TrellNetLogPath(char* out, size_t size) {
    return xdgPath(out, size, "XDG_STATE_HOME", ".local/state", "Zandrel/Lumivane", "/TrellNet.txt");
}

bool TrellNetPreferencesFolder(char* out, size_t size) {
    return xdgPath(out, size, "XDG_CONFIG_HOME", ".config", "Lumivane", "");
}

void TrellNetCopyText(char* out, size_t outSize, const void* src, size_t srcSize) {
    if (!out || outSize == 0) return;
    const unsigned char* s = static_cast<const unsigned char*>(src);
    size_t n = 0;
    if (s) {
        // Copying stops at srcSize, at a NUL, or when one byte is left for the terminator; with
        // outSize 4, at most 3 bytes are copied.
        while (n < srcSize && n + 1 < outSize && s[n] != 0) {
            // Bytes below 0x20 and 0x7F become '?'; bytes from 0x80 up pass unchanged.
            out[n] = (s[n] < 0x20 || s[n] == 0x7F) ? '?' : (char)s[n];
            ++n;
        }
    }
    out[n] = '\0';
}
