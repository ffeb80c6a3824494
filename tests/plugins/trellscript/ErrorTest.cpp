// Broken scripts and bad arguments: each shows its lines on the bitmap and in
// the log, nothing crashes, and the next script still runs.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ScriptWorld.h"

namespace {

struct ErrorCase {
    const char* name;
    const char* text;
    const char* logged;  // a line the log must hold
};

}  // namespace

class ErrorTest : public ScriptTest {
protected:
    void TearDown() override {
        unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        ScriptTest::TearDown();
    }

    // A good script after a broken one still draws.
    void expectNextScriptRuns(const char* after) {
        void* next = load("next.ks", "void render() { SetBackgroundColor(0xFF00FF00); ClearPort(); }");
        ASSERT_NE(next, nullptr) << after;
        start(next);
        EXPECT_EQ(hex(pixel(frame(next, 1), 5, 5)), hex(0xFF00FF00u)) << "the script after " << after;
        release(next);
    }
};

TEST_F(ErrorTest, BrokenScriptsShowTheirLinesAndTheNextOneRuns) {
    setenv("TRELLSCRIPT_TIME_LIMIT_MS", "300", 1);
    const ErrorCase cases[] = {
        {"syntax error", "void render() { int x = ; }", "Error compiling script..."},
        {"no entry points", "int unused = 3;", "The function 'void render(long)' was not found."},
        {"empty file", "", "Failed to load script file."},
        {"exception", "void render() { array<int> a(2); a[5] = 1; }", "The script ended with an exception."},
        {"null handle", "class A { int v; } void render() { A@ a; a.v = 1; }", "desc: Null pointer access"},
        {"endless loop", "void render() { int i = 0; while (true) { i++; } }",
         "The script was aborted before it could finish. Probably it timed out."},
        {"endless init", "void init() { while (true) {} } void render() {}",
         "The script was aborted before it could finish. Probably it timed out."},
        {"too much memory", "void render() { array<int> a(100000000); }", "The script ended with an exception."},
        {"endless recursion", "int f(int n) { return f(n + 1) + 1; } void render() { f(0); }",
         "The script ended with an exception."},
    };
    for (const ErrorCase& c : cases) {
        size_t before = ScriptWorld::get().logSize();
        void* context = load("broken.ks", c.text, 200, 100);
        ASSERT_NE(context, nullptr) << c.name << ": a broken script still gets a context";
        start(context);
        const CBitMap* b = frame(context, 1);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_GT(ink(b, 0, 0, 200, 20), 10) << c.name << ": no error line on the bitmap";
        // The next frame runs (or shows the lines) again without trouble. A
        // slow build may time out before the stack overflows: both frames count.
        frame(context, 2);
        std::string logged = ScriptWorld::get().logFrom(before);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.name << ": the log lacks \"" << c.logged << "\":\n" << logged;
        release(context);
        expectNextScriptRuns(c.name);
    }
}

TEST_F(ErrorTest, SyntaxErrorLinesComeFirstThenTheHeadlineAndThePath) {
    void* c = load("syntax.ks", "void render() { int x = ; }", 400, 200);
    start(c);
    const CBitMap* b = frame(c, 1);
    // The compiler's lines, then the headline and the path, at 16-pixel spacing.
    std::string logged = log();
    int lines = 2;
    for (size_t at = logged.find(" : ERR "); at != std::string::npos; at = logged.find(" : ERR ", at + 1)) ++lines;
    for (size_t at = logged.find(" : INFO "); at != std::string::npos; at = logged.find(" : INFO ", at + 1)) ++lines;
    ASSERT_GE(lines, 3);
    for (int line = 0; line < lines; ++line) EXPECT_GT(ink(b, 0, line * 16 + 2, 400, line * 16 + 16), 5) << "line " << line;
    EXPECT_EQ(ink(b, 0, lines * 16 + 5, 400, 200), 0) << "nothing below the " << lines << " lines";
}

