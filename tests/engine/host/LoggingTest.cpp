/*
 * Checks the logger behind the Trace singleton: user lines go to a console stream and log.txt, and
 * plug-in lines go to the console and plugin_log.txt. The fixture pins the time zone to UTC and
 * the logger's clock to a fixed instant so every timestamp is known. It also points the console at
 * a temporary file that consoleText reads back, and installs the logger in Trace. The tests cover
 * format safety, cutting over-long texts, a log folder or file removed under the logger, and
 * writing when no descriptor is left.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileContents.h"
#include "TempHome.h"
#include "com.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceImpl.h"
#include "core/OpenFiles.h"
#include "core/Trace.h"

namespace {

// A logger writing into a temporary folder at a fixed time, 2025-01-02 10:11:12 UTC.
class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TZ is saved, including whether it was set at all, so TearDown can restore it or unset it
        // exactly.
        const char* tz = std::getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ; with UTC, the printed time equals the fixed instant
        // whatever zone the machine runs in.
        tzset();
        folder = home.path() + "/logs/";
        logger = std::make_shared<LoggerServiceImpl>(folder);
        std::tm t{};
        t.tm_year = 125;
        t.tm_mon = 0;
        t.tm_mday = 2;
        t.tm_hour = 10;
        t.tm_min = 11;
        t.tm_sec = 12;
        std::time_t fixed = timegm(&t);
        logger->setClock([fixed] { return fixed; });
        console = std::tmpfile();
        logger->setConsole(console);
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
    }
    void TearDown() override {
        // The logger leaves Trace before the console is closed, so nothing writes to a closed
        // stream.
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        std::fclose(console);
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string consoleText() {
        // Flushing first puts buffered console output in the file before it is read from the
        // start; the position is left at the end, so later lines append.
        std::fflush(console);
        std::rewind(console);
        std::string text;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, console)) > 0) text.append(buffer, n);
        return text;
    }
    TempHome home;
    std::string folder;
    std::shared_ptr<LoggerServiceImpl> logger;
    FILE* console = nullptr;
    std::string savedTz;
    bool hadTz = false;
};

TEST_F(LoggingTest, UserLinesGoToConsoleAndLogFile) {
    T_StaticSingleton<Trace>::Instance().UserError("Bliter service failed to load.");
    T_StaticSingleton<Trace>::Instance().UserLog("loaded %d of %s", 3, "x");
    EXPECT_EQ(consoleText(),
              "Lumivane ERR 2025-01-02 10:11:12>Bliter service failed to load.\n"
              "Lumivane INF 2025-01-02 10:11:12>loaded 3 of x\n");
    // The file form differs from the console form: it has two spaces after the '>' and one space
    // before the line end.
    EXPECT_EQ(readFile(folder + "log.txt"),
              "Lumivane ERR 2025-01-02 10:11:12>  Bliter service failed to load. \n"
              "Lumivane INF 2025-01-02 10:11:12>  loaded 3 of x \n");
}

TEST_F(LoggingTest, ArgumentsAreNeverFormats) {
    T_StaticSingleton<Trace>::Instance().UserError("Cannot open %s", "100%s %n done.mov");
    EXPECT_NE(readFile(folder + "log.txt").find("Cannot open 100%s %n done.mov \n"), std::string::npos);
    // A plug-in text keeps its own line end and still gets a space and a newline appended.
    logger->pluginLogger("rate 50%s %n\n");
    EXPECT_EQ(readFile(folder + "plugin_log.txt"), "PLUGIN 2025-01-02 10:11:12> rate 50%s %n\n \n");
}

TEST_F(LoggingTest, PluginLines) {
    // Blank, empty and null texts write nothing, and the file is not even created.
    logger->pluginLogger("  \n");
    logger->pluginLogger("");
    logger->pluginLogger(nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder + "plugin_log.txt"));
    logger->pluginLogger("hello\n");
    EXPECT_EQ(consoleText(), "PLUGIN 2025-01-02 10:11:12> hello\n");
    EXPECT_EQ(readFile(folder + "plugin_log.txt"), "PLUGIN 2025-01-02 10:11:12> hello\n \n");
    LogCallback("via callback\n");
    EXPECT_NE(readFile(folder + "plugin_log.txt").find("> via callback\n"), std::string::npos);
}

TEST_F(LoggingTest, OverLongTextsAreCutSafely) {
    std::string huge(10000, 'm');
    T_StaticSingleton<Trace>::Instance().UserLog("%s", huge.c_str());
    logger->pluginLogger(huge.c_str());
    std::string log = readFile(folder + "log.txt");
    // User text is cut to 4095 characters after the prefix, plus the space and newline of the file
    // form. A plug-in line is cut to 2047 characters with its prefix counted in, plus the same two
    // characters.
    EXPECT_EQ(log.size(), std::string("Lumivane INF 2025-01-02 10:11:12>  ").size() + 4095 + 2);
    EXPECT_EQ(readFile(folder + "plugin_log.txt").size(), 2047u + 2);
}

// A plug-in text reaches the logger through host function 18, which hands a
// missing line end over as a call of its own; the console still shows one
// line with its end, the file one line per message.
TEST_F(LoggingTest, PluginTextsThroughTheHostAreOneLineEach) {
    const std::string prefix = "PLUGIN 2025-01-02 10:11:12> ";
    // The cut plug-in line is 2047 characters in all, prefix included, which the 3000-character
    // case must match.
    const std::string cut = prefix + std::string(2047 - prefix.size(), 'm');
    struct Case {
        std::string text;
        std::string console;
        std::string file;
    } cases[] = {
        {"Init Feedback for APC MINI", prefix + "Init Feedback for APC MINI\n", prefix + "Init Feedback for APC MINI \n"},
        {"Loading MIDI feedback for pads.xml\n", prefix + "Loading MIDI feedback for pads.xml\n",
         prefix + "Loading MIDI feedback for pads.xml\n \n"},
        {std::string(3000, 'm'), cut + "\n", cut + " \n"},
    };
    auto dump = reinterpret_cast<DumpMessageToConsoleFunc>(GetZandrelFunction(ComFuncDumpMessageToConsole));
    ASSERT_NE(dump, nullptr);
    // This routes the host's log callback into the logger, so dump reaches both outputs.
    SetApplicationLogCallback(&LogCallback);
    for (const Case& c : cases) {
        // Each case starts with no plug-in file and an empty console. The stream is flushed before
        // its descriptor is truncated and rewound afterwards, so old buffered bytes and the old
        // position do not carry into the next case.
        std::filesystem::remove(folder + "plugin_log.txt");
        std::fflush(console);
        ASSERT_EQ(ftruncate(fileno(console), 0), 0);
        std::rewind(console);
        dump(c.text.c_str());
        EXPECT_EQ(consoleText(), c.console) << c.text.substr(0, 40);
        EXPECT_EQ(readFile(folder + "plugin_log.txt"), c.file) << c.text.substr(0, 40);
    }
    SetApplicationLogCallback(nullptr);
}

TEST_F(LoggingTest, DeletedLogFolderIsMadeAgain) {
    T_StaticSingleton<Trace>::Instance().UserLog("one");
    // The folder is removed between the two lines; the second line makes the folder again and
    // lands in a new file.
    std::filesystem::remove_all(folder);
    T_StaticSingleton<Trace>::Instance().UserLog("two");
    EXPECT_EQ(readFile(folder + "log.txt"), "Lumivane INF 2025-01-02 10:11:12>  two \n");
}

TEST_F(LoggingTest, RotatedOrRemovedLogIsOpenedAnew) {
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    trace.UserLog("one");
    std::filesystem::rename(folder + "log.txt", folder + "log.txt.1");
    // "two" goes to a new log.txt rather than to log.txt.1, which ends up holding only "one".
    // Removing that new file loses "two", and "three" opens another file.
    trace.UserLog("two");
    std::filesystem::remove(folder + "log.txt");
    trace.UserLog("three");
    trace.UserLog("four");
    EXPECT_EQ(readFile(folder + "log.txt.1"), "Lumivane INF 2025-01-02 10:11:12>  one \n");
    EXPECT_EQ(readFile(folder + "log.txt"),
              "Lumivane INF 2025-01-02 10:11:12>  three \n"
              "Lumivane INF 2025-01-02 10:11:12>  four \n");
}

// Lines still reach both files when the process has no descriptor left, and
// the logger holds no more than its two files however many lines it writes.
TEST_F(LoggingTest, LinesAreWrittenWhenNoDescriptorIsLeft) {
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    trace.UserLog("first");
    logger->pluginLogger("first plug-in line\n");
    // This count is taken after both files have been written once, so it includes whatever the
    // logger keeps open.
    const long open = OpenFiles::countOpen();
    for (int i = 0; i < 200; ++i) trace.UserLog("line %d", i);
    EXPECT_EQ(OpenFiles::countOpen(), open) << "the logger opened files for its lines";

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // A limit sixteen above the current count keeps the loop below short while it takes every
    // descriptor left.
    low.rlim_cur = static_cast<rlim_t>(open + 16);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
    trace.UserError("no descriptor left");
    logger->pluginLogger("no descriptor left either\n");
    for (int fd : taken) ::close(fd);
    // Descriptors and the limit are restored before any ASSERT, so a failure cannot leave the
    // process short of files.
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_FALSE(taken.empty());

    std::string log = readFile(folder + "log.txt");
    EXPECT_NE(log.find("line 199 \n"), std::string::npos);
    EXPECT_NE(log.find(">  no descriptor left \n"), std::string::npos) << log;
    EXPECT_NE(readFile(folder + "plugin_log.txt").find("> no descriptor left either\n \n"), std::string::npos);
}

TEST(LoggingWithoutLogger, WritesNothing) {
    // This test has no fixture, so Trace is cleared here; with no logger, neither a user error nor
    // LogCallback prints to stdout.
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    testing::internal::CaptureStdout();
    T_StaticSingleton<Trace>::Instance().UserError("nobody hears %d", 1);
    LogCallback("nor this");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
