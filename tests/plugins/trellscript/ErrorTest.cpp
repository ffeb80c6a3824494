// Broken scripts and bad arguments: a script that does not compile shows its
// lines on the bitmap, one that fails while running only in the log; nothing
// crashes, and the next script still runs.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Patience.h"
#include "ScriptWorld.h"

namespace {

// One row of the table the first test runs: each case loads `text` as a script, runs two frames,
// then checks that the log holds `logged` as a substring and that the bitmap is inked or blank as
// `drawn` says.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* logged;  // a line the log must hold
    bool drawn;          // the lines show on the bitmap (compiling failed)
    bool endless;        // runs until the time limit stops it
};

// Shared by three cases in which growing strings, not an array, reach the memory limit; it is
// matched as a substring of the log like every other expected line.
const char* const kStringsOutOfMemory = "desc: Out of memory: the script's strings outgrow its memory limit";

// Short enough that endless cases end quickly; only they run under it.
const char* const kShortTimeLimit = "300";

}  // namespace

// Fixture over ScriptTest: several tests shorten the time limit through the environment, and
// TearDown clears it so that no later test inherits the short limit.
class ErrorTest : public ScriptTest {
protected:
    void TearDown() override {
        // Runs even when a test stopped on a failed assertion before reaching its own unsetenv, so
        // a shortened limit never leaks into the next test.
        unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        ScriptTest::TearDown();
    }
};

// Each case is loaded, started and framed twice, checked on the bitmap and in the log, released,
// and followed by a fresh script that must run normally.
TEST_F(ErrorTest, BrokenScriptsShowTheirLinesAndTheNextOneRuns) {
    const ErrorCase cases[] = {
        {"syntax error", "void render() { int x = ; }", "Error compiling script...", true, false},
        {"empty file", "", "Failed to load script file.", true, false},
        {"no entry points", "int unused = 3;", "The function 'void render(long)' was not found.", false, false},
        {"exception", "void render() { array<int> a(2); a[5] = 1; }", "The script ended with an exception.", false,
         false},
        {"null handle", "class A { int v; } void render() { A@ a; a.v = 1; }", "desc: Null pointer access", false,
         false},
        {"endless loop", "void render() { int i = 0; while (true) { i++; } }",
         "The script was aborted before it could finish. Probably it timed out.", false, true},
        {"endless init", "void init() { while (true) {} } void render() {}",
         "The script was aborted before it could finish. Probably it timed out.", false, true},
        {"too much memory", "void render() { array<int> a(100000000); }", "The script ended with an exception.", false,
         false},
        // Under the full time limit: the call depth limit must end it, however slow the machine.
        {"endless recursion", "int f(int n) { return f(n + 1) + 1; } void render() { f(0); }", "desc: Stack overflow",
         false, false},
        {"deep recursion", "int f(int n) { return n == 0 ? 0 : f(n - 1) + 1; } void render() { f(5000); }",
         "desc: Stack overflow", false, false},
        // String characters count against the script's memory.
        {"doubling string", "void render() { string s = \"x\"; while (true) { s += s; } }", kStringsOutOfMemory,
         false, false},
        {"many big strings",
         "array<string> kept; void render() { string s; s.resize(1000000); while (true) { kept.insertLast(s); } }",
         kStringsOutOfMemory, false, false},
        {"huge number width", "void render() { string s = formatInt(1, \"\", 4000000000); }", kStringsOutOfMemory,
         false, false},
    };
    for (const ErrorCase& c : cases) {
        // Only the endless cases get the short limit; every other case runs under the full one, so
        // a case meant to end by the stack or memory limit that is cut by time instead is caught
        // by the time-out check further down.
        if (c.endless)
            setenv("TRELLSCRIPT_TIME_LIMIT_MS", kShortTimeLimit, 1);
        else
            unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        // The log length is taken before loading, so logFrom(before) returns only what this case
        // wrote and no line left by an earlier case can satisfy the search.
        size_t before = ScriptWorld::get().logSize();
        void* context = load("broken.ks", c.text, 200, 100);
        // A script that fails to compile or load still yields a context, because the frames are
        // where the error lines are drawn.
        ASSERT_NE(context, nullptr) << c.name << ": a broken script still gets a context";
        start(context);
        const CBitMap* b = frame(context, 1);
        ASSERT_NE(b, nullptr) << c.name;
        if (c.drawn) {
            // Compile failures draw their lines at the top: more than 10 inked pixels, as counted
            // by ink, must fall in the top 20 rows of the 200-wide bitmap.
            EXPECT_GT(ink(b, 0, 0, 200, 20), 10) << c.name << ": no error line on the bitmap";
        } else {
            // Run-time failures leave the whole 200 x 100 bitmap without ink.
            EXPECT_EQ(ink(b, 0, 0, 200, 100), 0) << c.name << ": a run-time error must not be drawn";
        }
        // The next frame runs (or shows the lines) again without trouble.
        frame(context, 2);
        // Read after both frames, so the expected line may come from the first or the second.
        std::string logged = ScriptWorld::get().logFrom(before);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.name << ": the log lacks \"" << c.logged << "\":\n" << logged;
        if (!c.endless) {
            // If a case that should end by an exception, the stack or memory was ended by the time
            // limit instead, the limit it targets did not trip first.
            EXPECT_EQ(logged.find("Probably it timed out."), std::string::npos) << c.name << ": ended by the time limit";
        }
        release(context);
        // Checks that the broken context left nothing behind that would stop a new script from
        // running.
        expectNextScriptRuns(c.name);
    }
}

