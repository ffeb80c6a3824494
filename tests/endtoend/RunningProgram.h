#pragma once

#include <memory>
#include <string>

class EventRecorder;
class NodeThread;
class QuillamapInterface;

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
};

RunningProgram& runningProgram();
