#pragma once

#include <cstddef>
#include <cstdint>

// The plug-in's own text log. Messages carry their own line breaks; nothing is
// prefixed. Lines go to the log file (when open) and to standard output.

void TrellNetStartLog(const char* path = nullptr);
void TrellNetStopLog();
void TrellNetFlushLog();
int TrellNetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TrellNetError(const char* text);
void TrellNetError(const char* text, int error);
void TrellNetMillisecSleep(int ms);

// Lines about faults that another machine can repeat at will (junk datagrams,
// broken records): the first line of each kind is written, then at most one per
// period, followed by how many like it were left out meanwhile. A kind is the
// place that logs (the address of a static object there) and, where a place has
// several, the fault's reason (a static text): so a flood cycling through every
// reason still writes a bounded number of lines.
class TrellNetLogLimiter {
public:
    static constexpr int64_t kDefaultPeriodMicros = 10000000;
    explicit TrellNetLogLimiter(int64_t periodMicros = kDefaultPeriodMicros) : period_(periodMicros) {}
    // True when a line of this kind may be written now; `leftOut` gets the lines
    // of the kind left out since the last one written.
    bool allow(const void* site, const void* reason, uint32_t* leftOut = nullptr);
    void setPeriod(int64_t periodMicros) { period_ = periodMicros; }
    // The clock (monotonic microseconds); tests give their own.
    void setClock(int64_t (*now)()) { clock_ = now; }
    // Lines left out in all, since construction.
    uint64_t leftOutTotal() const { return left_out_total_; }

private:
    struct Slot {
        const void* site;
        const void* reason;
        int64_t last;
        uint32_t left_out;
    };
    static constexpr int kSlots = 24;
    int64_t period_;
    int64_t (*clock_)() = nullptr;
    Slot slots_[kSlots] = {};
    int used_ = 0;
    uint64_t left_out_total_ = 0;
};

// TrellNetLog through a limiter (see above).
int TrellNetLimitedLog(TrellNetLogLimiter& limiter, const void* site, const void* reason, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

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
