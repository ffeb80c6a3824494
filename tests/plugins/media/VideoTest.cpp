/*
 * Runs the FFmpeg wrapper against the real plug-in and MediaWorld's clips. It covers the table's
 * entries, duration and size, and which frame playTo returns for forward steps, backward steps and
 * long jumps. It also covers frame-buffer resizing, refusal of non-videos, damaged files, console
 * logging, null players and the host bitmap allocator. Frames are identified by grey: showsFrame
 * samples both halves of a bitmap and compares them with MediaWorld::videoGrey. Each fixture test
 * stops in SetUp when the shared fixtures are not ready.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FFmpegServices.h"
#include "MediaWorld.h"
#include "TempHome.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceImpl.h"
#include "core/Trace.h"
#include "services.h"

namespace {

struct Pixel {
    int b, g, r, a;
};

Pixel pixelAt(const CBitMap* bitmap, int x, int y) {
    // Each pixel is 4 bytes in B, G, R, A order, and rows lie rowBytes apart. x and y must lie
    // inside the bitmap.
    const uint8_t* p = static_cast<const uint8_t*>(bitmap->data) + y * bitmap->rowBytes + x * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

// The grey a frame shows in its top half, with room for the codec's rounding.
::testing::AssertionResult showsFrame(const CBitMap* bitmap, int frame) {
    if (!bitmap) return ::testing::AssertionFailure() << "no bitmap";
    int w = bitmapWidth(*bitmap), h = bitmapHeight(*bitmap);
    // The samples are taken at the middle of each half, away from the row where the grey meets the
    // black.
    Pixel top = pixelAt(bitmap, w / 2, h / 4);
    Pixel bottom = pixelAt(bitmap, w / 2, 3 * h / 4);
    // For example, frame 5 has luma 70, which gives grey (70 - 16) * 255 / 219 = 62. Each channel
    // may differ by 6, the bottom must stay at 8 or below, and alpha must be opaque.
    int grey = MediaWorld::videoGrey(frame);
    bool ok = std::abs(top.r - grey) <= 6 && std::abs(top.g - grey) <= 6 && std::abs(top.b - grey) <= 6 &&
              bottom.r <= 8 && bottom.g <= 8 && bottom.b <= 8 && top.a == 255;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected frame " << frame << " (grey " << grey << " over black), got top "
                                         << top.r << "," << top.g << "," << top.b << " alpha " << top.a
                                         << ", bottom " << bottom.r << "," << bottom.g << "," << bottom.b;
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready) << "media fixtures could not be made";
    }
    MediaWorld& world = MediaWorld::get();
    FFmpegServiceWrapper& video = *world.video;
};

TEST_F(VideoTest, TableComesFromThePlugInWithEveryEntry) {
    auto* table = static_cast<FFmpegService*>(world.plugins.service(kServiceFFmpeg));
    ASSERT_NE(table, nullptr);
    // The plug-in's table version must equal the host's.
    EXPECT_EQ(table->version, kServiceTableVersion);
    EXPECT_NE(table->AllocatePlayer, nullptr);
    EXPECT_NE(table->DeletePlayer, nullptr);
    EXPECT_NE(table->Seek, nullptr);
    EXPECT_NE(table->PlayTo, nullptr);
    EXPECT_NE(table->GetBitMap, nullptr);
    EXPECT_NE(table->AllocateFrameBuffer, nullptr);
    EXPECT_NE(table->GetDuration, nullptr);
    EXPECT_NE(table->GetMovieSize, nullptr);
}

TEST_F(VideoTest, DurationAndSizeOfEachContainer) {
    for (const std::string& path : {world.mp4, world.mkv}) {
        long duration = -1;
        int width = -1, height = -1;
        ASSERT_TRUE(video.getBasicInfo(path.c_str(), duration, width, height)) << path;
        // 30 frames of 100 ms each make 3000 ms, allowed to be off by one frame.
        EXPECT_NEAR(duration, MediaWorld::kFrameCount * MediaWorld::kFrameMs, MediaWorld::kFrameMs) << path;
        EXPECT_EQ(width, MediaWorld::kVideoWidth) << path;
        EXPECT_EQ(height, MediaWorld::kVideoHeight) << path;
        // The path-only query must agree with getBasicInfo.
        EXPECT_EQ(video.getDuration(path.c_str()), duration) << path;
    }
}

TEST_F(VideoTest, FrameAtATimeIsTheFrameShownThen) {
    struct Case {
        long time;
        int frame;
    };
    // Forward in playback order, including times between frames and past the end.
    const std::vector<Case> cases = {{0, 0},     {50, 0},     {99, 0},     {100, 1},    {101, 1},
                                     {1234, 12}, {1299, 12},  {1300, 13},  {2000, 20},  {2950, 29},
                                     {5000, 29}, {9000, 29}};
    for (bool ownSize : {true, false}) {
        void* player = video.allocatePlayer(world.mp4.c_str());
        ASSERT_NE(player, nullptr);
        int width = ownSize ? MediaWorld::kVideoWidth : 80;
        int height = ownSize ? MediaWorld::kVideoHeight : 60;
        // Passing 0 x 0 must give the clip's own 160 x 120, while 80 x 60 makes the player scale.
        // Each expected frame is time / 100 capped at 29, so 1299 gives 12 and 9000 gives 29.
        video.alocateFrameBuffer(player, ownSize ? 0 : width, ownSize ? 0 : height);
        for (const Case& c : cases) {
            CBitMap* frame = video.playTo(player, c.time);
            ASSERT_NE(frame, nullptr) << "time " << c.time;
            EXPECT_EQ(bitmapWidth(*frame), width) << "time " << c.time;
            EXPECT_EQ(bitmapHeight(*frame), height) << "time " << c.time;
            EXPECT_GE(frame->rowBytes, width * 4);
            EXPECT_EQ(frame->bitsPerPixel, 32);
            EXPECT_EQ(frame->pixelFormat, 3);
            EXPECT_TRUE(showsFrame(frame, c.frame)) << "time " << c.time << (ownSize ? " own size" : " scaled");
            // getBitMap returns the very bitmap that playTo gave.
            EXPECT_EQ(video.getBitMap(player), frame);
        }
        video.deletePlayer(player);
    }
}

TEST_F(VideoTest, GoingBackShowsTheEarlierFrame) {
    struct Step {
        long time;
        bool seekFirst;  // the host seeks before going back; a bare PlayTo back must work too
        int frame;
    };
    // The steps mix seeks with bare backward PlayTo calls. For example, 1950 shows 19, a seek to
    // 1900 still shows 19, and then 1850 shows 18.
    const std::vector<Step> steps = {{2500, false, 25}, {500, true, 5},   {600, false, 6},  {150, false, 1},
                                     {2900, false, 29}, {0, true, 0},     {1950, false, 19}, {1900, true, 19},
                                     {1850, true, 18},  {5000, false, 29}, {0, false, 0}};
    for (const std::string& path : {world.mp4, world.mkv}) {
        void* player = video.allocatePlayer(path.c_str());
        ASSERT_NE(player, nullptr) << path;
        video.alocateFrameBuffer(player, 40, 30);
        for (const Step& s : steps) {
            if (s.seekFirst) video.seek(player, s.time);
            EXPECT_TRUE(showsFrame(video.playTo(player, s.time), s.frame)) << path << " time " << s.time;
        }
        video.deletePlayer(player);
    }
}

TEST_F(VideoTest, LongJumpsLandOnTheFrameOfThatTime) {
    struct Step {
        long time;
        int frame;
    };
    // Jumps forward longer than a few seconds, from the start and from mid-clip, then back.
    const std::vector<Step> steps = {{8050, 80}, {8100, 81}, {0, 0},    {4560, 45},
                                     {9990, 99}, {1000, 10}, {5050, 50}, {9400, 94}};
    // No frame size is set, so frames come at the long clip's own 32 x 24.
    void* player = video.allocatePlayer(world.longClip.c_str());
    ASSERT_NE(player, nullptr);
    for (const Step& s : steps) {
        CBitMap* frame = video.playTo(player, s.time);
        ASSERT_NE(frame, nullptr) << "time " << s.time;
        // Pixel (16, 12) is the middle of the 32 x 24 frame. Its green is compared within 4, so
        // frame 80, with luma 180, expects (180 - 16) * 255 / 219 = 190.
        const uint8_t* p = static_cast<const uint8_t*>(frame->data) + 12 * frame->rowBytes + 16 * 4;
        EXPECT_NEAR(p[1], MediaWorld::longGrey(s.frame), 4) << "time " << s.time << " expected frame " << s.frame;
    }
    video.deletePlayer(player);
}

TEST_F(VideoTest, ChangingTheFrameSizeGivesFramesOfTheNewSize) {
    void* player = video.allocatePlayer(world.mkv.c_str());
    ASSERT_NE(player, nullptr);
    // The sizes cover the clip's own size, odd sizes, enlarging, and 1 x 1.
    const int sizes[][2] = {{160, 120}, {33, 17}, {300, 200}, {1, 1}};
    long time = 0;
    for (const auto& size : sizes) {
        video.alocateFrameBuffer(player, size[0], size[1]);
        // The same time again: the frame is not decoded anew but must come in the new size.
        CBitMap* frame = video.playTo(player, time);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bitmapWidth(*frame), size[0]);
        EXPECT_EQ(bitmapHeight(*frame), size[1]);
        // At height 1 both samples fall on row 0, so top and bottom cannot differ and the grey
        // check is skipped.
        if (size[1] >= 4) {
            EXPECT_TRUE(showsFrame(frame, 0)) << size[0] << "x" << size[1];
        }
    }
    video.deletePlayer(player);
}

TEST_F(VideoTest, FilesThatAreNotVideosGiveNoPlayer) {
    // The cases are a file that is not a video, a missing file, a folder and an empty path.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text", world.text},       {"png", world.png},        {"jpeg", world.jpg},
        {"empty", world.empty},     {"garbage", world.garbage}, {"missing", world.file("nowhere.mp4")},
        {"folder", world.folder},   {"empty path", ""}};
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(video.allocatePlayer(path.c_str()), nullptr) << name;
        EXPECT_EQ(video.getDuration(path.c_str()), 0) << name;
        // The sentinels show that a refusal leaves the out-parameters untouched.
        long duration = 7;
        int width = 8, height = 9;
        EXPECT_FALSE(video.getBasicInfo(path.c_str(), duration, width, height)) << name;
        EXPECT_EQ(duration, 7) << name;
        EXPECT_EQ(width, 8) << name;
        EXPECT_EQ(height, 9) << name;
    }
    EXPECT_EQ(video.allocatePlayer(nullptr), nullptr);
}

// The media plug-ins' texts, some without a line end, each stand on a line of
// their own on the console: the host ends what the plug-in leaves open.
TEST_F(VideoTest, EveryTextOfTheMediaPlugInsIsALineOfItsOwnOnTheConsole) {
    TempHome home;
    auto logger = std::make_shared<LoggerServiceImpl>(home.path() + "/logs/");
    FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    logger->setConsole(console);
    // The plug-ins' texts reach the console through the trace singleton and the log callback. Both
    // are undone before the file is read, so later tests log as before.
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    SetApplicationLogCallback(&LogCallback);
    // Each player that is returned is deleted at once; only the texts matter here.
    for (const std::string& path : {world.text, world.garbage, world.file("nowhere.mp4"), world.corruptMp4})
        if (void* player = video.allocatePlayer(path.c_str())) video.deletePlayer(player);
    for (const std::string& path : {world.garbage, world.truncatedPng, world.corruptPng, world.file("nowhere.png")})
        if (void* image = world.images->loadImage(path.c_str())) world.images->deleteImage(image);
    SetApplicationLogCallback(nullptr);
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    // The file was written from the start, and rewind moves reading back there.
    std::rewind(console);
    std::string text;
    for (int c; (c = std::fgetc(console)) != EOF;) text += static_cast<char>(c);
    std::fclose(console);
    EXPECT_NE(text.find("FFMP: cannot open"), std::string::npos) << text;
    ASSERT_FALSE(text.empty());
    // A text the plug-in left open must still have its line ended.
    EXPECT_EQ(text.back(), '\n') << text;
    std::istringstream lines(text);
    // rfind at position 0 tests for the prefix, so every line must start with "PLUGIN " and no
    // text may run on into another's line.
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("PLUGIN ", 0), 0u) << "[" << line << "]";
}

TEST_F(VideoTest, TruncatedOrDamagedVideosNeverCrash) {
    for (const std::string& path : {world.truncatedMkv, world.truncatedMp4, world.corruptMkv, world.corruptMp4}) {
        void* player = video.allocatePlayer(path.c_str());
        if (!player) {
            // Refusing a broken file is as good as playing what is left, unless its head is whole.
            EXPECT_NE(path, world.corruptMkv) << "the damage lies behind the header";
            EXPECT_NE(path, world.truncatedMkv) << "the cut lies behind the header";
            continue;
        }
        video.alocateFrameBuffer(player, 64, 48);
        CBitMap* last = nullptr;
        // Plays in 70 ms steps up to 3500 ms, past the 3000 ms clip end, keeping the last bitmap
        // returned.
        for (long time = 0; time <= 3500; time += 70) {
            CBitMap* frame = video.playTo(player, time);
            if (frame) last = frame;
        }
        video.seek(player, 0);
        CBitMap* first = video.playTo(player, 0);
        // corruptMp4 is left out because its noise starts at a tenth of the file. The other files
        // are damaged or cut from 30% or 60% on.
        if (last && path != world.corruptMp4) {
            // The first frames lie before the damage.
            EXPECT_TRUE(showsFrame(first, 0)) << path;
        }
        video.deletePlayer(player);
    }
}

TEST_F(VideoTest, NullPlayersAreIgnored) {
    // Each call must accept a null player.
    EXPECT_EQ(video.playTo(nullptr, 0), nullptr);
    EXPECT_EQ(video.getBitMap(nullptr), nullptr);
    EXPECT_EQ(video.getDuration(static_cast<void*>(nullptr)), 0);
    video.seek(nullptr, 10);
    video.alocateFrameBuffer(nullptr, 10, 10);
    video.deletePlayer(nullptr);
    int width = 3, height = 4;
    video.getMovieSize(nullptr, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
}

TEST_F(VideoTest, BitmapsComeFromTheHostAllocator) {
    CBitMap* bitmap = video.allocateBitMap(3, 2);
    ASSERT_NE(bitmap, nullptr);
    // 3 pixels of 4 bytes give 12 bytes, padded to 16 per row.
    EXPECT_EQ(bitmap->rowBytes, 16);
    EXPECT_EQ(bitmap->ownsData, 1);
    EXPECT_EQ(bitmap->bitsPerPixel, 32);
    EXPECT_EQ(bitmap->pixelFormat, 3);
    EXPECT_EQ(bitmapWidth(*bitmap), 3);
    EXPECT_EQ(bitmapHeight(*bitmap), 2);
    video.releaseBitMap(bitmap);
    // Releasing null must be accepted.
    video.releaseBitMap(nullptr);
}

}  // namespace
