/*
 * Drives the media plug-in's video and image services from several threads at once, all through
 * the one shared MediaWorld fixture. Threads never assert: each counts its failures in an atomic,
 * and the test checks the total only after every thread has joined. The first test mixes players
 * and images on separate threads. The second has four threads load and drop images of the same
 * picture at overlapping sizes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MediaWorld.h"
#include "core/HostFunctions.h"

namespace {

// Engine threads, the GUI thread and the thumbnail threads call both services
// at once, each with players and images of its own.
TEST(MediaConcurrency, PlayersAndImagesOnSeveralThreads) {
    MediaWorld& world = MediaWorld::get();
    ASSERT_TRUE(world.ready);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Three player threads: t = 0 and 2 open the mp4 and t = 1 opens the mkv, so two players of
    // the same file run side by side. Their frame buffers are 40, 50 and 60 pixels wide, each 30
    // high.
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            void* player = world.video->allocatePlayer((t % 2 ? world.mkv : world.mp4).c_str());
            if (!player) {
                ++failures;
                return;
            }
            world.video->alocateFrameBuffer(player, 40 + t * 10, 30);
            for (int round = 0; round < 3; ++round) {
                // Each round steps from 0 to 2960 ms in 40 ms steps, 75 calls, then seeks back to
                // 0. Three rounds make the player play past a seek again and again.
                for (long time = 0; time < 3000; time += 40)
                    if (!world.video->playTo(player, time)) ++failures;
                world.video->seek(player, 0);
            }
            world.video->deletePlayer(player);
        });
    }
    // Two image threads, each writing its own thumbnail file so their saves never share a path,
    // while the player threads run.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            std::string thumb = world.file("concurrent" + std::to_string(t) + ".tmb");
            CBitMap* frame = AllocBitmap(64, 48, 32, 0);
            for (int i = 0; i < 20; ++i) {
                // The png must count as an image and the mp4 must not, on every pass.
                if (!world.images->isImage(world.png.c_str()) || world.images->isImage(world.mp4.c_str()))
                    ++failures;
                void* image = world.images->loadImage(world.jpg.c_str());
                // The asked width grows from 10 to 29 over the 20 passes, so each pass asks for a
                // new bitmap size.
                if (!image || !world.images->getImageBitmap(image, 10 + i, 10)) ++failures;
                world.images->deleteImage(image);
                world.images->saveBmp(frame, thumb.c_str());
            }
            ReleaseBitmap(frame);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Images of one picture on several threads share its pixels and its bitmaps
// of each size, while others let theirs go.
TEST(MediaConcurrency, ImagesOfOnePictureSharedAcrossThreads) {
    MediaWorld& world = MediaWorld::get();
    ASSERT_TRUE(world.ready);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Four threads load the same png 30 times each. The width cycles through 16, 17 and 18,
    // shifted by t, so different threads ask for the same size at the same moment while others
    // delete their images.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                void* image = world.images->loadImage(world.png.c_str());
                const int width = 16 + (i + t) % 3;
                CBitMap* bitmap = image ? world.images->getImageBitmap(image, width, 12) : nullptr;
                // A missing bitmap or one of the wrong width counts as one failure. A failed load
                // gives a null bitmap, so it is counted here too.
                if (!bitmap || bitmapWidth(*bitmap) != width) ++failures;
                world.images->deleteImage(image);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
