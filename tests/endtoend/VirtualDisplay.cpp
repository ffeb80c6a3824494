#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Patience.h"

namespace {

// Reaps the child when it has ended, waiting at most the given time.
bool waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (int round = 0; round < 100000; ++round) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() { stop(); }

bool VirtualDisplay::start(const std::string& program, std::string* why) {
    // Numbers from 400 on, spread by process so that test programs side by side
    // seldom try the same one; a taken number is passed over.
    constexpr int kFirst = 400;
    constexpr int kNumbers = 500;
    constexpr int kTries = 12;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int number = kFirst + (static_cast<int>(getpid()) * 7 + attempt * 37) % kNumbers;
        if (startOn(program, number)) return true;
    }
    if (why) *why = "the display server " + program + " did not start";
    return false;
}

bool VirtualDisplay::startOn(const std::string& program, int number) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    pid = fork();
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (pid == 0) {
        // The server's own session: a Ctrl-C reaches the test, which closes the
        // program first and the display last.
        setsid();
        // Nor does it outlive a test killed at its time limit.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int fd = dup(ready[1]);  // without close-on-exec
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const std::string displayText = ":" + std::to_string(number);
        const std::string fdText = std::to_string(fd);
        execl(program.c_str(), program.c_str(), displayText.c_str(), "-displayfd", fdText.c_str(), "-screen", "0",
              "1920x1080x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its number and a newline once it takes connections;
    // the pipe closes without them when it ends (its number is taken).
    std::string text;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(20));
    for (int round = 0; round < patience::scaled(400) && !ended && text.find('\n') == std::string::npos; ++round) {
        if (std::chrono::steady_clock::now() > end) break;
        pollfd p{ready[0], POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[16];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) ended = true;
        else text.append(buffer, static_cast<size_t>(got));
    }
    close(ready[0]);
    if (text != std::to_string(number) + "\n") {
        stop();
        return false;
    }
    display = ":" + std::to_string(number);
    return true;
}

void VirtualDisplay::stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!waitForExit(pid, patience::scaled(std::chrono::milliseconds(10000)))) {
        kill(pid, SIGKILL);
        waitForExit(pid, patience::scaled(std::chrono::milliseconds(5000)));
    }
    pid = -1;
}
