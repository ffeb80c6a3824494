#include "common/TerminationSignalWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "core/PendingClose.h"
#include "core/Trace.h"

namespace {

// Where the close asked for by a signal stands; the handler reads it.
enum CloseState : int { NoSignal, SignalNotTakenUp, SignalTakenUp };

int pipeEnds[2] = {-1, -1};
std::atomic<void (*)()> callOnSignalArrival{nullptr};
std::atomic<int> closeState{NoSignal};
std::atomic<int> logFile{-1};
// Seconds east of UTC: the handler may not ask the time zone (it locks).
std::atomic<long> utcOffset{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long>::is_always_lock_free,
              "the signal handler reads these");

void rememberUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) utcOffset.store(local.tm_gmtoff);
}

// A line built in the handler: no allocation, no locale, no stdio.
struct HandlerLine {
    char text[256];
    size_t length = 0;

    void add(const char* part) {
        while (*part && length < sizeof text) text[length++] = *part++;
    }
    void add(const char* part, size_t count) {
        for (size_t i = 0; i < count && length < sizeof text; ++i) text[length++] = part[i];
    }
    void addNumber(long value, int width) {
        char digits[24];
        int count = 0;
        bool negative = value < 0;
        unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest && count < 20);
        while (count < width && count < 20) digits[count++] = '0';
        if (negative && length < sizeof text) text[length++] = '-';
        while (count > 0 && length < sizeof text) text[length++] = digits[--count];
    }
    // The logger's stamp, "2017-07-11 09:21:38", in local time.
    void addTimeStamp() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        long long seconds = static_cast<long long>(now.tv_sec) + utcOffset.load();
        long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
        long long ofDay = seconds - days * 86400;
        // Civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
        long long z = days + 719468;
        long long era = (z >= 0 ? z : z - 146096) / 146097;
        long long dayOfEra = z - era * 146097;
        long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        long long monthIndex = (5 * dayOfYear + 2) / 153;
        long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
        long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
        long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        addNumber(static_cast<long>(year), 4);
        add("-");
        addNumber(static_cast<long>(month), 2);
        add("-");
        addNumber(static_cast<long>(day), 2);
        add(" ");
        addNumber(static_cast<long>(ofDay / 3600), 2);
        add(":");
        addNumber(static_cast<long>(ofDay / 60 % 60), 2);
        add(":");
        addNumber(static_cast<long>(ofDay % 60), 2);
    }
    void writeTo(int fd) const {
        size_t done = 0;
        while (fd >= 0 && done < length) {
            ssize_t written = ::write(fd, text + done, length - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            done += static_cast<size_t>(written);
        }
    }
};

// A signal on top of a close that has not begun or not ended: whatever holds
// the GUI thread, the user's wish to stop must win. Says why in the logger's
// two formats, then ends without running anything of the program's.
[[noreturn]] void endAtOnce(int number, int state) {
    HandlerLine prefix;
    prefix.add("Lumivane ERR ");
    prefix.addTimeStamp();
    prefix.add(">");
    HandlerLine message;
    message.add("Signal ");
    message.addNumber(number, 1);
    message.add(state == SignalNotTakenUp
                    ? " ends the program at once: the close asked for by the signal before has not begun"
                    : " ends the program at once: the close under way has not ended");

    HandlerLine console = prefix;
    console.add(message.text, message.length);
    console.add("\n");
    console.writeTo(STDOUT_FILENO);
    HandlerLine file = prefix;
    file.add("  ");
    file.add(message.text, message.length);
    file.add(" \n");
    file.writeTo(logFile.load());
    ::_exit(128 + number);
}

void onSignal(int number) {
    int saved = errno;
    int state = NoSignal;
    if (!closeState.compare_exchange_strong(state, SignalNotTakenUp)) endAtOnce(number, state);
    // Decided now, before the start can go on to write anything: a close that
    // comes before the open ran whole saves nothing. Then long work on the GUI
    // thread (a project's open) looks for the request between elements and
    // stops, so that the pipe is read soon.
    PendingClose::closeBegins();
    PendingClose::request();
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
    rememberUtcOffset();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    // One handler at a time: a second signal waits for the first one's write.
    sigemptyset(&action.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        if (::sigaction(number, &action, nullptr) != 0) return false;
    return true;
}

void TerminationSignalWatcher::callOnSignal(void (*call)()) { callOnSignalArrival.store(call); }

bool TerminationSignalWatcher::logTo(const std::string& path) {
    rememberUtcOffset();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    int previous = logFile.exchange(fd);
    if (previous >= 0) ::close(previous);
    return true;
}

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
    // From here a further signal means that the close hangs.
    closeState.store(SignalTakenUp);
    T_StaticSingleton<Trace>::Instance().UserLog("Closing on signal %d", received);
    // An open stopped for the close, or one that had not run whole when the
    // close came, left the model or the window half built: the close writes
    // none of it, the user's files stay as they were.
    PendingClose::closeBegins();
    if (PendingClose::writesHeld())
        T_StaticSingleton<Trace>::Instance().UserLog("The close saves nothing: the project was not fully opened");
    if (window) window->close();
    // Ends every running event loop, a dialog's included, also before the
    // main loop has started.
    QCoreApplication::exit(0);
}
