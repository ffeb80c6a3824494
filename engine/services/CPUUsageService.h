#pragma once

#include <cstdint>
#include <string>

// Measures the processor load of the machine between two calls, from the
// kernel's tick counters summed over all processors.
class CPUUsageService {
public:
    // The counters are read from statPath, in the layout of Linux's /proc/stat.
    explicit CPUUsageService(std::string statPath = "/proc/stat");
    virtual ~CPUUsageService() = default;

    // The busy share since the last call in percent, truncated; the first call
    // measures since the machine started, and a call after which no tick has
    // passed answers the last share again. -1 when the counters cannot be read,
    // which keeps the previous reading as the base of the next one.
    int getCPUUsage();

    // The ticks spent in user, system, idle and nice states, from the text of
    // a /proc/stat file. Time waiting for input and output counts as idle and
    // interrupt and stolen time as system, as other kernels report them.
    static bool parseLoadTicks(const std::string& text, uint64_t& user, uint64_t& system, uint64_t& idle,
                               uint64_t& nice);

private:
    bool readLoadTicks(uint64_t& user, uint64_t& system, uint64_t& idle, uint64_t& nice) const;

    std::string statPath;
    uint64_t lastTotalTicks;
    uint64_t lastIdleTicks;
    int lastUsage = 0;
};
