#pragma once

#include <sys/types.h>

#include <string>

// A virtual X display (Xvfb) of its own, 1920x1080, reachable only through its
// local socket. The server picks a free display number and tells it through a
// pipe, so that test programs running side by side never race for one.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits (at most 20 s) until it takes connections.
    bool start(const std::string& program, std::string* why);
    // Ends the server and waits for it (at most 10 s, then it is killed).
    void stop();
    // ":N", for DISPLAY.
    const std::string& name() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};
