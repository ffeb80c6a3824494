#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Patience.h"
#include "RecordingLogger.h"
#include "PluginSandbox.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceWrapper.h"
#include "core/Trace.h"

// Installs a RecordingLogger behind Trace for the life of a test.
class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override { T_StaticSingleton<Trace>::Instance().setLogger(logger); }
    void TearDown() override { T_StaticSingleton<Trace>::Instance().setLogger(nullptr); }
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};


// Detects two calls inside a fake plug-in at once. Each recorded call stays
// inside for a moment so that unserialised callers would meet there.
class OverlapProbe {
public:
    void enter() {
        if (inside.fetch_add(1) != 0) overlapped.store(true);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void leave() { inside.fetch_sub(1); }
    bool overlapSeen() const { return overlapped.load(); }
    void clear() {
        inside.store(0);
        overlapped.store(false);
    }

private:
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};

// Runs body(thread index, iteration) on the given number of threads at once.
template <typename Body>
void runOnThreads(int count, int iterations, Body body) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < iterations; ++i) body(t, i);
        });
    go.store(true);
    for (std::thread& thread : threads) thread.join();
}

template <typename Body>
void runOnTwoThreads(int iterations, Body body) {
    runOnThreads(2, iterations, body);
}

// Holds each caller until `count` callers are inside at once, or a deadline
// passes; tells whether they ever were. Shows that calls are not serialised.
class MeetingPoint {
public:
    explicit MeetingPoint(int count) : count(count) {}
    void arrive() {
        int now = inside.fetch_add(1) + 1;
        if (now >= count) met.store(true);
        auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(5));
        while (!met.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        inside.fetch_sub(1);
    }
    bool wasMet() const { return met.load(); }

private:
    const int count;
    std::atomic<int> inside{0};
    std::atomic<bool> met{false};
};
