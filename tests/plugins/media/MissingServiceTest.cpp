/*
 * Exercises the wrappers built with null or zero-filled service tables. Every query then gives
 * nullptr, 0 or false, out-parameters keep their values, and calls on a player pointer do nothing.
 * The bitmap helpers do not go through a table, so they still allocate. MediaWorld only supplies
 * real file paths here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MediaWorld.h"
#include "core/HostFunctions.h"
#include "services/FFmpegServiceImpl.h"
#include "services/ImageServiceImpl.h"

namespace {

// Without the plug-ins the wrappers answer like a service that refuses every
// file, and the engine's bitmap allocator still works.
TEST(MissingServices, VideoWrapperPlaysNothingButStillAllocates) {
    MediaWorld& world = MediaWorld::get();
    // No table, no provider and no communicator.
    FFmpegServiceImpl video(nullptr, nullptr, nullptr);
    EXPECT_EQ(video.allocatePlayer(world.mp4.c_str()), nullptr);
    EXPECT_EQ(video.getDuration(world.mp4.c_str()), 0);
    // The sentinels show that a failed getBasicInfo writes nothing to its out-parameters.
    long duration = 1;
    int width = 2, height = 3;
    EXPECT_FALSE(video.getBasicInfo(world.mp4.c_str(), duration, width, height));
    EXPECT_EQ(duration, 1);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    // The calls below get a non-null address; none of them may dereference it as a player.
    int dummy = 0;
    void* notAPlayer = &dummy;  // never reaches a table
    EXPECT_EQ(video.playTo(notAPlayer, 100), nullptr);
    EXPECT_EQ(video.getBitMap(notAPlayer), nullptr);
    EXPECT_EQ(video.getDuration(notAPlayer), 0);
    video.seek(notAPlayer, 0);
    video.alocateFrameBuffer(notAPlayer, 10, 10);
    video.getMovieSize(notAPlayer, width, height);
    video.deletePlayer(notAPlayer);

    CBitMap* bitmap = video.allocateBitMap(10, 4);
    ASSERT_NE(bitmap, nullptr);
    // 10 pixels of 4 bytes give 40 bytes, but the allocator pads each row to 48.
    EXPECT_EQ(bitmap->rowBytes, 48);
    EXPECT_EQ(bitmap->ownsData, 1);
    EXPECT_EQ(bitmap->pixelFormat, 3);
    video.releaseBitMap(bitmap);
}

TEST(MissingServices, ImageWrapperReadsAndWritesNothing) {
    MediaWorld& world = MediaWorld::get();
    ImageServiceImpl images(nullptr);
    EXPECT_FALSE(images.isImage(world.png.c_str()));
    EXPECT_FALSE(images.isJPGImage(world.jpg.c_str()));
    EXPECT_EQ(images.loadImage(world.png.c_str()), nullptr);
    EXPECT_EQ(images.loadJPG(world.jpg.c_str()), nullptr);
    int width = 4, height = 5;
    EXPECT_FALSE(images.getImageSize(world.png.c_str(), width, height));
    EXPECT_FALSE(images.getJPGImageSize(world.jpg.c_str(), width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 5);
    int dummy = 0;
    EXPECT_EQ(images.getImageBitmap(&dummy, 10, 10), nullptr);
    images.deleteImage(&dummy);

    // The bitmap comes straight from the host allocator because the image wrapper cannot make one.
    CBitMap* frame = AllocBitmap(8, 8, 32, 0);
    std::string path = world.file("unwritten.tmb");
    images.saveBmp(frame, path.c_str());
    ReleaseBitmap(frame);
    // With no table, saveBmp must not create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A table whose entries are missing is treated as no table at all.
TEST(MissingServices, IncompleteTablesAreNotCalled) {
    MediaWorld& world = MediaWorld::get();
    // Value-initialised, so every function pointer is null.
    FFmpegService emptyVideo{};
    FFmpegServiceImpl video(&emptyVideo, nullptr, nullptr);
    EXPECT_EQ(video.allocatePlayer(world.mp4.c_str()), nullptr);
    JpegService emptyImages{};
    ImageServiceImpl images(&emptyImages);
    EXPECT_FALSE(images.isImage(world.png.c_str()));
}

}  // namespace
