#pragma once

#include <memory>
#include <string>

class EventRecorder;
class NodeThread;
class QuillamapInterface;

// The simulated LED node the program must find: one output of 8 x 4 RGB LEDs.
inline constexpr unsigned kNodeId = 2612;
inline constexpr const char* kNodeName = "End-to-end node";
inline constexpr int kNodeWidth = 8;
inline constexpr int kNodeHeight = 4;

// The program the test main started, for the tests that drive it: its main
// window, the simulated LED node in the lab, the fresh home it runs in and a
// recorder of the engine events the tests wait for.
struct RunningProgram {
    QuillamapInterface* window = nullptr;
    NodeThread* node = nullptr;
    std::shared_ptr<EventRecorder> recorder;
    std::string home;

    // The program's log ("log.txt") as it is now.
    std::string log() const;
    // Whether the program has taken up a closing signal: its close is timed
    // from there, since a loaded machine may take long to get that far.
    bool signalTakenUp() const { return log().find(kSignalTakenUpLine) != std::string::npos; }

    static constexpr const char* kSignalTakenUpLine = "Closing on signal";
};

RunningProgram& runningProgram();

// A story that needs files in the fresh home before the program starts (a
// project as the user brings it along) defines this; main calls it, when
// defined, after the home is made and before the program runs.
void prepareHomeBeforeStart(const std::string& home) __attribute__((weak));
// A story that checks the home once the program has closed defines this; main
// calls it, when defined, after the close, and fails with what it answers
// unless that is empty.
std::string checkHomeAfterClose(const std::string& home) __attribute__((weak));
// A story that needs the program's shipped folders to differ (a pattern
// script only it plays) defines this: it lays a tree of the program's own in
// the home, of links to the built one, and answers the program's path there;
// main runs the program from that path instead of the built one.
std::string programTreeInHome(const std::string& home, const std::string& builtProgram) __attribute__((weak));
