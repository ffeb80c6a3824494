#pragma once

// For benchmarks that run the whole program in their own process: its window
// on the offscreen platform with one 1920x1080 screen, and what the process
// holds while it runs. Header only.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ProgramProcess {

// The offscreen platform with one 1920x1080 screen, and a runtime folder of
// the home's, for a program started in this process from now on.
inline void useOffscreenScreen(const std::string& home) {
    const std::string screen = home + "/screen.json";
    std::ofstream(screen) << "{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": 1920, "
                             "\"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    const std::string runtime = home + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// A field of /proc/self/status as a number (its first figure); -1 when missing.
inline double statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr);
    return -1;
}

// Resident memory of this process in MiB; -1 when unknown.
inline double residentMB() {
    const double kB = statusField("VmRSS");
    return kB < 0 ? -1 : kB / 1024.0;
}

// Threads of this process; -1 when unknown.
inline int threads() { return static_cast<int>(statusField("Threads")); }

}  // namespace ProgramProcess
