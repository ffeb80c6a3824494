/*
 * Tests the plug-in's logging helpers: where the log and preferences paths resolve under a
 * temporary home, how messages are formatted and cut, the lap timer, bounded copying of fixed text
 * fields, and a limiter that writes one line per kind per period. Each test builds its own
 * TempHome or LogCapture, so the paths and captured text belong to that test alone. The limiter
 * test installs a fake clock through setClock so period boundaries can be stepped exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FileContents.h"
#include "Server/time/SimpleTimer.h"
#include "TempHome.h"
#include "TrellNetTestHelpers.h"
#include "log/TrellNetLog.h"

TEST(TrellNetLog, PathsFollowTheXdgFolders) {
    TempHome home;
    char path[1024];
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path);
    ASSERT_TRUE(TrellNetPreferencesFolder(path, sizeof path));
    EXPECT_EQ(home.path() + "/.config/Lumivane", path);

    // Removing XDG_STATE_HOME, and then setting it to a relative value, must both give the same
    // path as the first call, under the home's .local/state.
    unsetenv("XDG_STATE_HOME");
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path) << "falls back to ~/.local/state";
    setenv("XDG_STATE_HOME", "relative/state", 1);
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path) << "a relative value is not used";

    // Eight bytes cannot hold the path, so the call fails and leaves an empty string rather than a
    // partial path.
    char tiny[8];
    EXPECT_FALSE(TrellNetLogPath(tiny, sizeof tiny));
    EXPECT_STREQ("", tiny);
}

TEST(TrellNetLog, WritesMessagesAsFormattedAndStartsEmpty) {
    TempHome home;
    LogCapture quiet;
    char path[1024];
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    TrellNetStartLog(path);
    // The percent sign arrives as an argument, not as part of the format, so it must come out
    // unchanged.
    TrellNetLog("node %s\n", "100% bright");
    // 2000 characters exceed the message buffer: exactly 1023 must survive, followed directly by
    // the next entry, because the cut line has no newline of its own.
    TrellNetLog("%s", std::string(2000, 'x').c_str());
    TrellNetError("bind", 98);
    TrellNetStopLog();
    const std::string text = readFile(path);
    EXPECT_EQ(0u, text.find("node 100% bright\n"));
    EXPECT_NE(std::string::npos, text.find(std::string(1023, 'x') + "bind"))
        << "a long message is cut to 1023 characters";
    EXPECT_EQ(std::string::npos, text.find(std::string(1024, 'x')));
    EXPECT_NE(std::string::npos, text.find("bind : 98 : "));

    // Starting the log again on the same path truncates it, so only the second run's line remains.
    TrellNetStartLog(path);
    TrellNetLog("second run\n");
    TrellNetStopLog();
    EXPECT_EQ("second run\n", readFile(path)) << "starting again empties the log";
}

TEST(TrellNetLog, TimerMeasuresConsecutiveLaps) {
    SimpleTimer t;
    usleep(2000);
    // Each microSecSinceStart call starts a new lap, so the reading taken right after includes no
    // sleep and is smaller than the first, which includes the 2000 µs.
    const int64_t first = t.microSecSinceStart();
    const int64_t second = t.microSecSinceStart();
    EXPECT_GE(first, 2000);
    EXPECT_GE(second, 0);
    EXPECT_LT(second, first) << "the second lap starts where the first ended";
}

TEST(TrellNetLog, FixedTextFieldsAreCopiedBounded) {
    struct Case {
        const char* name;
        std::string field;
        size_t fieldSize;
        size_t outSize;
        std::string expected;
    };
    // An embedded NUL ends the copy after 3 characters; an unterminated 8-byte field is copied
    // whole when the output has room; a 4-byte output holds 3 characters plus a terminator;
    // newline and escape become '?'.
    const Case cases[] = {
        {"terminated", std::string("abc\0def", 7), 7, 16, "abc"},
        {"unterminated field", "abcdefgh", 8, 16, "abcdefgh"},
        {"output smaller than the field", "abcdefgh", 8, 4, "abc"},
        {"control characters", "a\nb\x1b", 4, 16, "a?b?"},
    };
    for (const Case& c : cases) {
        std::vector<char> field(c.field.begin(), c.field.end());
        char out[16];
        TrellNetCopyText(out, c.outSize, field.data(), c.fieldSize);
        EXPECT_EQ(c.expected, out) << c.name;
    }
}

namespace {

// The limiter reads this value after setClock, so the test moves time forward by hand.
int64_t gFakeNow = 0;
int64_t fakeNow() { return gFakeNow; }

}  // namespace

TEST(TrellNetLog, RepeatedFaultsAreWrittenOncePerPeriodAndKind) {
    LogCapture log;
    TrellNetLogLimiter limiter(1000);
    limiter.setClock(&fakeNow);
    gFakeNow = 5000;
    static const char junk = 0, broken = 0;
    // With a 1000 period, 500 calls of the same kind at time 5000 write only the first line;
    // 'broken' is another kind, and the same kind with a reason counts as yet another.
    for (int k = 0; k < 500; ++k) TrellNetLimitedLog(limiter, &junk, nullptr, "junk %d\n", k);
    TrellNetLimitedLog(limiter, &broken, nullptr, "broken\n");
    TrellNetLimitedLog(limiter, &broken, "a reason", "broken for a reason\n");
    EXPECT_EQ("junk 0\nbroken\nbroken for a reason\n", log.text()) << "one line for each kind within a period";
    // 5999 is still inside the period that began at 5000, so this line is dropped; at 6000 a new
    // period begins and the 499 earlier drops plus this one give the 500 reported.
    gFakeNow += 999;
    TrellNetLimitedLog(limiter, &junk, nullptr, "junk late\n");
    EXPECT_EQ(std::string::npos, log.text().find("junk late"));
    gFakeNow += 1;
    log.clear();
    TrellNetLimitedLog(limiter, &junk, nullptr, "junk again\n");
    EXPECT_EQ("junk again\n(500 more like it left out)\n", log.text());
    EXPECT_EQ(500u, limiter.leftOutTotal());

    // A flood that makes up a new kind for every line still writes a bounded number.
    log.clear();
    // Each element has its own address, so 200 reasons make 200 kinds; the output must still stay
    // between 1 and 29 lines.
    static const char reasons[200] = {};
    for (const char& reason : reasons) TrellNetLimitedLog(limiter, &junk, &reason, "made up\n");
    size_t lines = 0;
    for (size_t at = log.text().find("made up"); at != std::string::npos; at = log.text().find("made up", at + 1))
        ++lines;
    EXPECT_GT(lines, 0u);
    EXPECT_LT(lines, 30u);
}
