// The test's own olad when it cannot serve: a failure message carries the end
// of olad's log, never all of it (a daemon in trouble can log hundreds of
// megabytes), and with loopback down the start gives up at once.

#include <gtest/gtest.h>
#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "LogTail.h"
#include "OlaDaemon.h"
#include "TempHome.h"

namespace {

std::string numberedLines(int from, int to) {
    std::string text;
    for (int line = from; line <= to; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

TEST(OlaDaemonLog, AFailureMessageCarriesOnlyTheLastLinesOfTheLog) {
    struct Case {
        const char* what;
        std::string content;  // the log file; none when it is "-"
        size_t lines;
        std::string expected;
    };
    const std::string longLine(1 << 20, 'x');
    const Case cases[] = {
        {"a long log", numberedLines(1, 100000), 20, numberedLines(99981, 100000)},
        {"a short log", numberedLines(1, 3), 20, numberedLines(1, 3)},
        {"no newline at the end", "first\nsecond\nthird", 2, "second\nthird"},
        {"one line of a megabyte", longLine, 20, "..." + longLine.substr(0, kLogTailBytes)},
        {"an empty log", "", 20, ""},
        {"no log", "-", 20, ""},
    };
    TempHome home;
    for (const Case& c : cases) {
        const std::string file = home.path() + "/olad.log";
        std::remove(file.c_str());
        if (c.content != "-") std::ofstream(file, std::ios::binary) << c.content;
        const std::string tail = logTail(file, c.lines);
        EXPECT_LE(tail.size(), kLogTailBytes + 3) << c.what;
        EXPECT_EQ(tail, c.expected) << c.what;
    }
}

TEST(OlaDaemonLog, WithLoopbackDownTheStartGivesUpAtOnceWithTheEndOfTheLog) {
    std::string why;
    if (!OlaDaemon::available(&why)) {
        if (OlaDaemon::required()) FAIL() << why;
        GTEST_SKIP() << "no olad to start: " << why;
    }
    // A thread of its own in a fresh network namespace, whose loopback is
    // down; olad is its child there and ends with it.
    bool started = true;
    int unshareError = 0;
    std::thread outside([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            unshareError = errno;
            return;
        }
        OlaDaemon daemon(OlaDaemon::freePort());
        started = daemon.start(&why);
    });
    outside.join();
    if (unshareError == EPERM) GTEST_SKIP() << "no network namespace may be made here";
    ASSERT_EQ(unshareError, 0);
    EXPECT_FALSE(started);
    EXPECT_NE(why.find("loopback is down"), std::string::npos) << why;
    EXPECT_LT(why.size(), 2 * kLogTailBytes) << why.substr(0, 2000);
}

}  // namespace
