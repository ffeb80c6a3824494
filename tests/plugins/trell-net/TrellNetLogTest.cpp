#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Server/time/SimpleTimer.h"
#include "TempHome.h"
#include "TrellNetTestHelpers.h"
#include "log/TrellNetLog.h"

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(TrellNetLog, PathsFollowTheXdgFolders) {
    TempHome home;
    char path[1024];
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path);
    ASSERT_TRUE(TrellNetPreferencesFolder(path, sizeof path));
    EXPECT_EQ(home.path() + "/.config/Lumivane", path);

    unsetenv("XDG_STATE_HOME");
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path) << "falls back to ~/.local/state";
    setenv("XDG_STATE_HOME", "relative/state", 1);
    ASSERT_TRUE(TrellNetLogPath(path, sizeof path));
    EXPECT_EQ(home.path() + "/.local/state/Zandrel/Lumivane/TrellNet.txt", path) << "a relative value is not used";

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
    TrellNetLog("node %s\n", "100% bright");
    TrellNetLog("%s", std::string(2000, 'x').c_str());
    TrellNetError("bind", 98);
    TrellNetStopLog();
    const std::string text = readFile(path);
    EXPECT_EQ(0u, text.find("node 100% bright\n"));
    EXPECT_NE(std::string::npos, text.find(std::string(1023, 'x') + "bind"))
        << "a long message is cut to 1023 characters";
    EXPECT_EQ(std::string::npos, text.find(std::string(1024, 'x')));
    EXPECT_NE(std::string::npos, text.find("bind : 98 : "));

    TrellNetStartLog(path);
    TrellNetLog("second run\n");
    TrellNetStopLog();
    EXPECT_EQ("second run\n", readFile(path)) << "starting again empties the log";
}

TEST(TrellNetLog, TimerMeasuresConsecutiveLaps) {
    SimpleTimer t;
    usleep(2000);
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
