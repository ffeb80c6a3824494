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

// Runs body(thread index, iteration) on two threads at once.
template <typename Body>
void runOnTwoThreads(int iterations, Body body) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < iterations; ++i) body(t, i);
        });
    go.store(true);
    for (std::thread& thread : threads) thread.join();
}
