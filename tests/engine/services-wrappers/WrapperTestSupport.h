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

#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceWrapper.h"
#include "core/Trace.h"

// Collects the user errors and plug-in lines written while it is installed.
class RecordingLogger : public LoggerServiceWrapper {
public:
    void pluginLogger(const char* text) override { add(plugin, text); }
    void Dump(const wchar_t*, va_list) override {}
    void Dump(const char*, va_list) override {}
    void UserLog(const wchar_t*, va_list) override {}
    void UserLog(const char* format, va_list arguments) override { add(logs, format, arguments); }
    void UserError(const wchar_t*, va_list) override {}
    void UserError(const char* format, va_list arguments) override { add(errors, format, arguments); }

    std::vector<std::string> userErrors() {
        std::lock_guard<std::mutex> guard(mutex);
        return errors;
    }

private:
    void add(std::vector<std::string>& to, const char* format, va_list arguments) {
        char line[1024];
        std::vsnprintf(line, sizeof line, format, arguments);
        add(to, static_cast<const char*>(line));
    }
    void add(std::vector<std::string>& to, const char* text) {
        std::lock_guard<std::mutex> guard(mutex);
        to.push_back(text);
    }
    std::mutex mutex;
    std::vector<std::string> errors, logs, plugin;
};

// Installs a RecordingLogger behind Trace for the life of a test.
class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override { T_StaticSingleton<Trace>::Instance().setLogger(logger); }
    void TearDown() override { T_StaticSingleton<Trace>::Instance().setLogger(nullptr); }
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

// Plug-in lines that reach the host's application log callback.
struct PluginLog {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void callback(const char* text) {
        std::string t = text;
        if (t != "\n") lines().push_back(t);
    }
};

// A private plug-ins folder holding copies of built plug-ins, and the registry
// that loaded them. The registry closes the libraries when it goes.
class PluginRegistry {
public:
    explicit PluginRegistry(const std::vector<std::string>& plugins) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-wrappers-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        folder += "/";
        for (const std::string& name : plugins) {
            std::string built = std::string(LUMIVANE_TEST_PLUGIN_DIR) + name + ".so";
            if (!std::filesystem::exists(built)) {
                missing = built;
                return;
            }
            std::filesystem::copy_file(built, folder + name + ".so");
        }
        registry.reset(Init_EffectsRegistry(folder.c_str()));
        registry->startServices();
    }
    ~PluginRegistry() {
        // The program never ends its services; a test does, so that what the
        // plug-ins built at initialisation is freed before they are unloaded.
        if (registry)
            for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
        registry.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void* service(int code) const { return registry ? registry->getService(code) : nullptr; }

    std::string missing;  // the plug-in that was not built, if any
    std::string folder;
    std::unique_ptr<CEffectRegistry> registry;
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