// The bitmap is 400 x 200 so every error line fits, with room below the last one to check that it
// stays blank.
TEST_F(ErrorTest, SyntaxErrorLinesComeFirstThenTheHeadlineAndThePath) {
    void* c = load("syntax.ks", "void render() { int x = ; }", 400, 200);
    start(c);
    const CBitMap* b = frame(c, 1);
    // The compiler's lines, then the headline and the path, at 16-pixel spacing.
    std::string logged = log();
    // Starts at 2 for the headline and the path; each compiler message, found by its " : ERR " or
    // " : INFO " marker in the log, adds one more line.
    int lines = 2;
    // Each search resumes one character past the previous match, so every marker is counted
    // exactly once.
    for (size_t at = logged.find(" : ERR "); at != std::string::npos; at = logged.find(" : ERR ", at + 1)) ++lines;
    for (size_t at = logged.find(" : INFO "); at != std::string::npos; at = logged.find(" : INFO ", at + 1)) ++lines;
    // At least 3 means the compiler contributed at least one line of its own.
    ASSERT_GE(lines, 3);
    // Line n is sought in rows n*16+2 to n*16+16; with 3 lines that is rows 2–16, 18–32 and 34–48,
    // and each band needs more than 5 inked pixels.
    for (int line = 0; line < lines; ++line) EXPECT_GT(ink(b, 0, line * 16 + 2, 400, line * 16 + 16), 5) << "line " << line;
    // From lines*16+5 down to the bottom nothing is drawn; with 3 lines, rows 53 to 200 must be
    // empty.
    EXPECT_EQ(ink(b, 0, lines * 16 + 5, 400, 200), 0) << "nothing below the " << lines << " lines";
}

