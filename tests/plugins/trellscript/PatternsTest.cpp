// Our starter patterns: each renders frame after frame without an error, and
// the command-line renderer writes PNG frames.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "ScriptWorld.h"

namespace fs = std::filesystem;

namespace {

// Collects bare file names, not paths, of the .ks files, sorted so the patterns run in a fixed
// order; if the folder cannot be read, ec is set and the list comes back empty, which the size
// check below then reports.
std::vector<std::string> starterPatterns() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TRELLSCRIPT_PATTERN_DIR, ec))
        if (entry.path().extension() == ".ks") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class PatternsTest : public ScriptTest {};

TEST_F(PatternsTest, EveryStarterPatternRendersWithoutErrors) {
    std::vector<std::string> names = starterPatterns();
    // The floor of ten stops the loop from passing with nothing to check.
    ASSERT_GE(names.size(), 10u) << "starter patterns in " << TRELLSCRIPT_PATTERN_DIR;
    for (const std::string& name : names) {
        // A second size only seven rows high and 300 wide makes each pattern also draw into a
        // thin, wide port.
        for (auto [width, height] : {std::pair{64, 32}, std::pair{300, 7}}) {
            // Byte offset of the log before this load, so logFrom returns only what this pattern
            // and size wrote.
            size_t before = ScriptWorld::get().logSize();
            void* c = loadFile(TRELLSCRIPT_PATTERN_DIR + name, width, height);
            ASSERT_NE(c, nullptr) << name;
            start(c);
            script_control control = *t.ScriptGetControl(c);
            // The 7 is the length of "Starter"; only patterns whose control block asks for text
            // get it.
            if (control.supportText) t.ScriptSetText(c, "Starter", 7);
            std::set<uint32_t> colours;
            const CBitMap* b = nullptr;
            // Renders ten frames at 1, 334, 667 and so on up to 2998 ms.
            for (unsigned time = 1; time < 3000; time += 333) {
                b = frame(c, time);
                ASSERT_NE(b, nullptr) << name;
                // Samples every third pixel; at 300 x 7 that is rows 0, 3 and 6 across 100
                // columns.
                for (int y = 0; y < height; y += 3)
                    for (int x = 0; x < width; x += 3) colours.insert(pixel(b, x, y));
            }
            std::string logged = ScriptWorld::get().logFrom(before);
            for (const char* bad : {"ERR ", "exception", "aborted", "Cairo error", "Error", "Bad argument", "Wrong Magic"})
                EXPECT_EQ(logged.find(bad), std::string::npos) << name << " at " << width << "x" << height << ":\n" << logged;
            // One distinct sampled value across all ten frames means a single flat colour, and
            // that value is then the only element, so begin() names it.
            EXPECT_GE(colours.size(), 2u) << name << " at " << width << "x" << height << " draws one flat colour " << hex(*colours.begin());
            // Freed inside the loop so each pattern and size holds only one live context.
            release(c);
        }
    }
}

TEST_F(PatternsTest, StarterShapeLibraryLoadsForTheShapePattern) {
    void* c = loadFile(std::string(TRELLSCRIPT_PATTERN_DIR) + "shape-library.ks");
    ASSERT_NE(c, nullptr);
    // The library file declares at least five shapes before init runs.
    EXPECT_GE(t.ScriptGetNumberOfShapes(c), 5);
    start(c);
    EXPECT_EQ(t.ScriptGetControl(c)->supportShapes, 1);
}

// Runs the renderer as a separate process to draw three 40 x 20 frames 100 ms apart, with colour 0
// set to red, into a folder under the world's folder.
TEST(TrellScriptRenderTool, WritesOnePngPerFrame) {
    std::string folder = ScriptWorld::get().folder + "tool-out";
    std::string command = std::string(TRELLSCRIPT_RENDER_TOOL) + " " + TRELLSCRIPT_PATTERN_DIR +
                          "all-colours.ks --size 40x20 --frames 3 --step 100 --color 0=FF0000 --out " + folder +
                          " --plugin " + TRELLSCRIPT_PLUGIN_FILE + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"frame-0000.png", "frame-0001.png", "frame-0002.png"}) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        char signature[8] = {};
        in.read(signature, 8);
        // Bytes 1 to 3 of the standard PNG file signature spell PNG.
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
    }
    // Exactly three frames: asking for 3 writes frames 0000 to 0002 and no fourth.
    EXPECT_FALSE(fs::exists(folder + "/frame-0003.png"));
    // A zero width must make the tool exit with a non-zero status.
    std::string bad = std::string(TRELLSCRIPT_RENDER_TOOL) + " --size 0x5 x.ks 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}
