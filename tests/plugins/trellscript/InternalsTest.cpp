// What the table does not reach: the runtime's pixel and control accessors and
// the font name cache, on this program's own copy of the plug-in's code. The
// cache is also checked through the loaded plug-in where the host reaches it.

#include <cairo.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

#include "ScriptWorld.h"
#include "TempHome.h"
#include "script_font.h"
#include "script_system.h"
#include "trell_script.h"

namespace {

// The fill and corner colours of the pixel test's script, compared as 32-bit words read straight
// from pixel memory.
constexpr uint32_t kBackground = 0xFF0000FFu;
constexpr uint32_t kCorner = 0xFFFF0000u;

// Reads pixel (x, y) as one 32-bit word; rows lie `stride` bytes apart, so with stride 256 and
// width 64, pixel (63, 31) starts at byte 31*256+63*4 = 8188.
uint32_t pixelAt(const unsigned char* pixels, int stride, int x, int y) {
    uint32_t value;
    // memcpy reads the 4 bytes without an unaligned or type-punned access, and the size_t casts
    // keep the offset from overflowing int.
    std::memcpy(&value, pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
    return value;
}

// Counts the font cache slots whose name pointer has been set; the atomic load reads each slot as
// other threads may have filled it.
int filledSlots() {
    int filled = 0;
    for (int i = 0; i < gFontCacheSize; ++i)
        if (gFontCache[i].name.load()) ++filled;
    return filled;
}

}  // namespace

// Drives this program's own copy of the runtime directly, with no service table in between; every
// handle load() got is released in TearDown.
class InternalsTest : public ::testing::Test {
protected:
    // Runs once, before any test of the suite.
    static void SetUpTestSuite() {
        // This copy logs to a file of its own: the loaded plug-in's log, which
        // other tests read, is never emptied or written over by it.
        TempHome own;
        OpenLog();
    }

    void TearDown() override {
        // Releases every handle load() recorded, even when a test ended early on a failed
        // assertion.
        for (void* handle : handles) ScriptRelease(handle);
    }

    // Writes the text into the shared script folder, overwriting any file of that name, then loads
    // it; only non-null handles are recorded for release.
    void* load(const std::string& name, const std::string& text, int width, int height) {
        std::string path = ScriptWorld::get().folder + name;
        std::ofstream(path, std::ios::binary) << text;
        void* handle = LoadScript(path.c_str(), width, height);
        if (handle) handles.push_back(handle);
        return handle;
    }

    std::vector<void*> handles;
};

TEST_F(InternalsTest, PixelAccessorHandsOutPortZeroAsTheScriptDrewIt) {
    struct Case {
        const char* name;
        int width, height;
        const char* afterwards;  // more of render(), after port 0 is drawn
    } cases[] = {
        {"wide", 64, 32, ""},
        {"odd size", 13, 7, ""},
        {"one pixel", 1, 1, ""},
        {"one row", 300, 1, ""},
        {"another port drawn last", 20, 10, "SetPort(1); SetBackgroundColor(0xFF00FF00); ClearPort();"},
    };
    // Each case builds a script sized to its own port, so the drawn corner moves with the size.
    for (const Case& c : cases) {
        // Fills port 0 and paints its last pixel alone, so a wrong stride or size shows.
        std::string w = std::to_string(c.width), h = std::to_string(c.height);
        // The path is the unit square from (w-1, h-1) to (w, h); for 13 x 7 it covers pixel (12,
        // 6) and nothing else.
        void* handle = load("pixels.ks",
                            "void render() { SetBackgroundColor(0xFF0000FF); ClearPort(); SetForegroundColor(0xFFFF0000);"
                            "NewPath(); PathMoveTo(" + w + " - 1, " + h + " - 1); PathLineTo(" + w + ", " + h + " - 1);"
                            "PathLineTo(" + w + ", " + h + "); PathLineTo(" + w + " - 1, " + h + "); ClosePath(); PathFill();" +
                                c.afterwards + "}",
                            c.width, c.height);
        ASSERT_NE(handle, nullptr) << c.name;

        int width = -1, height = -1, stride = -1;
        // Before ScriptInit there is no port: the call returns null and overwrites all three -1
        // starting values with 0.
        EXPECT_EQ(ScriptGetPixels(handle, &width, &height, &stride), nullptr) << c.name << ": no port before init";
        EXPECT_EQ(width, 0) << c.name;
        EXPECT_EQ(height, 0) << c.name;
        EXPECT_EQ(stride, 0) << c.name;

        // init, then one render at time 1, so port 0 holds this case's drawing.
        ScriptInit(handle, 0);
        ScriptRender(handle, 1);
        unsigned char* pixels = ScriptGetPixels(handle, &width, &height, &stride);
        ASSERT_NE(pixels, nullptr) << c.name;
        const CBitMap* view = ScriptGetBitMap(handle);
        ASSERT_NE(view, nullptr) << c.name;
        // The pointer handed out is the same memory the bitmap view exposes, not a copy.
        EXPECT_EQ(static_cast<void*>(pixels), view->data) << c.name << ": port 0's own memory";
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        // The stride must match the drawing library's ARGB32 stride for this width, which can be
        // wider than width*4.
        EXPECT_EQ(stride, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, c.width)) << c.name;
        EXPECT_EQ(stride, view->rowBytes) << c.name;
        EXPECT_EQ(hex(pixelAt(pixels, stride, c.width - 1, c.height - 1)), hex(kCorner)) << c.name << ": last pixel";
        // In a 1 x 1 port the first pixel is also the last one, painted in kCorner, so this check
        // is skipped there.
        if (c.width > 1 || c.height > 1) {
            EXPECT_EQ(hex(pixelAt(pixels, stride, 0, 0)), hex(kBackground)) << c.name << ": first pixel";
        }
        // The pixel beside the last one exists only when there are at least two columns.
        if (c.width > 1) {
            EXPECT_EQ(hex(pixelAt(pixels, stride, c.width - 2, c.height - 1)), hex(kBackground))
                << c.name << ": beside the last pixel";
        }
        // Each size output is optional; passing null for all three still returns the same pointer.
        EXPECT_EQ(ScriptGetPixels(handle, nullptr, nullptr, nullptr), pixels) << c.name << ": sizes are optional";
    }
}