// Before time 100 the script clears to the first colour and then indexes a one-element array at 3;
// from time 100 on it clears to the second colour and throws nothing.
TEST_F(ErrorTest, AFailedFrameKeepsWhatItDrewAndGivesWayToAGoodOne) {
    void* c = load("sometimes.ks",
                   "void render() { SetBackgroundColor(GetTime() < 100 ? 0xFF0000FF : 0xFF000000); ClearPort();"
                   "if (GetTime() < 100) { array<int> a(1); a[3] = 0; } }",
                   200, 100);
    start(c);
    // The log length is taken after start, so only the failing frame's lines are searched.
    size_t before = ScriptWorld::get().logSize();
    // At time 50 the exception comes after ClearPort has already filled the port.
    const CBitMap* bad = frame(c, 50);
    EXPECT_NE(ScriptWorld::get().logFrom(before).find("The script ended with an exception."), std::string::npos);
    // What it drew before the exception, and no error text over it.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) ASSERT_EQ(hex(pixel(bad, x, y)), hex(0xFF0000FFu)) << x << "," << y;
    // At time 500 no exception occurs; the top 16 rows being the second colour shows that no error
    // line is left over from the failed frame.
    const CBitMap* good = frame(c, 500);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 16; ++y) ASSERT_EQ(hex(pixel(good, x, y)), hex(0xFF000000u)) << x << "," << y;
}

TEST_F(ErrorTest, AScriptThatTimedOutIsNotRunAgainUntilLoadedAgain) {
    // A short limit, so the endless loop that render enters from time 100 on is cut quickly.
    setenv("TRELLSCRIPT_TIME_LIMIT_MS", kShortTimeLimit, 1);
    // Each entry point counts its own calls and prints the count, so printed() later shows which
    // of them ran after the time-out.
    const char* text =
        "int renders = 0; int inits = 0; int beats = 0;"
        "void init() { inits++; Print(\"inits=\" + inits); }"
        "void beat() { beats++; Print(\"beats=\" + beats); }"
        "void render() { renders++; Print(\"renders=\" + renders); SetBackgroundColor(0xFFFF0000); ClearPort();"
        "if (GetTime() >= 100) { while (true) {} } }";
    void* c = load("stuck.ks", text, 40, 20);
    start(c);
    // At time 1, init runs and render runs once, printing renders=1 without looping.
    frame(c, 1);
    // The log length is taken after the good frame, so the time-out lines are searched for only
    // from the stuck frame on.
    size_t before = ScriptWorld::get().logSize();
    // At time 100 render runs a second time, enters the loop and is cut by the limit.
    const CBitMap* stuck = frame(c, 100);
    // 1100 and 2100 enter new seconds, where beat() would otherwise run, and 0 and 50 go back
    // below 100; none of these frames may call render, beat or init again.
    for (unsigned time : {1100u, 2100u, 0u, 50u}) stuck = frame(c, time);
    ASSERT_NE(stuck, nullptr);
    // The bitmap still holds the fill that the aborted render drew before looping.
    EXPECT_EQ(hex(pixel(stuck, 5, 5)), hex(0xFFFF0000u)) << "the frame keeps what the script drew";
    // A resize still takes effect after the time-out: the later frame is 30 wide although the
    // script no longer runs.
    t.ScriptResize(c, 30, 20);
    const CBitMap* later = frame(c, 3100);
    std::string logged = ScriptWorld::get().logFrom(before);
    EXPECT_NE(logged.find("Probably it timed out."), std::string::npos) << logged;
    EXPECT_NE(logged.find("it is not run again until it is loaded again"), std::string::npos) << logged;
    // Exactly 2: the frame at time 1 and the one cut at time 100.
    EXPECT_EQ(printed("renders"), "2") << "render() ran again after it timed out:\n" << logged;
    EXPECT_EQ(printed("beats"), "(not printed)") << "beat() ran after the time-out:\n" << logged;
    EXPECT_EQ(printed("inits"), "1") << "init() ran again after the time-out:\n" << logged;
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(bitmapWidth(*later), 30);
    release(c);

    // Loaded again, it runs again.
    void* again = load("stuck.ks", text, 40, 20);
    start(again);
    EXPECT_EQ(hex(pixel(frame(again, 1), 5, 5)), hex(0xFFFF0000u));
    EXPECT_EQ(printed("renders"), "1");
}

