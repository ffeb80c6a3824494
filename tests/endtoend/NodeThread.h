#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimulatedLedNode.h"

class NetworkLab;

// A simulated LED node answering on a thread of its own inside the lab's node
// namespace, while the program runs on the test's main thread. What the node
// saw is read through snapshots, never from the node itself.
class NodeThread {
public:
    struct Seen {
        int discoveryRequests = 0;
        int connectionsAccepted = 0;
        uint64_t pixelMessages = 0;
        int brokenStreams = 0;
        // The LED bytes of the last pixel message (its header left out).
        std::vector<uint8_t> lastPixels;
    };

    NodeThread() = default;
    ~NodeThread();
    NodeThread(const NodeThread&) = delete;
    NodeThread& operator=(const NodeThread&) = delete;

    // Starts the node in the node namespace; false with the reason when it cannot.
    bool start(NetworkLab& lab, SimulatedLedNode::Config config, std::string* why);
    void stop();
    Seen seen();
    // Forgets the pixels seen so far, so that the next snapshot holds only newer ones.
    void forgetPixels();

private:
    void run(NetworkLab* lab, SimulatedLedNode::Config config);

    std::thread thread;
    std::atomic<bool> running{false};
    std::mutex mutex;
    Seen latest;
    bool forget = false;
    // Set by the node's thread once it knows whether the node started.
    int started = 0;  // 0 not yet, 1 yes, -1 no
    std::string failure;
};
