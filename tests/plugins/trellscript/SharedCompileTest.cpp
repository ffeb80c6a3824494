// Visuals of one script file: the file is compiled once and every later visual
// loads what it compiled, yet each keeps globals of its own; a changed file is
// compiled again.

#include <string>

#include "ScriptWorld.h"
#include "TextCount.h"

namespace {

// Each render draws a bar two pixels high and two pixels wide per call made
// so far: the ink tells how often this visual's own render ran.
const char* const kCountingScript =
    "int calls = 0;\n"
    "void render() { calls++; SetBackgroundColor(0xFF000000); ClearPort();\n"
    "  SetForegroundColor(0xFFFFFFFF); DrawRect(calls, 1, calls * 2, 2); }\n";

}  // namespace

class SharedCompileTest : public ScriptTest {
protected:
    // White pixels of the 64 x 32 bitmap.
    static int lit(const CBitMap* bitmap) {
        if (!bitmap) return -1;
        int white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (pixel(bitmap, x, y) == 0xFFFFFFFFu) ++white;
        return white;
    }
    size_t compiles(const std::string& name) const {
        return occurrences(log(), "Compiling script " + ScriptWorld::get().folder + name + "\n");
    }
};

TEST_F(SharedCompileTest, VisualsOfOneFileCompileItOnceAndKeepTheirOwnGlobals) {
    void* first = load("counting.ks", kCountingScript);
    void* second = loadFile(ScriptWorld::get().folder + "counting.ks");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(compiles("counting.ks"), 1u) << log();
    start(first);
    start(second);
    for (unsigned time = 1; time <= 3; ++time) frame(first, time * 40);
    EXPECT_EQ(lit(frame(second, 40)), 4) << "the second visual's counter started at its own initial value";
    EXPECT_EQ(lit(frame(first, 160)), 16) << "the first visual counted its own four renders";

    // A third visual after the others are gone still loads what was compiled.
    release(first);
    release(second);
    void* third = loadFile(ScriptWorld::get().folder + "counting.ks");
    ASSERT_NE(third, nullptr);
    start(third);
    EXPECT_EQ(lit(frame(third, 40)), 4);
    EXPECT_EQ(compiles("counting.ks"), 1u) << log();
}

TEST_F(SharedCompileTest, AChangedFileIsCompiledAgainAndABrokenOneShowsItsErrorsEveryTime) {
    void* before = load("changing.ks", kCountingScript);
    ASSERT_NE(before, nullptr);
    // Twice as wide a bar per call.
    void* after = load("changing.ks", std::string(kCountingScript) + "void init() { calls = 1; }\n");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(compiles("changing.ks"), 2u) << log();
    start(before);
    start(after);
    EXPECT_EQ(lit(frame(before, 40)), 4) << "the visual keeps the text it was loaded with";
    EXPECT_EQ(lit(frame(after, 40)), 8) << "the changed text runs";

    for (int i = 0; i < 2; ++i) {
        void* broken = load("changing.ks", "void render() { int x = ; }");
        ASSERT_NE(broken, nullptr);
        start(broken);
        frame(broken, 40);
        EXPECT_EQ(occurrences(log(), "Error compiling script..."), static_cast<size_t>(i + 1))
            << "load " << i << ":\n" << log();
    }
    EXPECT_EQ(compiles("changing.ks"), 4u) << "what failed to compile is not kept:\n" << log();
}
