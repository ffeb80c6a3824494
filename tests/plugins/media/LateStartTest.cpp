// Videos whose time stamps do not start at 0, as camera and broadcast
// recordings (and anything muxed into MPEG-TS) have: the host's times count
// from the first frame, whatever the stream's own clock says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "MediaWorld.h"
#include "TestVideo.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 64;
constexpr int kFrameMs = 100;
constexpr int kFrameCount = 80;
constexpr int kKeyFrameEvery = 25;
constexpr int kStartMs = 1400;
constexpr int kBars = 8;

// The top half carries the frame number in binary, one bar per bit (most
// significant on the left), so a frame names itself after coding and scaling.
uint8_t barsLuma(int frame, int x, int y) {
    if (y >= kHeight / 2) return 128;
    int bit = kBars - 1 - x * kBars / kWidth;
    return (frame >> bit) & 1 ? 235 : 16;
}

// The frame number a bitmap shows, or -1 when a bar is neither dark nor light.
int frameShown(const CBitMap* bitmap) {
    int w = bitmapWidth(*bitmap), h = bitmapHeight(*bitmap);
    int frame = 0;
    for (int bar = 0; bar < kBars; ++bar) {
        int x = (2 * bar + 1) * w / (2 * kBars);
        const uint8_t* p = static_cast<const uint8_t*>(bitmap->data) + (h / 4) * bitmap->rowBytes + x * 4;
        int green = p[1];
        if (green > 60 && green < 195) return -1;
        frame = frame * 2 + (green >= 195 ? 1 : 0);
    }
    return frame;
}

struct LateClip {
    std::string name;
    std::string path;
};

// H.264 with B-frames where Debian's libavcodec has it, and MPEG-4 Part 2, whose
// decoder (unlike H.264's) shows pictures decoded without their key frame.
std::vector<TestVideoSpec> lateSpecs() {
    TestVideoSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.framesPerSecond = 1000 / kFrameMs;
    spec.frameCount = kFrameCount;
    spec.keyFrameInterval = kKeyFrameEvery;
    spec.startMs = kStartMs;
    spec.maxBFrames = 2;
    std::vector<TestVideoSpec> specs = {spec};
    if (avcodec_find_encoder_by_name("libx264")) {
        spec.codec = "libx264";
        spec.encoderOptions = "preset=veryfast:qp=12:x264-params=scenecut=0";
        specs.push_back(spec);
    }
    return specs;
}

class LateStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MediaWorld& world = MediaWorld::get();
        for (const TestVideoSpec& spec : lateSpecs()) {
            for (const char* container : {"ts", "mp4", "mkv"}) {
                std::string name = std::string("late-") + spec.codec + "." + container;
                if (writeTestVideo(world.file(name), spec, &barsLuma)) clips.push_back({name, world.file(name)});
                else failed.push_back(name);
            }
        }
    }
    void SetUp() override {
        ASSERT_TRUE(world.ready) << "media fixtures could not be made";
        ASSERT_TRUE(failed.empty()) << failed.front() << " could not be written";
    }
    static std::vector<LateClip> clips;
    static std::vector<std::string> failed;
    MediaWorld& world = MediaWorld::get();
    FFmpegServiceWrapper& video = *world.video;
};

std::vector<LateClip> LateStartTest::clips;
std::vector<std::string> LateStartTest::failed;

TEST_F(LateStartTest, DurationAndSizeLeaveTheStartOut) {
    for (const LateClip& clip : clips) {
        long duration = -1;
        int width = -1, height = -1;
        ASSERT_TRUE(video.getBasicInfo(clip.path.c_str(), duration, width, height)) << clip.name;
        EXPECT_NEAR(duration, kFrameCount * kFrameMs, kFrameMs) << clip.name;
        EXPECT_EQ(width, kWidth) << clip.name;
        EXPECT_EQ(height, kHeight) << clip.name;
    }
}

// The host's calls as a video playback makes them: a new frame size when the
// destination changed, Seek when going back, then PlayTo.
TEST_F(LateStartTest, EveryKindOfSeekAndResizeShowsTheFrameOfTheTimeAsked) {
    enum Call { Play, SeekAndPlay, Resize };
    struct Step {
        const char* what;
        Call call;
        long time;  // for Resize: the time played afterwards
        int width = 0, height = 0;
    };
    const std::vector<Step> steps = {
        {"first frame", Play, 0},
        {"between frames", Play, 250},
        {"on", Play, 1230},
        {"back to the start", SeekAndPlay, 0},
        {"on from the start", Play, 700},
        {"on into the next group", Play, 3550},
        {"back to its key frame", SeekAndPlay, 2500},
        {"on", Play, 2650},
        {"back to the previous group", SeekAndPlay, 1570},
        {"back without a seek", Play, 1020},
        {"jump forward without a seek", Play, 6150},
        {"smaller while playing", Resize, 6250, 40, 30},
        {"larger at the same time", Resize, 6250, 96, 48},
        {"own size further on", Resize, 6540, kWidth, kHeight},
        {"jump forward after resizing", Play, 7420},
        {"last frame", Play, 7950},
        {"back within the last group", SeekAndPlay, 7630},
        {"past the end", Play, 9000},
        {"back to the start from the end", SeekAndPlay, 0},
        {"resized after going back", Resize, 130, 64, 32},
    };
    for (const LateClip& clip : clips) {
        void* player = video.allocatePlayer(clip.path.c_str());
        ASSERT_NE(player, nullptr) << clip.name;
        int width = kWidth, height = kHeight;
        video.alocateFrameBuffer(player, width, height);
        for (const Step& s : steps) {
            if (s.call == Resize) {
                width = s.width;
                height = s.height;
                video.alocateFrameBuffer(player, width, height);
            }
            if (s.call == SeekAndPlay) video.seek(player, s.time);
            CBitMap* frame = video.playTo(player, s.time);
            int expected = std::min<int>(s.time / kFrameMs, kFrameCount - 1);
            ASSERT_NE(frame, nullptr) << clip.name << ", " << s.what << ": no bitmap at " << s.time << " ms";
            EXPECT_EQ(bitmapWidth(*frame), width) << clip.name << ", " << s.what;
            EXPECT_EQ(bitmapHeight(*frame), height) << clip.name << ", " << s.what;
            EXPECT_EQ(frameShown(frame), expected) << clip.name << ", " << s.what << " at " << s.time << " ms";
        }
        video.deletePlayer(player);
    }
}

}  // namespace