TEST_F(InternalsTest, PixelAccessorFollowsAResize) {
    void* handle = load("resize.ks", "void render() { SetBackgroundColor(0xFF0000FF); ClearPort(); }", 64, 32);
    ASSERT_NE(handle, nullptr);
    ScriptInit(handle, 0);
    // The resize comes between init and render, so the render draws into the new 24 x 40 port.
    ScriptResize(handle, 24, 40);
    ScriptRender(handle, 1);
    int width = 0, height = 0, stride = 0;
    unsigned char* pixels = ScriptGetPixels(handle, &width, &height, &stride);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(stride, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, 24));
    EXPECT_EQ(static_cast<void*>(pixels), ScriptGetBitMap(handle)->data);
    // (23, 39) is the last pixel of the new size; reading it through the new stride shows that
    // both the size and the stride followed the resize.
    EXPECT_EQ(hex(pixelAt(pixels, stride, 23, 39)), hex(kBackground));
}

TEST_F(InternalsTest, AccessorsRefuseAnUnknownHandle) {
    int unrelated = 0;
    int width = -1, height = -1, stride = -1;
    // A pointer never returned by LoadScript is refused just as a port before init is: null, with
    // all sizes set to 0.
    EXPECT_EQ(ScriptGetPixels(&unrelated, &width, &height, &stride), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(stride, 0);
    EXPECT_EQ(ScriptGetPixels(nullptr, &width, &height, &stride), nullptr);
    script_control block{};
    // Copying a control block to a foreign handle must not write through it: `unrelated` stays 0.
    ScriptCopyControl(&unrelated, &block);
    EXPECT_EQ(unrelated, 0) << "nothing written through a foreign pointer";
}

TEST_F(InternalsTest, CopyControlTakesRotationColoursAndShapeNumberOnly) {
    void* handle = load("control.ks",
                        "void init() { SetDuration(3000); SupportRotation(1); SupportColors(3); SupportShapes(1);"
                        "SupportText(); SetDefaultColor(2, 0xFF102030); } void render() {}",
                        16, 16);
    ASSERT_NE(handle, nullptr);
    ScriptInit(handle, 0);
    gfx_context* context = ScriptGetGfxContext(handle);
    ASSERT_NE(context, nullptr);
    // A copy of the block as the script's init left it, to compare against after the copy.
    const script_control before = context->control;

    // Every field differs from what the script set.
    script_control block;
    // Filling every byte with 0x5A makes each field differ from what the script set, so any field
    // the copy takes shows up.
    std::memset(&block, 0x5A, sizeof block);
    // A distinct value for each colour index, so a shifted or partial copy shows up.
    for (int i = 0; i < kScriptColorCount; ++i) block.colors[i] = 0x11000000 + i;
    block.rotation = 250;
    block.shapeNum = 7;
    ScriptCopyControl(handle, &block);
    const script_control& after = context->control;

    // Pairs each int32_t member of script_control with whether ScriptCopyControl takes it from the
    // block or leaves the script's value.
    struct Field {
        const char* name;
        int32_t script_control::*member;
        bool taken;
    } fields[] = {
        {"duration", &script_control::duration, false},
        {"supportRotation", &script_control::supportRotation, false},
        {"rotation", &script_control::rotation, true},
        {"numColors", &script_control::numColors, false},
        {"supportAudioInput", &script_control::supportAudioInput, false},
        {"audioBufferBytes", &script_control::audioBufferBytes, false},
        {"supportFrequencyInput", &script_control::supportFrequencyInput, false},
        {"reserved", &script_control::reserved, false},
        {"supportShapes", &script_control::supportShapes, false},
        {"shapeNum", &script_control::shapeNum, true},
        {"supportText", &script_control::supportText, false},
        {"textFontIndex", &script_control::textFontIndex, false},
        {"textBold", &script_control::textBold, false},
        {"textOblique", &script_control::textOblique, false},
    };
    // Taken fields must equal the block's value; every other field must still hold its value from
    // before the copy.
    for (const Field& f : fields)
        EXPECT_EQ(after.*f.member, f.taken ? block.*f.member : before.*f.member)
            << f.name << (f.taken ? " is taken from the block" : " stays the script's");
    for (int i = 0; i < kScriptColorCount; ++i) EXPECT_EQ(hex(after.colors[i]), hex(block.colors[i])) << "colour " << i;
    // duration is still the 3000 that SetDuration set in init.
    EXPECT_EQ(after.duration, 3000) << "the script's own value is still there";

    // A null block changes nothing: rotation stays at the 250 the earlier copy took.
    ScriptCopyControl(handle, nullptr);
    EXPECT_EQ(context->control.rotation, 250) << "no block changes nothing";
}

TEST_F(InternalsTest, FontCacheFillsASlotOnFirstAskAndKeepsIt) {
    const std::vector<std::string>& families = GetCachedFontFamiles();
    ASSERT_FALSE(families.empty()) << "no font family installed";
    // The same reference on both calls: the family list is fetched into one object once.
    EXPECT_EQ(&GetCachedFontFamiles(), &families) << "the list is fetched once";
    FontCacheSlot* cache = AllocFontCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(AllocFontCache(), cache) << "the cache is made once";
    EXPECT_EQ(gFontCache, cache);
    // The cache has one slot per family, and slot i points at families[i].
    ASSERT_EQ(gFontCacheSize, static_cast<int>(families.size())) << "one slot per family";
    EXPECT_EQ(GetNumberOfFonts(), gFontCacheSize);
    for (int i = 0; i < gFontCacheSize; ++i) EXPECT_EQ(cache[i].family, &families[i]) << "slot " << i;

    // Finds the first slot still empty; earlier tests in this process may already have filled
    // some.
    int index = 0;
    while (index < gFontCacheSize && cache[index].name.load()) ++index;
    // If every slot is already filled, no first ask can be observed, so the test is skipped.
    if (index == gFontCacheSize) GTEST_SKIP() << "every family was asked for earlier in this process";
    int filledBefore = filledSlots();

    const char* first = GetFontFamillyNameCStr(index);
    EXPECT_STREQ(first, families[index].c_str()) << "slot " << index;
    EXPECT_EQ(cache[index].name.load(), first) << "slot " << index << " holds the name handed out";
    // Asking for one index fills that slot and no other.
    EXPECT_EQ(filledSlots(), filledBefore + 1) << "only the asked slot is filled";
    // Pointer equality: the second ask returns the cached string itself, not a new copy with equal
    // text.
    EXPECT_EQ(GetFontFamillyNameCStr(index), first) << "slot " << index << ": later asks get the cached string";
    EXPECT_EQ(GetFontFamillyName(index), families[index]);
    EXPECT_EQ(filledSlots(), filledBefore + 1);
}

TEST_F(InternalsTest, NamesThatAreNotInstalledAreNotFound) {
    const std::vector<std::string>& families = GetCachedFontFamiles();
    ASSERT_FALSE(families.empty()) << "no font family installed";
    AllocFontCache();
    int filledBefore = filledSlots();
    int count = GetNumberOfFonts();
    // Negative, one past the end, beyond it, and both int extremes; each must give "not found"
    // from both accessors.
    const int indices[] = {-1, count, count + 1, INT_MAX, INT_MIN};
    for (int index : indices) {
        EXPECT_STREQ(GetFontFamillyNameCStr(index), "not found") << "index " << index;
        EXPECT_EQ(GetFontFamillyName(index), "not found") << "index " << index;
    }
    struct Case {
        std::string name;
        int expected;
    } cases[] = {
        {"No Such Family 7f3a", -1},
        {"", -1},
        {families.front() + " ", -1},
        {families.front(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(findFont(c.name.c_str()), c.expected) << "\"" << c.name << "\"";
    // A null name gives -1 as well.
    EXPECT_EQ(findFont(nullptr), -1);
    // A name in other letters finds the first family equal to it ignoring case.
    std::string shouted = families.back();
    // Upper-cases the last family; the check below accepts any index whose family equals it
    // ignoring case, since an earlier family may match first.
    std::transform(shouted.begin(), shouted.end(), shouted.begin(), [](unsigned char ch) { return std::toupper(ch); });
    int found = findFont(shouted.c_str());
    ASSERT_GE(found, 0) << shouted;
    EXPECT_EQ(strcasecmp(families[static_cast<size_t>(found)].c_str(), shouted.c_str()), 0) << shouted;
    // The index of a missing family leads to no name either.
    EXPECT_STREQ(GetFontFamillyNameCStr(findFont("No Such Family 7f3a")), "not found");
    // Failed lookups and out-of-range indices fill no slot.
    EXPECT_EQ(filledSlots(), filledBefore) << "looking up what is not there fills no slot";
}

namespace {

// Every thread asks for the same families at once; all get one string per family.
void expectOneNamePerFamily(const char* (*name)(int), int first, int last, const char* where) {
    // Eight threads each ask for every index in [first, last).
    constexpr int kThreads = 8;
    // seen[t][i-first] keeps the pointer thread t got for index i.
    std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(static_cast<size_t>(last - first)));
    // Each thread blocks in arrive_and_wait until all eight have arrived, so their first asks
    // overlap.
    std::latch ready(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ready.arrive_and_wait();
            for (int i = first; i < last; ++i) seen[static_cast<size_t>(t)][static_cast<size_t>(i - first)] = name(i);
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = first; i < last; ++i) {
        // Thread 0's pointer is the reference; every other thread must have got the very same
        // pointer, so no slot handed out two different strings.
        const char* expected = seen[0][static_cast<size_t>(i - first)];
        EXPECT_STRNE(expected, "not found") << where << " index " << i;
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(static_cast<const void*>(seen[static_cast<size_t>(t)][static_cast<size_t>(i - first)]),
                      static_cast<const void*>(expected))
                << where << " index " << i << " thread " << t;
    }
}

}  // namespace

TEST_F(InternalsTest, ThreadsAskingAtOnceShareOneNamePerFamily) {
    int count = GetNumberOfFonts();
    ASSERT_GT(count, 0) << "no font family installed";
    // The upper half: the first-ask test takes a slot of the lower one.
    expectOneNamePerFamily(&GetFontFamillyNameCStr, count / 2, count, "this copy");
    const std::vector<std::string>& families = GetCachedFontFamiles();
    // After the race, each name still matches its family's text.
    for (int i = count / 2; i < count; ++i)
        EXPECT_STREQ(GetFontFamillyNameCStr(i), families[static_cast<size_t>(i)].c_str()) << "index " << i;
}

// A plain test with no fixture: it goes through the loaded plug-in's table and asks for every
// index.
TEST(TrellScriptFonts, EngineThreadsAskingAtOnceShareOneNamePerFamily) {
    TrellScriptService& t = *ScriptWorld::get().table;
    int count = t.ScriptGetNumberOfFonts();
    ASSERT_GT(count, 0) << "no font family installed";
    // The table's ScriptGetFontName is passed directly as the const char* (*)(int) the helper
    // calls.
    expectOneNamePerFamily(t.ScriptGetFontName, 0, count, "plug-in");
}
