#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "FileContents.h"
#include "RecordingLogger.h"
#include "TempHome.h"
#include "common/TerminationSignalWatcher.h"
#include "core/PendingClose.h"
#include "core/Trace.h"

namespace {

// The handlers are installed only in the child processes of these tests: the
// test program itself keeps the default actions.
class SignalHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    // Runs in the child: the program's handlers, then the signals one after the other.
    static void signalInTurn(const std::string& log, std::initializer_list<int> numbers, int statusAfter) {
        TerminationSignalWatcher::install();
        TerminationSignalWatcher::logTo(log);
        for (int number : numbers) ::kill(::getpid(), number);
        std::_Exit(statusAfter);
    }

    TempHome home;
    const std::string log = home.path() + "/log/log.txt";
};

// The logger's stamp of a moment, in the zone of the TZ variable.
std::string stampOf(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

struct SecondSignalCase {
    const char* name;
    int first;
    int second;
    // A POSIX zone: the handler stamps its line without asking for the zone.
    const char* zone;
};

const SecondSignalCase kSecondSignalCases[] = {
    {"two SIGTERMs, UTC", SIGTERM, SIGTERM, "UTC0"},
    {"SIGINT then SIGTERM, five and a half hours east", SIGINT, SIGTERM, "XST-5:30"},
    {"SIGHUP then SIGINT, eight hours west", SIGHUP, SIGINT, "YST8"},
    {"SIGTERM then SIGHUP, a day's end east", SIGTERM, SIGHUP, "ZST-14"},
};

TEST_F(SignalHandlerTest, ASecondSignalBeforeTheFirstIsTakenUpEndsTheProgramAtOnceAndSaysWhy) {
    const char* savedZone = std::getenv("TZ");
    const std::string restore = savedZone ? savedZone : "";
    for (const SecondSignalCase& c : kSecondSignalCases) {
        SCOPED_TRACE(c.name);
        std::remove(log.c_str());
        setenv("TZ", c.zone, 1);
        tzset();
        const std::time_t before = std::time(nullptr);
        EXPECT_EXIT(signalInTurn(log, {c.first, c.second}, 0), ::testing::ExitedWithCode(128 + c.second), "")
            << c.name << ": expected to end with status " << 128 + c.second;
        const std::time_t after = std::time(nullptr);

        const std::string text = readFile(log);
        const std::string head = "Lumivane ERR ";
        const std::string tail = ">  Signal " + std::to_string(c.second) +
                                 " ends the program at once: the close asked for by the signal before has not begun \n";
        const size_t stampLength = std::string("2026-01-01 00:00:00").size();
        ASSERT_TRUE(text.size() == head.size() + stampLength + tail.size() && text.rfind(head, 0) == 0 &&
                    text.compare(head.size() + stampLength, std::string::npos, tail) == 0)
            << c.name << ": expected one line saying why the program ended; the log holds:\n" << text;
        const std::string stamp = text.substr(head.size(), stampLength);
        bool inTime = false;
        std::string stamps;
        for (std::time_t moment = before; moment <= after + 1; ++moment) {
            inTime = inTime || stamp == stampOf(moment);
            stamps += " " + stampOf(moment);
        }
        EXPECT_TRUE(inTime) << c.name << ": the line is stamped " << stamp << ", expected one of" << stamps;
    }
    if (savedZone)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(SignalHandlerTest, OneSignalLeavesTheCloseToTheProgram) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        std::remove(log.c_str());
        EXPECT_EXIT(signalInTurn(log, {number}, 3), ::testing::ExitedWithCode(3), "")
            << "signal " << number << " alone must not end the program";
        EXPECT_EQ(readFile(log), "") << "signal " << number << " alone must leave the log as it is";
    }
}

// What the close taken up from one signal decides, told by the exit status of
// the child it ran in: its line said it saves nothing (1), writes are held (2),
// the signal was taken up (4).
enum ClosePart { SaysItSavesNothing = 1, HoldsWrites = 2, TakenUp = 4 };

struct CloseCase {
    const char* what;
    bool openedWhole;  // before the signal
    int expected;
};

const CloseCase kCloseCases[] = {
    // Nothing looked for the signal (the window being built, the grid filled,
    // the layout restored): no work was found stopped.
    {"a signal while the start's open has not run whole", false, SaysItSavesNothing | HoldsWrites | TakenUp},
    {"a signal after the start's open ran whole", true, TakenUp},
};

// Runs in a child started afresh (the application object of its own main):
// the program's handlers, a start under way, one SIGTERM taken up by the loop.
[[noreturn]] void closeOnSignal(bool openedWhole) {
    PendingClose::clear();
    auto logger = std::make_shared<RecordingLogger>();
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    TerminationSignalWatcher::install();
    TerminationSignalWatcher watcher;
    PendingClose::openingBegins();
    if (openedWhole) PendingClose::openedWhole();
    ::kill(::getpid(), SIGTERM);
    QDeadlineTimer limit(60000);
    while (watcher.lastSignal() == 0 && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    int parts = (logger->contains("The close saves nothing: the project was not fully opened") ? SaysItSavesNothing : 0) |
                (PendingClose::writesHeld() ? HoldsWrites : 0) | (watcher.lastSignal() == SIGTERM ? TakenUp : 0);
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    std::_Exit(parts);
}

TEST(SignalCloseTest, ACloseBeforeTheStartsOpenRanWholeSaysItSavesNothingAndHoldsWrites) {
    // The child needs the Qt event loop: a fresh process, not a fork of this one.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const CloseCase& c : kCloseCases) {
        EXPECT_EXIT(closeOnSignal(c.openedWhole), ::testing::ExitedWithCode(c.expected), "")
            << c.what << ": expected the parts " << c.expected;
    }
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
