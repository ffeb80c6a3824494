/*
 * Reads the first line of a /proc/stat-style file, splits it into tick counters and turns their
 * growth since the previous call into a busy percentage. getCPUUsage keeps the last total, idle
 * and percentage between calls, so its result depends on how calls are spaced.
 */
#include "services/CPUUsageService.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

CPUUsageService::CPUUsageService(std::string statPath)
    : statPath(std::move(statPath)), lastTotalTicks(0), lastIdleTicks(0) {}

bool CPUUsageService::parseLoadTicks(const std::string& text, uint64_t& user, uint64_t& system, uint64_t& idle,
                                     uint64_t& nice) {
    // The first line sums all processors: "cpu  user nice system idle iowait irq softirq steal ...".
    std::string line = text.substr(0, text.find('\n'));
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    if (label != "cpu") return false;
    uint64_t values[8] = {};
    int count = 0;
    std::string field;
    while (count < 8 && fields >> field) {
        // A leading sign or other text is rejected before strtoull, which would accept "-1" and
        // wrap it. A value too large sets ERANGE and fails just below.
        if (field.empty() || field[0] < '0' || field[0] > '9') return false;
        errno = 0;
        char* end = nullptr;
        unsigned long long value = std::strtoull(field.c_str(), &end, 10);
        if (errno != 0 || !end || *end != '\0') return false;
        values[count++] = value;
    }
    // Fewer than four counters fail, and counters 5 to 8 that are absent stay zero in the sums.
    // For example, "cpu 100 5 50 800 20 3 2 0" gives user 100, nice 5, system 55 and idle 820.
    if (count < 4) return false;
    user = values[0];
    nice = values[1];
    system = values[2] + values[5] + values[6] + values[7];
    idle = values[3] + values[4];
    return true;
}

bool CPUUsageService::readLoadTicks(uint64_t& user, uint64_t& system, uint64_t& idle, uint64_t& nice) const {
    std::ifstream file(statPath);
    if (!file) return false;
    std::string line;
    if (!std::getline(file, line)) return false;
    return parseLoadTicks(line, user, system, idle, nice);
}

int CPUUsageService::getCPUUsage() {
    uint64_t user = 0, system = 0, idle = 0, nice = 0;
    if (!readLoadTicks(user, system, idle, nice)) return -1;
    uint64_t total = user + system + idle + nice;
    // Without a tick in between there is nothing to measure: the last reading stands.
    if (total <= lastTotalTicks || idle < lastIdleTicks) {
        lastTotalTicks = total;
        lastIdleTicks = idle;
        return lastUsage;
    }
    // Example: a previous total of 1000 with 800 idle and a new total of 1200 with 950 idle give
    // 150/200 = 0.75 idle, hence 25 percent.
    float idleShare = static_cast<float>(idle - lastIdleTicks) / static_cast<float>(total - lastTotalTicks);
    lastTotalTicks = total;
    lastIdleTicks = idle;
    lastUsage = static_cast<int>((1.0f - idleShare) * 100.0f);
    return lastUsage;
}