TEST_F(ErrorTest, AStopEndsTheScriptsLoadedBeforeItForGoodAndLetsLaterOnesRun) {
    // The full time limit: only the stop can end the stuck script in time.
    auto counting = [](const std::string& key) {
        // Builds a script whose render prints "<key>=<count>", fills the port with one colour, and
        // from time 100 on loops forever.
        return "int renders = 0; void render() { renders++; Print(\"" + key +
               "=\" + renders); SetBackgroundColor(0xFF00FF00); ClearPort(); if (GetTime() >= 100) { while (true) {} } }";
    };
    void* stuck = load("stopped.ks", counting("stopped"));
    ASSERT_NE(stuck, nullptr);
    start(stuck);
    // The frame at time 100 runs on its own thread because it blocks in the loop until something
    // ends it.
    std::thread engine([&] { frame(stuck, 100); });
    // Waits up to 10 seconds for the first print, so the stop is issued only once render is
    // running.
    patience::waitUntil([&] { return printed("stopped") == "1"; }, std::chrono::seconds(10));
    ASSERT_EQ(printed("stopped"), "1") << log();
    // join below returns only once the stop has ended the loop and frame() has returned.
    t.ScriptAbortAll();
    engine.join();
    EXPECT_NE(log().find("The script was stopped: the program is closing."), std::string::npos) << log();
    // The end must come from the stop, not from the time limit.
    EXPECT_EQ(log().find("Probably it timed out."), std::string::npos) << log();
    // Starting and framing the stopped script again runs no render: its count stays at 1.
    start(stuck);
    frame(stuck, 1);
    EXPECT_EQ(printed("stopped"), "1") << "a script loaded before the stop ran again";

    // Loaded after the stop (the pictures drawn as the host closes), a script runs.
    void* later = load("later.ks", counting("later"));
    start(later);
    EXPECT_EQ(hex(pixel(frame(later, 1), 5, 5)), hex(0xFF00FF00u));
    EXPECT_EQ(printed("later"), "1");
    // Until the next stop.
    t.ScriptAbortAll();
    frame(later, 2);
    EXPECT_EQ(printed("later"), "1") << "a second stop did not reach the script loaded after the first";
}

// Every call in render before the last two has at least one out-of-range argument; each must be
// refused with a log line while the script goes on to draw.
TEST_F(ErrorTest, BadArgumentsAreRefusedAndTheScriptGoesOnDrawing) {
    void* c = load("arguments.ks",
                   "void render() { ClearPort(); Scale(0, 2); Scale(3, 0); CyclePattern(4, 1, 100);"
                   "SetPattern(1, 0, 0, 0xFFFF0000, 10, 0, 0xFF0000FF); CyclePattern(1, 5, 0); CyclePatternRGB(1, 5, -3);"
                   "SetPatternColor(6, 10, 0xFFFFFFFF); SetPatternColor(1, 300, 0xFFFFFFFF); SetForegroundPattern(7);"
                   "SetOperation(99); SetOperation(-1); LineCap(9); LineWidth(-2); Arc(5, 5, -4, 0, 90);"
                   "SetRadialPattern(2, 0, 0, -1, 0, 0, 5); SetTextSize(1000000);"
                   "DrawText(2, 20, \"\\xFF\\xFE broken\"); GetTextWidth(\"\\xC3\"); SetTextFamillyName(\"\\xE2\\x82\");"
                   "ColorInterpolate(1, 2, 3, 0); AudioGetWave(5, 0); AudioGetWave(-1, 5); AudioGetFFT(1, 0);"
                   "AudioGetFFTAverage(1, 2, 0); SupportColors(-1); SetDefaultColor(-1, 5); GetColor(99);"
                   "SetPort(1); gWidth = 0; gHeight = 100000; SetPort(2); SetPort(0);"
                   "SetForegroundColor(0xFFFF0000); DrawRect(10, 10, 4, 4); }");
    start(c);
    const CBitMap* b = frame(c, 1);
    // After every refused call and the return to port 0, the final rectangle at 10,10 must still
    // land in the foreground colour.
    EXPECT_EQ(hex(pixel(b, 10, 10)), hex(0xFFFF0000u)) << "the port still draws after every refused call";
    std::string logged = log();
    // Each entry only has to appear somewhere in the log; some, such as "LineWidth(", match just
    // the start of a message.
    const char* refusals[] = {"Scale(0, 2)", "CyclePattern: pattern 4 was never set", "CyclePattern: period 0",
                              "SetPatternColor: pattern 6 has no gradient", "SetPatternColor: stop 300",
                              "Error, setForegroundPattern, pattern empty 7", "SetOperation(99)", "LineCap(9)",
                              "LineWidth(", "Arc: radius -4", "SetRadialPattern: radii", "SetTextSize(1000000)",
                              "DrawText: the text is not UTF-8", "ColorInterpolate: 0 steps", "AudioGetWave(5, 0)",
                              "AudioGetFFT(1, 0)", "SupportColors(-1)", "SetDefaultColor(-1)", "GetColor(99)"};
    for (const char* refusal : refusals) EXPECT_NE(logged.find(refusal), std::string::npos) << "not logged: " << refusal;
    // No refused call may reach the drawing library in a way that leaves a port reporting a "Cairo
    // error".
    EXPECT_EQ(logged.find("Cairo error"), std::string::npos) << "no call put a port in error:\n" << logged;
}

