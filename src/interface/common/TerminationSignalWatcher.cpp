#include "common/TerminationSignalWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "core/Trace.h"

namespace {

int pipeEnds[2] = {-1, -1};
std::atomic<void (*)()> callOnSignalArrival{nullptr};

void onSignal(int number) {
    int saved = errno;
    char byte = static_cast<char>(number);
    // Nothing to do when the pipe is full: a close is on its way already.
    ssize_t written = ::write(pipeEnds[1], &byte, 1);
    (void)written;
    if (void (*call)() = callOnSignalArrival.load()) call();
    errno = saved;
}

}  // namespace

bool TerminationSignalWatcher::install() {
    if (pipeEnds[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        if (::sigaction(number, &action, nullptr) != 0) return false;
    return true;
}

void TerminationSignalWatcher::callOnSignal(void (*call)()) { callOnSignalArrival.store(call); }

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] < 0) return;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::readSignal);
}

TerminationSignalWatcher::~TerminationSignalWatcher() = default;

void TerminationSignalWatcher::watch(QWidget* w) { window = w; }

void TerminationSignalWatcher::readSignal() {
    char byte = 0;
    bool any = false;
    while (::read(pipeEnds[0], &byte, 1) == 1) {
        received = static_cast<unsigned char>(byte);
        any = true;
    }
    if (!any) return;
    // Should the shutdown hang, the next signal ends the program at once.
    for (int number : {SIGINT, SIGTERM, SIGHUP}) ::signal(number, SIG_DFL);
    T_StaticSingleton<Trace>::Instance().UserLog("Closing on signal %d", received);
    if (window) window->close();
    // Ends every running event loop, a dialog's included, also before the
    // main loop has started.
    QCoreApplication::exit(0);
}
