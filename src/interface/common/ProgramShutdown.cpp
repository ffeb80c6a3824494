#include "common/ProgramShutdown.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QTranslator>
#include <QWidget>

#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"

namespace {

std::string readTaskFile(const std::string& path, size_t limit) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    std::string text(limit, '\0');
    size_t read = std::fread(text.data(), 1, limit, file);
    std::fclose(file);
    text.resize(read);
    return text;
}

std::string threadName(const std::string& task) {
    std::string name = readTaskFile(task + "/comm", 63);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
    return name;
}

// A sanitizer's runtime starts a thread of its own, named like the process,
// with every signal blocked; the program's threads take signals.
bool blocksEverySignal(const std::string& task) {
    const std::string status = readTaskFile(task + "/status", 4096);
    const std::string key = "\nSigBlk:";
    const size_t at = status.find(key);
    if (at == std::string::npos) return false;
    const unsigned long long blocked = std::strtoull(status.c_str() + at + key.size(), nullptr, 16);
    // The standard signals but the two no thread can block.
    const unsigned long long all = ((1ull << 31) - 1) & ~(1ull << (SIGKILL - 1)) & ~(1ull << (SIGSTOP - 1));
    return (blocked & all) == all;
}

}  // namespace

ProgramShutdown::~ProgramShutdown() { shutDown(); }

void ProgramShutdown::setTranslator(QTranslator* t) { translator = t; }

void ProgramShutdown::setMainWindow(std::unique_ptr<QWidget> w) { window = std::move(w); }

void ProgramShutdown::setApplication(std::shared_ptr<Application> a) { application = std::move(a); }

void ProgramShutdown::shutDown() {
    if (done) return;
    done = true;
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
    const std::string self = std::to_string(gettid());
    const std::string processName = threadName("/proc/self/task/" + self);
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    int count = 0;
    while (dirent* entry = readdir(tasks)) {
        std::string id = entry->d_name;
        if (id == "." || id == ".." || id == self) continue;
        const std::string task = "/proc/self/task/" + id;
        if (threadName(task) == processName && !blocksEverySignal(task)) ++count;
    }
    closedir(tasks);
    return count;
}
