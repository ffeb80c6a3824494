/*
 * Checks the host functions a plug-in can call: bitmap allocation and release, the table that maps
 * an index to a function, debug texts passed to the application's log callback, and the
 * millisecond clock. The bitmap cases compare row size, pixel format, bounds and zeroed row
 * padding. The clock test builds a registry from a temporary plug-ins folder, because the clock
 * reads zero before a registry exists and again after it is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PluginFolder.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"

namespace {

TEST(HostFunctions, AllocBitmapPadsRowsToSixteenBytes) {
    struct Case {
        int width, height, bits, format;
        int rowBytes, pixelFormat;
    };
    // Rows are padded up to a multiple of sixteen bytes. For example, 10 pixels of 32 bits use 40
    // bytes and get 48, 3 pixels of 8 bits use 3 and get 16, and 16 pixels use exactly 64 and gain
    // nothing. A zero-sized bitmap still allocates, with zero row bytes.
    const Case cases[] = {
        {10, 4, 32, 0, 48, 3}, {16, 2, 32, 0, 64, 3}, {3, 3, 8, 0, 16, 0}, {8, 8, 32, 5, 32, 5}, {0, 0, 32, 0, 0, 3},
    };
    for (const Case& c : cases) {
        CBitMap* b = AllocBitmap(c.width, c.height, c.bits, c.format);
        ASSERT_NE(b, nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(b->rowBytes, c.rowBytes) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(b->pixelFormat, c.pixelFormat) << c.width << "x" << c.height;
        EXPECT_EQ(b->ownsData, 1);
        EXPECT_EQ(b->bounds.top, 0);
        EXPECT_EQ(b->bounds.left, 0);
        EXPECT_EQ(b->bounds.bottom, c.height);
        EXPECT_EQ(b->bounds.right, c.width);
        // The bytes from here up to rowBytes are padding and must read zero in every row.
        int used = c.width * c.bits / 8;
        const uint8_t* row = static_cast<const uint8_t*>(b->data);
        for (int y = 0; y < c.height; ++y, row += b->rowBytes)
            for (int x = used; x < b->rowBytes; ++x) EXPECT_EQ(row[x], 0) << "padding byte " << x << " row " << y;
        ReleaseBitmap(b);
    }
}

TEST(HostFunctions, AllocBitmapRefusesSizesOutsideItsBounds) {
    // Negative sizes, a width of 40000, a height of 32768, and depths of 0 or 12 bits must all
    // return null.
    const int cases[][3] = {{-1, 4, 32}, {4, -1, 32}, {40000, 4, 32}, {4, 32768, 32}, {4, 4, 0}, {4, 4, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(AllocBitmap(c[0], c[1], c[2], 0), nullptr) << c[0] << "x" << c[1] << "x" << c[2];
}

TEST(HostFunctions, ReleaseBitmapLeavesBorrowedPixels) {
    uint32_t pixels[4] = {1, 2, 3, 4};
    CBitMap* b = AllocBitmap(2, 2, 32, 0);
    // The allocated pixels are freed first so the swap leaks nothing; with ownsData cleared,
    // ReleaseBitmap must leave data alone.
    std::free(b->data);
    b->data = pixels;
    b->ownsData = 0;
    ReleaseBitmap(b);  // must not free the stack array (ASan would tell)
    ReleaseBitmap(nullptr);
    EXPECT_EQ(pixels[3], 4u);
}

TEST(HostFunctions, FunctionTableAnswersOnlyKnownIndexes) {
    for (int i = 0; i < 32; ++i) {
        // Indexes 4, 5, 6, 8, 9 and 18 to 20 have functions; every other index below 32 must give
        // null.
        bool known = i == 4 || i == 5 || i == 6 || i == 8 || i == 9 || (i >= 18 && i <= 20);
        EXPECT_EQ(GetZandrelFunction(i) != nullptr, known) << "index " << i;
    }
}

// The log callback is a plain function pointer, so what it receives is kept in a function-local
// static vector that each test clears first.
struct Captured {
    static std::vector<std::string>& calls() {
        static std::vector<std::string> c;
        return c;
    }
    static void callback(const char* text) { calls().push_back(text); }
};

TEST(HostFunctions, DebugTextsReachTheLogCallbackWithAFinalNewline) {
    Captured::calls().clear();
    SetApplicationLogCallback(&Captured::callback);
    DumpDebugInfos("ends\n");
    DumpDebugInfos("bare");
    DumpMessagesToConsole("a\n", "b\n");
    std::string longText(2000, 'x');
    DumpMessageNumToConsole(longText.c_str(), 7);
    SetApplicationLogCallback(nullptr);
    auto& calls = Captured::calls();
    // There are seven calls because a text without its own line end is followed by a separate
    // newline call, and so is the 2000-character text once it is cut.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], "ends\n");
    EXPECT_EQ(calls[1], "bare");
    EXPECT_EQ(calls[2], "\n");
    EXPECT_EQ(calls[3], "a\n");
    EXPECT_EQ(calls[4], "b\n");
    EXPECT_EQ(calls[5].size(), 1023u);  // cut at 1024 bytes with the terminator, losing its newline
    EXPECT_EQ(calls[6], "\n");
}

TEST(HostFunctions, MilliSecondClockRunsFromTheRegistryAndIsSharedSafely) {
    EXPECT_EQ(getMilliSecTime(), 0);  // no registry yet
    PluginFolder folder;
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    // Many threads reading at once neither lose nor double time: the clock never
    // goes back and stays close to the real elapsed time.
    auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    // This is atomic because any of the four threads may set it.
    std::atomic<bool> backwards{false};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            int64_t last = 0;
            for (int i = 0; i < 20000; ++i) {
                int64_t now = getMilliSecTime();
                if (now < last) backwards = true;
                last = now;
            }
        });
    for (auto& t : threads) t.join();
    int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_FALSE(backwards);
    // The registry exists before begin is taken, so a second of slack covers the time in between.
    EXPECT_LE(getMilliSecTime(), elapsed + 1000);
    registry.reset();
    EXPECT_EQ(getMilliSecTime(), 0);
}

}  // namespace
