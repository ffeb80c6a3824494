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
    if (snprintf(buffer, sizeof buffer, "%s", path) >= (int)sizeof buffer) return;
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
    if (base && base[0] == '/') {
        n = snprintf(out, size, "%s/%s%s", base, folder, leaf);
    } else {
        const char* home = getenv("HOME");
        if (!home || !home[0]) return false;
        n = snprintf(out, size, "%s/%s/%s%s", home, fallback, folder, leaf);
    }
    if (n < 0 || (size_t)n >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

void TrellNetStartLog(const char* path) {
    if (!path) return;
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

int TrellNetLog(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return n;
    writeText(buffer);
    return n;
}

void TrellNetError(const char* text, int error) {
    TrellNetLog("%s", text);
    TrellNetLog(" : %d : %s \n", error, strerror(error));
}

void TrellNetError(const char* text) { TrellNetError(text, errno); }

void TrellNetMillisecSleep(int ms) {
    if (ms <= 0) return;
    timespec t{ms / 1000, (long)(ms % 1000) * 1000000L};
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
        while (n < srcSize && n + 1 < outSize && s[n] != 0) {
            out[n] = (s[n] < 0x20 || s[n] == 0x7F) ? '?' : (char)s[n];
            ++n;
        }
    }
    out[n] = '\0';
}
