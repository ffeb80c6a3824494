#pragma once

// The plug-in's clock, angle helpers, the plug-in-wide lock and its log
// ("trell-script.log", standard output and, for context lines, the host console).

#include <cstdint>
#include <string>

struct gfx_context;

// Milliseconds of a monotonic clock as 32 bits that wrap.
uint32_t GetTime();
// True once now has passed deadline; correct across the 32-bit wrap.
inline bool TimePassed(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) > 0; }

double SystSinus(double degrees);
double SystCosinus(double degrees);

// Holds the plug-in-wide recursive mutex while it lives; does nothing before
// the plug-in is initialised.
class ScriptLock {
public:
    ScriptLock();
    ~ScriptLock();
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

private:
    void* mutex;
};

// Formats at most 1024 bytes and logs them; a line feed is added when missing.
// Without a context the text also goes to standard output.
void ScriptDumpLogMessage(gfx_context* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for a finished text, written literally.
void ScriptDumpLogText(gfx_context* context, const char* text);
// Writes a finished line to the log file and, for a context whose audio input
// is bound, to the host console. Lines beyond the rate limit are dropped and counted.
void DumpToLog(const char* text, gfx_context* context);
// Opens the log file once per process; true when it is open.
bool OpenLog();
// The log file's path, empty before it is opened.
std::string LogPath();
// Script Print: the text, literally, to standard output and the log.
void ScriptPrintString(const std::string& text);
