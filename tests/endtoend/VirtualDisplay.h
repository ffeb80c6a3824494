#pragma once

#include <sys/types.h>

#include <string>

// A virtual X display (Xvfb) of its own, 1920x1080, reachable only through its
// local socket. Its clients may sit in another network namespace, where they
// reach it through its socket file rather than its abstract socket: so the
// number is one far above those other displays pick from, and the server's
// own lock file keeps it from being taken twice, whichever namespace asks.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits (at most 20 s per number tried) until it takes connections.
    bool start(const std::string& program, std::string* why);
    // Ends the server and waits for it (at most 10 s, then it is killed).
    void stop();
    // ":N", for DISPLAY.
    const std::string& name() const { return display; }

private:
    // One try with display number; false when the server ended (the number is taken) or never answered.
    bool startOn(const std::string& program, int number);

    pid_t pid = -1;
    std::string display;
};