TEST_F(ErrorTest, AFailedFrameGivesWayToAGoodOne) {
    void* c = load("sometimes.ks",
                   "void render() { SetBackgroundColor(0xFF000000); ClearPort();"
                   "if (GetTime() < 100) { array<int> a(1); a[3] = 0; } }",
                   200, 100);
    start(c);
    const CBitMap* bad = frame(c, 50);
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 16; ++y)
            if ((pixel(bad, x, y) & 0xFFFFFF) != 0) ++lit;
    EXPECT_GT(lit, 10) << "the exception's lines are drawn";
    const CBitMap* good = frame(c, 500);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 16; ++y) ASSERT_EQ(hex(pixel(good, x, y)), hex(0xFF000000u)) << x << "," << y;
}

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
    EXPECT_EQ(hex(pixel(b, 10, 10)), hex(0xFFFF0000u)) << "the port still draws after every refused call";
    std::string logged = log();
    const char* refusals[] = {"Scale(0, 2)", "CyclePattern: pattern 4 was never set", "CyclePattern: period 0",
                              "SetPatternColor: pattern 6 has no gradient", "SetPatternColor: stop 300",
                              "Error, setForegroundPattern, pattern empty 7", "SetOperation(99)", "LineCap(9)",
                              "LineWidth(", "Arc: radius -4", "SetRadialPattern: radii", "SetTextSize(1000000)",
                              "DrawText: the text is not UTF-8", "ColorInterpolate: 0 steps", "AudioGetWave(5, 0)",
                              "AudioGetFFT(1, 0)", "SupportColors(-1)", "SetDefaultColor(-1)", "GetColor(99)"};
    for (const char* refusal : refusals) EXPECT_NE(logged.find(refusal), std::string::npos) << "not logged: " << refusal;
    EXPECT_EQ(logged.find("Cairo error"), std::string::npos) << "no call put a port in error:\n" << logged;
}

TEST_F(ErrorTest, FilterOnAPortOfOneRowIsRefused) {
    void* c = load("thin.ks", "void render() { ClearPort(); Filter(0); }", 40, 1);
    start(c);
    const CBitMap* b = frame(c, 1);
    EXPECT_EQ(hex(pixel(b, 3, 0)), hex(0xFF000000u));
    EXPECT_NE(log().find("Filter: port 0 of 40 x 1 pixels is too small"), std::string::npos);
}

TEST_F(ErrorTest, ScriptOutputIsRateLimited) {
    void* c = load("chatty.ks", "void render() { for (int i = 0; i < 5000; i++) Print(\"chatter \" + i); }");
    start(c);
    frame(c, 1);
    std::string logged = log();
    size_t lines = 0;
    for (size_t at = logged.find("chatter "); at != std::string::npos; at = logged.find("chatter ", at + 1)) ++lines;
    EXPECT_LT(lines, 1000u) << "a script printing in a loop must not flood the log";
    EXPECT_GT(lines, 10u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    frame(c, 2);
    EXPECT_NE(log().find("log lines dropped"), std::string::npos);
    // Let the limit fill up again for the tests after this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
}

TEST_F(ErrorTest, AMissingOrForeignScriptFileGivesAContextShowingTheError) {
    std::string folder = ScriptWorld::get().folder;
    std::filesystem::create_directories(folder + "adir");
    const std::pair<std::string, const char*> cases[] = {{folder + "absent.ks", "Failed to open the script file"},
                                                         {folder + "adir", "Failed to open the script file"},
                                                         {"/dev/zero", "Failed to open the script file"}};
    for (const auto& [path, logged] : cases) {
        size_t before = ScriptWorld::get().logSize();
        void* c = loadFile(path, 100, 40);
        ASSERT_NE(c, nullptr) << path;
        start(c);
        EXPECT_GT(ink(frame(c, 1), 0, 0, 100, 20), 5) << path;
        EXPECT_NE(ScriptWorld::get().logFrom(before).find(logged), std::string::npos) << path;
        release(c);
    }
}
