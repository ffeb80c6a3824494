#include "NodeThread.h"

#include <pthread.h>

#include <chrono>

#include "NetworkLab.h"

namespace {
// The header in front of the LED bytes of a pixel message.
constexpr size_t kPixelHeaderBytes = 24;
}  // namespace

NodeThread::~NodeThread() { stop(); }

bool NodeThread::start(NetworkLab& lab, SimulatedLedNode::Config config, std::string* why) {
    running = true;
    thread = std::thread(&NodeThread::run, this, &lab, std::move(config));
    // The node's sockets are open within a few milliseconds; 10 s at most.
    for (int round = 0; round < 1000; ++round) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (started != 0) {
                if (started < 0 && why) *why = failure;
                return started > 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (why) *why = "the simulated node did not start";
    return false;
}

void NodeThread::stop() {
    running = false;
    if (thread.joinable()) thread.join();
}

NodeThread::Seen NodeThread::seen() {
    std::lock_guard<std::mutex> lock(mutex);
    return latest;
}

void NodeThread::forgetPixels() {
    std::lock_guard<std::mutex> lock(mutex);
    forget = true;
    latest.lastPixels.clear();
}

void NodeThread::run(NetworkLab* lab, SimulatedLedNode::Config config) {
    // Named, so that the program's own count of its threads leaves it out.
    pthread_setname_np(pthread_self(), "simulated-node");
    NamespaceGuard inside(*lab, false);
    std::unique_ptr<SimulatedLedNode> node;
    std::string why;
    if (inside.ok()) {
        config.address = lab->nodeAddress(0);
        node = std::make_unique<SimulatedLedNode>(config);
        if (!node->start(&why)) node.reset();
    } else {
        why = "the node's thread is not in the lab's node namespace";
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = node ? 1 : -1;
        failure = why;
    }
    if (!node) return;
    // Until stopped; every round waits at most 20 ms.
    while (running) {
        node->poll(20);
        std::lock_guard<std::mutex> lock(mutex);
        latest.discoveryRequests = node->discoveryRequests();
        latest.connectionsAccepted = node->connectionsAccepted();
        latest.pixelMessages = node->pixelMessageCount();
        latest.brokenStreams = node->brokenStreams();
        if (forget) {
            node->clearRecords();
            forget = false;
        }
        const auto& messages = node->pixelMessages();
        if (!messages.empty() && messages.back().bytes.size() >= kPixelHeaderBytes)
            latest.lastPixels.assign(messages.back().bytes.begin() + kPixelHeaderBytes, messages.back().bytes.end());
        // Only the last message matters here; the rest would grow for the whole run.
        if (messages.size() > 64) node->clearRecords();
    }
}
