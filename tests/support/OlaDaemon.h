#pragma once

// An OLA daemon (olad) of a test's own, in the network namespace of the thread
// that starts it: a fresh configuration folder with every hardware and network
// plug-in of olad switched off, no web server, its RPC on a loopback port of
// its own (so that parallel tests do not meet), run as the package's own user
// (olad refuses root) and killed when it is stopped, when this object goes or
// when the thread that started it ends. Header only: process handling alone,
// no OLA library. A failure says why with the last lines of olad's log, which
// can grow by megabytes a second when olad is in trouble.

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LogTail.h"
#include "Patience.h"

class OlaDaemon {
public:
    static constexpr const char* kProgram = "/usr/bin/olad";
    static constexpr const char* kUser = "olad";

    // Whether olad and its user are installed; why not otherwise.
    static bool available(std::string* why) {
        if (access(kProgram, X_OK) != 0) {
            *why = std::string(kProgram) + " is not installed (Debian package ola)";
            return false;
        }
        if (!getpwnam(kUser)) {
            *why = std::string("there is no user ") + kUser + " (Debian package ola)";
            return false;
        }
        return true;
    }

    // CI installs the package (scripts/setup.sh): there a missing olad fails the test instead of skipping it.
    static bool required() {
        const char* ci = std::getenv("CI");
        return ci && std::strcmp(ci, "true") == 0;
    }

    // A loopback TCP port nothing listens on now.
    static uint16_t freePort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        uint16_t port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        return port;
    }

    explicit OlaDaemon(uint16_t port) : rpcPort(port) {}
    ~OlaDaemon() { stop(); }
    OlaDaemon(const OlaDaemon&) = delete;
    OlaDaemon& operator=(const OlaDaemon&) = delete;

    uint16_t port() const { return rpcPort; }
    bool running() const { return pid > 0; }

    // Starts olad and waits (at most 30 s) until it takes connections; not
    // when loopback is down, where nothing ever could.
    bool start(std::string* why) {
        if (running()) return true;
        if (!available(why)) return false;
        const passwd* user = getpwnam(kUser);
        const uid_t uid = user->pw_uid;
        const gid_t gid = user->pw_gid;
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-olad-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            *why = "no temporary folder for olad";
            return false;
        }
        folder = pattern;
        if (chown(folder.c_str(), uid, gid) != 0) {
            *why = "cannot hand " + folder + " to the olad user";
            return false;
        }
        // Nothing but the RPC server: no device or network plug-in reaches out.
        for (const char* plugin : kPlugins) {
            const std::string file = folder + "/ola-" + plugin + ".conf";
            std::ofstream(file) << "enabled = false\n";
            if (chown(file.c_str(), uid, gid) != 0) {
                *why = "cannot hand " + file + " to the olad user";
                return false;
            }
        }
        const std::string logFile = folder + "/olad.log";
        const std::string portText = std::to_string(rpcPort);
        std::vector<std::string> arguments = {"olad", "-c", folder, "--no-http", "-r", portText, "-l", "3"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid = fork();
        if (pid < 0) {
            pid = 0;
            *why = "fork failed";
            return false;
        }
        if (pid == 0) {
            // Only async-signal-safe calls from here on.
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
            // Set after the user change, which would clear it: olad dies with the thread that started it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(125);
            int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                dup2(log, STDOUT_FILENO);
                dup2(log, STDERR_FILENO);
            }
            execv(kProgram, argv.data());
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(30));
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                *why = "olad ended at start (status " + std::to_string(status) + "): " + log();
                return false;
            }
            const int refused = connectError();
            if (refused == 0) return true;
            if (refused == ENETUNREACH) {
                *why = "loopback is down, olad cannot be reached on port " + portText + ": " + log();
                stop();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        *why = "olad did not take connections on port " + portText + " in time: " + log();
        stop();
        return false;
    }

    // Ends olad (asked first, then killed) and removes its folder.
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(10));
            bool ended = false;
            while (!ended && std::chrono::steady_clock::now() < deadline) {
                ended = waitpid(pid, nullptr, WNOHANG) == pid;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            pid = 0;
        }
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            folder.clear();
        }
    }

    // The last lines olad logged.
    std::string log() const { return "last lines of its log:\n" + logTail(folder + "/olad.log"); }

private:
    // olad's plug-ins in the Debian package.
    static constexpr const char* kPlugins[] = {
        "artnet", "dummy",  "e131",    "espnet",  "ftdidmx", "gpio",       "karate",   "kinet",
        "milinst", "opendmx", "openpixelcontrol", "osc", "pathport", "renard", "sandnet", "shownet",
        "spi",    "stageprofi", "uartdmx", "usbdmx", "usbserial", "nanoleaf", "dmx4linux"};

    // 0 when olad takes a connection, the connection's error otherwise.
    int connectError() const {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return errno;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(rpcPort);
        const int error = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
        close(fd);
        return error;
    }

    uint16_t rpcPort;
    pid_t pid = 0;
    std::string folder;
};
