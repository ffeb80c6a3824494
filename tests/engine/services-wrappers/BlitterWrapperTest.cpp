/*
 * Tests the blitter service wrapper, first against a zeroed table whose only entry records each
 * extended blit under a mutex, then against the real rastrix plug-in. The fake checks that every
 * argument, including the mode taken from the parameters, reaches the plug-in as given. It also
 * checks that blits from four threads can be inside the plug-in together, and that a missing table
 * or entry draws nothing and logs once. The real plug-in gets bitmaps filled from position-based
 * pixel functions, and its results are compared pixel for pixel, including a run where four
 * threads blit with different settings and must match serial results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "BlitterServices.h"
#include "WrapperTestSupport.h"
#include "core/HostFunctions.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"

namespace {

// ---- Recording 'BLIT' table ----

struct BlitCall {
    CBitMap* source;
    CBitMap* destination;
    CRect* sourceRect;
    CRect* destinationRect;
    long mode;
    BlitParameters* parameters;
};

// Guards the call list, which the four-thread test appends to from several threads.
std::mutex gBlitCallsMutex;
std::vector<BlitCall> gBlitCalls;
OverlapProbe gBlitProbe;

void recordBlitExtended(CBitMap* s, CBitMap* d, CRect* sr, CRect* dr, long mode, BlitParameters* p) {
    // The probe brackets the whole recording, so it spans the time a call spends inside the fake.
    gBlitProbe.enter();
    {
        std::lock_guard<std::mutex> guard(gBlitCallsMutex);
        gBlitCalls.push_back({s, d, sr, dr, mode, p});
    }
    gBlitProbe.leave();
}

class FakeBlitterTest : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        gBlitCalls.clear();
        gBlitProbe.clear();
        // Zeroes the whole table so every entry but BlitExtended is null, then sets the header
        // version.
        std::memset(&table, 0, sizeof table);
        table.head.version = kServiceTableVersion;
        table.BlitExtended = &recordBlitExtended;
    }
    BlitterServices table;
};

TEST_F(FakeBlitterTest, BlitPassesEveryArgumentAndTheModeOfTheBlock) {
    BlitterServiceImpl wrapper(&table);
    CBitMap source{}, destination{};
    CRect sourceRect{1, 2, 3, 4}, destinationRect{5, 6, 7, 8};
    BlitParameters parameters{};
    // The mode is given only inside the parameters. The wrapper must pass it as the separate long
    // argument while still handing over the same parameters pointer.
    parameters.mode = 33;
    parameters.transparency = 77;
    EXPECT_TRUE(wrapper.blit(&source, &destination, &sourceRect, &destinationRect, parameters));
    ASSERT_EQ(gBlitCalls.size(), 1u);
    const BlitCall& call = gBlitCalls[0];
    EXPECT_EQ(call.source, &source);
    EXPECT_EQ(call.destination, &destination);
    EXPECT_EQ(call.sourceRect, &sourceRect);
    EXPECT_EQ(call.destinationRect, &destinationRect);
    EXPECT_EQ(call.mode, 33L);
    EXPECT_EQ(call.parameters, &parameters);
}

// Set only during the four-thread test; blits in other tests skip the meeting.
MeetingPoint* gBlitMeeting = nullptr;

void meetingBlitExtended(CBitMap* s, CBitMap* d, CRect* sr, CRect* dr, long mode, BlitParameters* p) {
    if (gBlitMeeting) gBlitMeeting->arrive();
    recordBlitExtended(s, d, sr, dr, mode, p);
}

TEST_F(FakeBlitterTest, BlitsFromFourThreadsRunAtOnce) {
    // The blitter keeps its key state per thread: the wrapper must not make
    // the decks, the previews and the effects wait for each other.
    MeetingPoint meeting(4);
    gBlitMeeting = &meeting;
    table.BlitExtended = &meetingBlitExtended;
    BlitterServiceImpl wrapper(&table);
    std::vector<BlitParameters> parameters(4);
    // Four threads with ten blits each give 40 recorded calls; each thread uses its own
    // parameters.
    runOnThreads(4, 10, [&](int t, int) {
        CBitMap bitmap{};
        wrapper.blit(&bitmap, &bitmap, nullptr, nullptr, parameters[t]);
    });
    gBlitMeeting = nullptr;
    EXPECT_TRUE(meeting.wasMet()) << "four blits were never inside the plug-in at once";
    EXPECT_EQ(gBlitCalls.size(), 40u);
}

TEST_F(FakeBlitterTest, MissingTableOrEntryDrawsNothingAndLogsOnce) {
    struct Case {
        const char* name;
        bool nullTable;
    };
    for (const Case& c : {Case{"null table", true}, Case{"null BlitExtended", false}}) {
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        BlitterServices empty{};
        BlitterServiceImpl wrapper(c.nullTable ? nullptr : &empty);
        BlitParameters parameters{};
        CBitMap bitmap{};
        // Both a normal call and an all-null call return false without reaching the recorder, and
        // together they log one error.
        EXPECT_FALSE(wrapper.blit(&bitmap, &bitmap, nullptr, nullptr, parameters)) << c.name;
        EXPECT_FALSE(wrapper.blit(nullptr, nullptr, nullptr, nullptr, parameters)) << c.name;
        EXPECT_EQ(logger->userErrors().size(), 1u) << c.name;
    }
    EXPECT_TRUE(gBlitCalls.empty());
}

// ---- The real blitter plug-in ----

struct Bitmap {
    // Owns a 32-bit bitmap that is freed when the object goes out of scope.
    Bitmap(int width, int height) : map(AllocBitmap(width, height, 32, 0)) {}
    ~Bitmap() { ReleaseBitmap(map); }
    // Rows are reached through rowBytes rather than the width.
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(map->data) + y * map->rowBytes); }
    void fill(uint32_t (*pixel)(int x, int y)) {
        for (int y = 0; y < bitmapHeight(*map); ++y)
            for (int x = 0; x < bitmapWidth(*map); ++x) row(y)[x] = pixel(x, y);
    }
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> all;
        for (int y = 0; y < bitmapHeight(*map); ++y)
            for (int x = 0; x < bitmapWidth(*map); ++x) all.push_back(row(y)[x]);
        return all;
    }
    CBitMap* map;
};

// Source and destination colours are both computed from the pixel's position by different
// formulas, so a copied area can be told from an untouched one.
uint32_t sourcePixel(int x, int y) { return 0xFF000000u | uint32_t(x * 29 + 3) << 16 | uint32_t(y * 41 + 7) << 8 | uint32_t((x ^ y) * 13); }
uint32_t destinationPixel(int x, int y) { return 0xFF000000u | uint32_t(200 - x) << 16 | uint32_t(90 + y) << 8 | 0x40u; }

class RastrixBlitterTest : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        if (!plugins.missing.empty()) GTEST_SKIP() << "not built: " << plugins.missing;
        table = static_cast<BlitterServices*>(plugins.service(kServiceBlitter));
        ASSERT_NE(table, nullptr);
        wrapper = std::make_unique<BlitterServiceImpl>(table);
    }
    void TearDown() override {
        wrapper.reset();
        LoggedTest::TearDown();
    }
    // One blit of the whole bitmap onto a fresh destination; the destination's pixels.
    std::vector<uint32_t> blitOnce(BlitParameters parameters, int width = 8, int height = 4) {
        // Both bitmaps are freed on return; only a copy of the destination's pixels leaves.
        Bitmap source(width, height), destination(width, height);
        source.fill(&sourcePixel);
        destination.fill(&destinationPixel);
        CRect rect{0, 0, int16_t(height), int16_t(width)};
        CRect destinationRect = rect;
        EXPECT_TRUE(wrapper->blit(source.map, destination.map, &rect, &destinationRect, parameters));
        return destination.pixels();
    }
    static BlitParameters plain(int mode, int transparency) {
        BlitParameters parameters{};
        parameters.mode = mode;
        parameters.transparency = transparency;
        return parameters;
    }
    static BlitParameters lumaKey(int center, int width, int slope) {
        // A luma-key group with the copy operation at full transparency 255; center, width and
        // slope shape the key.
        BlitParameters parameters = plain(static_cast<int>(BLIT_GROUP_LUMA_KEY) + BLIT_OP_COPY, 255);
        parameters.maskCenter = center;
        parameters.maskWidth = width;
        parameters.maskSlope = slope;
        return parameters;
    }

    PluginSandbox plugins{{"rastrix.so"}};
    BlitterServices* table = nullptr;
    std::unique_ptr<BlitterServiceImpl> wrapper;
};

TEST_F(RastrixBlitterTest, CopyBlitGivesTheSourceBytes) {
    Bitmap source(8, 4);
    source.fill(&sourcePixel);
    EXPECT_EQ(blitOnce(plain(BLIT_OP_COPY, 255)), source.pixels());
}

TEST_F(RastrixBlitterTest, AnswersTrueWhenTheBlitterRefusesTheRectangles) {
    Bitmap source(4, 4), destination(4, 4);
    destination.fill(&destinationPixel);
    std::vector<uint32_t> before = destination.pixels();
    // Rectangles far outside the 4 by 4 bitmaps: the wrapper still answers true, and every
    // destination pixel stays as it was.
    CRect outside{100, 100, 104, 104};
    BlitParameters parameters{};
    parameters.mode = BLIT_OP_COPY;
    parameters.transparency = 255;
    EXPECT_TRUE(wrapper->blit(source.map, destination.map, &outside, &outside, parameters));
    EXPECT_EQ(destination.pixels(), before);
}

TEST_F(RastrixBlitterTest, ConcurrentBlitsGiveTheSameBytesAsSerialOnes) {
    // Four threads blit unlocked, each with its own key curve and
    // transparency: none may key or weigh with another's settings.
    const BlitParameters settings[4][2] = {{lumaKey(60, 40, 10), plain(BLIT_OP_TRANS, 64)},
                                           {lumaKey(200, 30, 20), plain(BLIT_OP_TRANS, 200)},
                                           {lumaKey(128, 80, 40), plain(BLIT_OP_TRANS, 128)},
                                           {lumaKey(20, 10, 5), plain(BLIT_OP_TRANS, 16)}};
    // The expected results come from serial blits first, one for each thread and setting.
    std::vector<uint32_t> expected[4][2];
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 2; ++k) expected[t][k] = blitOnce(settings[t][k], 64, 32);
    // The first two threads' settings must give different pixels, or a setting taken from the
    // wrong thread could pass unseen.
    ASSERT_NE(expected[0][0], expected[1][0]);
    ASSERT_NE(expected[0][1], expected[1][1]);
    std::atomic<int> wrong{0};
    // Four threads with 60 blits each alternate between the key and the transparency setting on
    // the low bit of i. Every result that differs from the serial one is counted.
    runOnThreads(4, 60, [&](int t, int i) {
        if (blitOnce(settings[t][i & 1], 64, 32) != expected[t][i & 1]) wrong.fetch_add(1);
    });
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
