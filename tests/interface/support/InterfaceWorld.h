/*
 * Each test's SetUp gives the file system service a program path inside the temporary home, resets
 * the event bus and service manager singletons, builds a fresh Application and starts the services
 * over it. It then puts the recording logger into the trace singleton and subscribes the recorder
 * to every signal. TearDown resets the same singletons and drops the logger and the program path,
 * so no listener, service or logger carries over into the next test. post and listen go straight
 * to the bus singleton, and derived worlds call this SetUp and TearDown around their own.
 */
#pragma once

// What the interface tests share: a fresh temporary home and model with the
// in-process services, a logger that keeps its lines, and a recorder of every
// event posted on the bus.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "RecordingLogger.h"
#include "TempHome.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"

class InterfaceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane");
        std::filesystem::create_directories(home.path() + "/bin");
        EventBus& bus = T_StaticSingleton<EventBus>::Instance();
        bus.reset();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.reset();
        application = std::make_shared<Application>("/bin/Lumivane");
        services.initServices(application);
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        recorder = std::make_shared<EventRecorder>();
        // Signal values run from 0 up to kSignalListCount - 1; with a count of 3 the recorder
        // hears 0, 1 and 2.
        for (int signal = 0; signal < kSignalListCount; ++signal) everySignal.push_back(static_cast<Signal>(signal));
        bus.addListener(recorder, static_cast<int>(everySignal.size()), everySignal.data());
    }

    void TearDown() override {
        T_StaticSingleton<EventBus>::Instance().reset();
        T_StaticSingleton<ServiceManager>::Instance().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        FileSystemServiceImpl::setAppPathForTesting("");
    }

    void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
    void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
    void listen(const std::shared_ptr<EventListener>& listener) {
        T_StaticSingleton<EventBus>::Instance().addListener(listener);
    }

    TempHome home;
    std::shared_ptr<Application> application;
    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<EventRecorder> recorder;
    std::vector<Signal> everySignal;
};
