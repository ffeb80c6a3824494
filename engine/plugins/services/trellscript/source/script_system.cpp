/*
 * Supplies the plug-in's monotonic millisecond clock, degree-based sine and cosine, the scoped
 * lock on the shared service mutex, and its logging. Each log line is formatted into a fixed
 * 1024-byte buffer and passed to deliver. deliver admits the line through one process-wide token
 * bucket, then writes it to the log file, to standard output when no context is given, and to the
 * host console when the context has audio input bound. The log file is opened once per process
 * under the user's state folder, truncated on opening, and capped in size. Lines refused by the
 * bucket are counted and reported before the next accepted one.
 */
#include "script_system.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "PluginEntry.h"
#include "script_gfx_context.h"
#include "trell_script_service.h"

namespace {

// A script printing every frame must not flood the disk or the console.
constexpr int kLinesPerSecond = 200;
// The bucket holds up to 500 tokens and refills at 200 per second, so a burst of 500 lines passes
// at once, then about one line every 5 ms.
constexpr int kLineBurst = 500;
// Counted from the bytes of written lines; once the cap is reached, one notice is written and the
// file takes no more.
constexpr long kMaxLogFileBytes = 32L * 1024 * 1024;
constexpr size_t kLineBytes = 1024;

FILE* gLogFile = nullptr;
std::string gLogPath;
std::once_flag gLogOnce;

struct RateLimit {
    std::mutex mutex;
    double tokens = kLineBurst;
    uint32_t last = 0;
    bool started = false;
    long dropped = 0;
    long written = 0;
    bool full = false;
};

RateLimit& rateLimit() {
    static RateLimit limit;
    return limit;
}

// Takes one line's token; reports how many lines were dropped since the last
// accepted one so the log says so.
bool admitLine(long& droppedBefore) {
    RateLimit& limit = rateLimit();
    std::lock_guard<std::mutex> guard(limit.mutex);
    uint32_t now = GetTime();
    if (!limit.started) {
        limit.started = true;
        limit.last = now;
    }
    // Unsigned subtraction gives the right gap even when the 32-bit clock wraps between calls; for
    // example, 50 ms elapsed adds 10 tokens.
    uint32_t elapsed = now - limit.last;
    limit.last = now;
    limit.tokens = std::min<double>(kLineBurst, limit.tokens + elapsed * (kLinesPerSecond / 1000.0));
    if (limit.tokens < 1.0) {
        ++limit.dropped;
        return false;
    }
    limit.tokens -= 1.0;
    droppedBefore = limit.dropped;
    limit.dropped = 0;
    return true;
}

// The user's state folder, as the program's own log folder is found.
std::filesystem::path logFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::filesystem::path base;
    // Only absolute paths are taken; with neither an absolute state folder nor an absolute HOME,
    // the path is empty and no log file is opened.
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::filesystem::path(home) / ".local" / "state";
    }
    return base / "Zandrel" / "Lumivane";
}

void writeFileLine(const char* text) {
    if (!OpenLog()) return;
    RateLimit& limit = rateLimit();
    size_t length = std::strlen(text);
    {
        std::lock_guard<std::mutex> guard(limit.mutex);
        if (limit.full) return;
        if (limit.written + static_cast<long>(length) > kMaxLogFileBytes) {
            limit.full = true;
            std::fputs("trell-script: log file is full; later lines are not written\n", gLogFile);
            std::fflush(gLogFile);
            return;
        }
        limit.written += static_cast<long>(length);
    }
    std::fputs(text, gLogFile);
    std::fflush(gLogFile);
}

void formatLine(char* line, size_t size, const char* format, va_list arguments) {
    int n = std::vsnprintf(line, size, format, arguments);
    if (n < 0) {
        line[0] = 0;
        return;
    }
    size_t length = std::strlen(line);
    // The line feed is added only when it and the terminator still fit, so a line cut at 1023
    // bytes ends without one; an empty line stays empty.
    if (length >= 1 && length <= size - 2 && line[length - 1] != '\n') {
        line[length] = '\n';
        line[length + 1] = 0;
    }
}

// Every line passes the rate limit once, whichever of the three places it goes to.
void deliver(const char* text, gfx_context* context, bool toStdout) {
    long dropped = 0;
    if (!admitLine(dropped)) return;
    // Written before the admitted line, so the note comes first in the file.
    if (dropped > 0) {
        char note[96];
        std::snprintf(note, sizeof note, "trell-script: %ld log lines dropped (too many lines)\n", dropped);
        writeFileLine(note);
    }
    if (toStdout) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    writeFileLine(text);
    if (context && context->audioInput) plugin_entry::log(text);
}

}  // namespace

uint32_t GetTime() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncation to 32 bits makes the value wrap about every 49.7 days; compare values with
    // TimePassed.
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

// Example: SystSinus(90) is 1 and SystCosinus(180) is -1.
double SystSinus(double degrees) { return std::sin(degrees * M_PI / 180.0); }
double SystCosinus(double degrees) { return std::cos(degrees * M_PI / 180.0); }

ScriptLock::ScriptLock() : mutex(gTrellScriptServices.mutex) {
    if (mutex) pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex));
}

ScriptLock::~ScriptLock() {
    if (mutex) pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
}

bool OpenLog() {
    std::call_once(gLogOnce, [] {
        std::filesystem::path folder = logFolder();
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path path = folder / "trell-script.log";
        // Mode "w" empties the previous run's log; because of call_once, a failed open is not
        // retried later in the process.
        gLogFile = std::fopen(path.c_str(), "w");
        if (gLogFile) gLogPath = path.string();
    });
    return gLogFile != nullptr;
}

std::string LogPath() {
    OpenLog();
    return gLogPath;
}

void DumpToLog(const char* text, gfx_context* context) {
    if (text) deliver(text, context, false);
}

void ScriptDumpLogMessage(gfx_context* context, const char* format, ...) {
    char line[kLineBytes];
    va_list arguments;
    va_start(arguments, format);
    formatLine(line, sizeof line, format, arguments);
    va_end(arguments);
    // Only a null context echoes to standard output; lines of a running context go to the file and
    // the console instead.
    deliver(line, context, context == nullptr);
}

void ScriptDumpLogText(gfx_context* context, const char* text) {
    if (!text) return;
    // Written as data, never as a format.
    ScriptDumpLogMessage(context, "%s", text);
}

void ScriptPrintString(const std::string& text) { ScriptDumpLogText(nullptr, text.c_str()); }
