#include "common/ProgramShutdown.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <QTranslator>
#include <QWidget>

#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"

namespace {

std::string threadName(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    char buffer[64] = {0};
    size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    std::string name(buffer, read);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
    return name;
}

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer starts a thread of its own with the process's first thread,
// named like the thread that starts it. Started here, before anything else
// starts a thread, under a name of its own, it is not counted as the program's.
__attribute__((constructor)) void nameTheSanitizerThread() {
    char name[16] = {0};
    prctl(PR_GET_NAME, name);
    prctl(PR_SET_NAME, "tsan runtime");
    std::thread([] {}).join();
    prctl(PR_SET_NAME, name);
}
#endif

}  // namespace

ProgramShutdown::~ProgramShutdown() { shutDown(); }

void ProgramShutdown::setTranslator(QTranslator* t) { translator = t; }

void ProgramShutdown::setMainWindow(std::unique_ptr<QWidget> w) { window = std::move(w); }

void ProgramShutdown::setApplication(std::shared_ptr<Application> a) { application = std::move(a); }

void ProgramShutdown::shutDown() {
    if (done) return;
    done = true;
    // A pattern script stuck in a call would hold its engine thread, which the
    // closing handlers join, until its time limit.
    T_StaticSingleton<ServiceManager>::Instance().abortScripts();
    // Delivered synchronously on this thread, which holds no lock: the
    // controllers join their engine threads inside their handlers.
    T_StaticSingleton<EventBus>::Instance().postSignal(ApplicationClosing);
    T_StaticSingleton<ServiceManager>::Instance().stop();
    delete translator;
    translator = nullptr;
    window.reset();
    application.reset();
    int left = countProgramThreads();
    if (left > 0) T_StaticSingleton<Trace>::Instance().UserError("Shutdown: %d program threads are still running", left);
}

int ProgramShutdown::countProgramThreads() {
    // The engine's threads keep the process's name; the toolkit names its own.
    std::string self = "/proc/self/task/" + std::to_string(gettid());
    std::string processName = threadName(self + "/comm");
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    int count = 0;
    while (dirent* entry = readdir(tasks)) {
        std::string id = entry->d_name;
        if (id == "." || id == ".." || id == std::to_string(gettid())) continue;
        if (threadName("/proc/self/task/" + id + "/comm") == processName) ++count;
    }
    closedir(tasks);
    return count;
}
