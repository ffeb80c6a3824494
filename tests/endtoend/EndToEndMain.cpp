// The whole program end to end. Inside private network namespaces with a
// simulated LED node, on a virtual display of its own and in a fresh home,
// the program runs as its main runs it, is driven by the tests from inside
// its event loop and closed through its window; then its exit status, its
// threads, its child processes and its log are checked.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>


#include "Driving.h"
#include "EventRecorder.h"
#include "core/EventBus.h"
#include "NetworkLab.h"
#include "NodeThread.h"
#include "QuillamapInterface.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "VirtualDisplay.h"
#include "common/ProgramShutdown.h"
#include "common/ProgramStartup.h"
#include "common/TerminationSignalWatcher.h"
#include "core/FileSystemServiceImpl.h"
#include "core/OpenFiles.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;

// The engine events the tests wait for; frames are left out, they would pile up.
const Signal kRecorded[] = {MappingSelectionChanged};

RunningProgram gProgram;

struct Outcome {
    int exitCode = -1;
    int testsFailed = 1;
    int threadsLeft = -1;
};

// The program as main runs it, with the tests run once its event loop runs
// and the window closed after them as the user closes it. Only the program's
// path (for its plug-ins and shipped files) and the revision line differ.
Outcome runTheProgram(NetworkLab& lab, std::string program) {
    Outcome outcome;
    // Every thread the program starts lives in the lab's server namespace,
    // where its LED network server finds the node; the display is reached
    // through its socket file.
    if (!lab.enterServer()) {
        std::fprintf(stderr, "FAILED: the program's thread is not in the lab's server namespace\n");
        return outcome;
    }
    char* argv[] = {program.data(), nullptr};
    outcome.exitCode = runProgram(1, argv, "end-to-end", "", [&outcome](QWidget& window) {
        gProgram.window = static_cast<QuillamapInterface*>(&window);
        gProgram.recorder = std::make_shared<EventRecorder>();
        T_StaticSingleton<EventBus>::Instance().addListener(
            gProgram.recorder, static_cast<int>(std::size(kRecorded)), const_cast<Signal*>(kRecorded));
        outcome.testsFailed = RUN_ALL_TESTS();
        gProgram.window = nullptr;
        window.close();
    });
    outcome.threadsLeft = ProgramShutdown::countProgramThreads();
    lab.leave();
    return outcome;
}

}  // namespace

RunningProgram& runningProgram() { return gProgram; }

std::string RunningProgram::log() const { return readFile(logFileInHome(home, "log.txt")); }

int main(int argc, char** argv) {
    // First, as in the program: a stop asked for at any time (a test timeout)
    // ends in an orderly shutdown.
    TerminationSignalWatcher::install();
    OpenFiles::raiseSoftLimit();
    ::testing::InitGoogleTest(&argc, argv);
    std::string why;
    if (!NetworkLab::available(&why)) {
        std::printf("Skipped: %s\n", why.c_str());
        return kSkipped;
    }
    if (!fs::exists(LUMIVANE_XVFB)) {
        std::printf("Skipped: no virtual display server (Xvfb)\n");
        return kSkipped;
    }
    NetworkLab lab;
    if (!lab.create(1, &why)) {
        std::fprintf(stderr, "FAILED: %s\n", why.c_str());
        return 1;
    }
    VirtualDisplay display;
    if (!display.start(LUMIVANE_XVFB, &why)) {
        std::fprintf(stderr, "FAILED: %s\n", why.c_str());
        return 1;
    }
    // The home is fresh (tests/support/ProcessHome.cpp made it); the runtime
    // folder goes inside it.
    gProgram.home = std::getenv("HOME");
    const std::string runtime = gProgram.home + "/runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (prepareHomeBeforeStart) prepareHomeBeforeStart(gProgram.home);
    // The program's own tree: plug-ins, shared resources and archives are found
    // beside the built program, as when it runs from build/bin.
    const std::string program =
        programTreeInHome ? programTreeInHome(gProgram.home, LUMIVANE_PROGRAM) : std::string(LUMIVANE_PROGRAM);
    if (program.empty()) {
        std::fprintf(stderr, "FAILED: the story's program tree could not be laid\n");
        return 1;
    }
    FileSystemServiceImpl::setAppPathForTesting(program);

    NodeThread node;
    SimulatedLedNode::Config config;
    config.deviceId = kNodeId;
    config.name = kNodeName;
    config.width = kNodeWidth;
    config.height = kNodeHeight;
    if (!node.start(lab, config, &why)) {
        std::fprintf(stderr, "FAILED: %s\n", why.c_str());
        return 1;
    }
    gProgram.node = &node;

    // Threads that carry the process's name before the program starts are not
    // the program's (a sanitizer's own thread); none may be added for good.
    const int threadsBefore = ProgramShutdown::countProgramThreads();
    const Outcome outcome = runTheProgram(lab, program);
    node.stop();
    gProgram.node = nullptr;
    display.stop();

    int failures = outcome.testsFailed != 0 ? 1 : 0;
    auto fail = [&failures](const std::string& text) {
        std::fprintf(stderr, "FAILED: %s\n", text.c_str());
        failures = 1;
    };
    if (outcome.exitCode != 0) fail("the program's event loop ended with " + std::to_string(outcome.exitCode));
    if (checkHomeAfterClose) {
        const std::string wrong = checkHomeAfterClose(gProgram.home);
        if (!wrong.empty()) fail(wrong);
    }
    if (outcome.threadsLeft != threadsBefore) {
        std::string threads;
        for (const auto& task : fs::directory_iterator("/proc/self/task"))
            threads += " " + task.path().filename().string() + ":" + readFile(task.path() / "comm");
        fail(std::to_string(outcome.threadsLeft) + " program threads are still running after the shutdown; threads:" +
             threads);
    }
    const std::string log = gProgram.log();
    if (threadsBefore == 0 && log.find("program threads are still running") != std::string::npos)
        fail("the shutdown logged threads left");
    // Nothing the program started outlives it: no thread has a child process left.
    std::string children;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) children += readFile(task.path() / "children");
    if (children.find_first_not_of(" \n") != std::string::npos) fail("child processes are left: " + children);
    if (failures == 0) std::printf("The program ran, closed with status 0 and left no threads or processes\n");
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(stdout);
    // As the program does: leaks are looked for while the plug-ins are still
    // loaded as they were for the whole run.
    __lsan_do_leak_check();
#endif
    return failures;
}