TEST_F(ErrorTest, FilterOnAPortOfOneRowIsRefused) {
    // A port only one row high, which Filter refuses.
    void* c = load("thin.ks", "void render() { ClearPort(); Filter(0); }", 40, 1);
    start(c);
    const CBitMap* b = frame(c, 1);
    // The port keeps the ClearPort result even though Filter is refused.
    EXPECT_EQ(hex(pixel(b, 3, 0)), hex(0xFF000000u));
    EXPECT_NE(log().find("Filter: port 0 of 40 x 1 pixels is too small"), std::string::npos);
}

TEST_F(ErrorTest, ScriptOutputIsRateLimited) {
    // 5000 Print calls in a single frame.
    void* c = load("chatty.ks", "void render() { for (int i = 0; i < 5000; i++) Print(\"chatter \" + i); }");
    start(c);
    frame(c, 1);
    std::string logged = log();
    size_t lines = 0;
    for (size_t at = logged.find("chatter "); at != std::string::npos; at = logged.find("chatter ", at + 1)) ++lines;
    // More than 10 and fewer than 1000 lines: the limiter lets some lines through and drops the
    // rest.
    EXPECT_LT(lines, 1000u) << "a script printing in a loop must not flood the log";
    EXPECT_GT(lines, 10u);
    // After a short pause, a second frame must log that lines were dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    frame(c, 2);
    EXPECT_NE(log().find("log lines dropped"), std::string::npos);
    // Let the limit fill up again for the tests after this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
}

TEST_F(ErrorTest, AMissingOrForeignScriptFileGivesAContextShowingTheError) {
    // Each path names something that cannot be read as a script file: a missing file, a directory,
    // and a device file.
    std::string folder = ScriptWorld::get().folder;
    // The directory is created so that its path exists but is not a regular file.
    std::filesystem::create_directories(folder + "adir");
    const std::pair<std::string, const char*> cases[] = {{folder + "absent.ks", "Failed to open the script file"},
                                                         {folder + "adir", "Failed to open the script file"},
                                                         {"/dev/zero", "Failed to open the script file"}};
    for (const auto& [path, logged] : cases) {
        size_t before = ScriptWorld::get().logSize();
        void* c = loadFile(path, 100, 40);
        ASSERT_NE(c, nullptr) << path;
        start(c);
        // As with a compile error, the failure is drawn in the top 20 rows of the 100-wide bitmap.
        EXPECT_GT(ink(frame(c, 1), 0, 0, 100, 20), 5) << path;
        // The log is searched from the length taken before this path's load, so each path must log
        // its own line.
        EXPECT_NE(ScriptWorld::get().logFrom(before).find(logged), std::string::npos) << path;
        release(c);
    }
}
