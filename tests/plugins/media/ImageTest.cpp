#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QImageReader>

#include "ImageServices.h"
#include "MediaWorld.h"
#include "core/HostFunctions.h"
#include "services.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const CBitMap* bitmap, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(bitmap->data) + y * bitmap->rowBytes + x * 4;
    return Rgb{p[2], p[1], p[0]};
}

::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.r << "," << expected.g << "," << expected.b
                                         << " got " << actual.r << "," << actual.g << "," << actual.b;
}

// The quarters of the test picture: red, green over blue, white.
void expectQuarters(const CBitMap* bitmap, int tolerance, const std::string& what) {
    ASSERT_NE(bitmap, nullptr) << what;
    int w = bitmapWidth(*bitmap), h = bitmapHeight(*bitmap);
    EXPECT_TRUE(near(rgbAt(bitmap, w / 4, h / 4), {255, 0, 0}, tolerance)) << what << " top left";
    EXPECT_TRUE(near(rgbAt(bitmap, 3 * w / 4, h / 4), {0, 255, 0}, tolerance)) << what << " top right";
    EXPECT_TRUE(near(rgbAt(bitmap, w / 4, 3 * h / 4), {0, 0, 255}, tolerance)) << what << " bottom left";
    EXPECT_TRUE(near(rgbAt(bitmap, 3 * w / 4, 3 * h / 4), {255, 255, 255}, tolerance)) << what << " bottom right";
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.ready) << "media fixtures could not be made"; }
    MediaWorld& world = MediaWorld::get();
    ImageServiceWrapper& images = *world.images;
};

TEST_F(ImageTest, TableComesFromThePlugInWithEveryEntry) {
    auto* table = static_cast<JpegService*>(world.plugins.service(kServiceImage));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->head.version, kServiceTableVersion);
    EXPECT_NE(table->LoadJPG, nullptr);
    EXPECT_NE(table->SaveBmp, nullptr);
    EXPECT_NE(table->LoadImage, nullptr);
    EXPECT_NE(table->GetImageSize, nullptr);
    EXPECT_NE(table->GetImageBitmap, nullptr);
    EXPECT_NE(table->DeleteImage, nullptr);
}

TEST_F(ImageTest, OnlyPicturesAreImages) {
    const std::vector<std::tuple<const char*, std::string, bool>> cases = {
        {"png", world.png, true},          {"jpeg", world.jpg, true},        {"mp4 video", world.mp4, false},
        {"mkv video", world.mkv, false},   {"text", world.text, false},      {"empty", world.empty, false},
        {"garbage", world.garbage, false}, {"missing", world.file("no.png"), false},
        {"folder", world.folder, false},   {"empty path", "", false}};
    for (const auto& [name, path, expected] : cases)
        EXPECT_EQ(images.isImage(path.c_str()), expected) << name << ": expected " << expected;
    EXPECT_FALSE(images.isImage(nullptr));
}

TEST_F(ImageTest, SizeOfPicturesAndNothingElse) {
    for (const std::string& path : {world.png, world.jpg}) {
        int width = 0, height = 0;
        EXPECT_TRUE(images.getImageSize(path.c_str(), width, height)) << path;
        EXPECT_EQ(width, 64) << path;
        EXPECT_EQ(height, 48) << path;
    }
    int width = 5, height = 6;
    EXPECT_FALSE(images.getImageSize(world.mp4.c_str(), width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);
}

TEST_F(ImageTest, PictureBitmapsAtTheAskedSize) {
    struct Case {
        std::string path;
        int width, height;  // asked
        int expectWidth, expectHeight;
        int tolerance;
    };
    const std::vector<Case> cases = {{world.png, 0, 0, 64, 48, 0},   {world.png, 64, 48, 64, 48, 0},
                                     {world.png, 128, 96, 128, 96, 2}, {world.png, 32, 20, 32, 20, 40},
                                     {world.jpg, 0, 0, 64, 48, 30},  {world.jpg, 200, 100, 200, 100, 40}};
    for (const Case& c : cases) {
        std::string what = c.path + " at " + std::to_string(c.width) + "x" + std::to_string(c.height);
        void* image = images.loadImage(c.path.c_str());
        ASSERT_NE(image, nullptr) << what;
        CBitMap* bitmap = images.getImageBitmap(image, c.width, c.height);
        ASSERT_NE(bitmap, nullptr) << what;
        EXPECT_EQ(bitmapWidth(*bitmap), c.expectWidth) << what;
        EXPECT_EQ(bitmapHeight(*bitmap), c.expectHeight) << what;
        EXPECT_EQ(bitmap->bitsPerPixel, 32) << what;
        expectQuarters(bitmap, c.tolerance, what);
        // Every frame asks again at the same size: the same bitmap, not a new one.
        EXPECT_EQ(images.getImageBitmap(image, c.width, c.height), bitmap) << what;
        images.deleteImage(image);
    }
}

TEST_F(ImageTest, LoadJPGReadsJpegFilesOnly) {
    CBitMap* bitmap = images.loadJPG(world.jpg.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ownsData, 1);
    expectQuarters(bitmap, 30, "jpeg");
    ReleaseBitmap(bitmap);

    int width = 0, height = 0;
    EXPECT_TRUE(images.isJPGImage(world.jpg.c_str()));
    EXPECT_TRUE(images.getJPGImageSize(world.jpg.c_str(), width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    for (const std::string& path : {world.png, world.mp4, world.text, world.file("none.jpg")}) {
        EXPECT_EQ(images.loadJPG(path.c_str()), nullptr) << path;
        EXPECT_FALSE(images.isJPGImage(path.c_str())) << path;
    }
}

TEST_F(ImageTest, BrokenPicturesNeverCrash) {
    for (const std::string& path : {world.truncatedPng, world.corruptPng}) {
        void* image = images.loadImage(path.c_str());
        if (!image) continue;
        // The header was readable; the pixels may or may not be.
        for (int i = 0; i < 2; ++i) {
            CBitMap* bitmap = images.getImageBitmap(image, 32, 24);
            if (bitmap) {
                EXPECT_EQ(bitmapWidth(*bitmap), 32) << path;
            }
        }
        images.deleteImage(image);
        int width = 0, height = 0;
        images.getImageSize(path.c_str(), width, height);
    }
}

TEST_F(ImageTest, ThumbnailComesOutUprightAfterTheMenuMirrorsIt) {
    // A 256 x 192 frame as the engine makes it: red in the top third, blue below.
    CBitMap* frame = AllocBitmap(256, 192, 32, 0);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < 192; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->data) + y * frame->rowBytes);
        for (int x = 0; x < 256; ++x) row[x] = y < 64 ? 0xFFFF0000u : (x < 128 ? 0xFF0000FFu : 0xFF00FF00u);
    }
    std::string folder = world.file("thumbs/");
    std::filesystem::create_directories(folder);
    std::string path = folder + "Intro.tmb";
    images.saveBmp(frame, path.c_str());
    ReleaseBitmap(frame);

    // The sequence menu: the general reader, then a top-to-bottom mirror.
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    QImage shown = reader.read().mirrored(false, true);
    ASSERT_FALSE(shown.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(shown.width(), 256);
    ASSERT_EQ(shown.height(), 192);
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(255, 0, 0)) << "top must be red";
    EXPECT_EQ(QColor(shown.pixel(10, 180)), QColor(0, 0, 255)) << "bottom left must be blue";
    EXPECT_EQ(QColor(shown.pixel(250, 180)), QColor(0, 255, 0)) << "bottom right must be green";
    // The image service itself reads thumbnails back as pictures.
    EXPECT_TRUE(images.isImage(path.c_str()));

    // Written whole: nothing but the thumbnail is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "Intro.tmb");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(ImageTest, ThumbnailOfABadBitmapWritesNothing) {
    std::string folder = world.file("badthumbs/");
    std::filesystem::create_directories(folder);
    CBitMap* narrow = AllocBitmap(8, 8, 8, 0);  // not 32-bit
    CBitMap broken{};                             // no pixels
    broken.bitsPerPixel = 32;
    broken.bounds = CRect{0, 0, 10, 10};
    images.saveBmp(narrow, (folder + "a.tmb").c_str());
    images.saveBmp(&broken, (folder + "b.tmb").c_str());
    images.saveBmp(nullptr, (folder + "c.tmb").c_str());
    ReleaseBitmap(narrow);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A path in a missing folder is refused without a crash.
    CBitMap* frame = AllocBitmap(4, 4, 32, 0);
    images.saveBmp(frame, world.file("missing/folder/x.tmb").c_str());
    ReleaseBitmap(frame);
    EXPECT_FALSE(std::filesystem::exists(world.file("missing")));
}

}  // namespace

namespace {

// Overwrites a file's bytes in place with others of the same length and gives
// it back its modification time: to the plug-in it is the same version.
bool spoilInPlace(const std::string& path) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return false;
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::vector<char> junk(static_cast<size_t>(before.st_size), 'x');
    const bool written = std::fwrite(junk.data(), 1, junk.size(), file) == junk.size();
    std::fclose(file);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return written && ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

// Images of one file share its decoded pixels, and the bitmap of one size:
// many visuals of a large picture hold it about once. Each image stays valid
// on its own when the others go, and a file changed on disk is read anew.
TEST_F(ImageTest, ImagesOfOneFileShareTheirPixels) {
    const std::string large = world.file("large-shared.png");
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(large)));

    const int count = 40;
    std::vector<void*> handles;
    for (int i = 0; i < count; ++i) handles.push_back(images.loadImage(large.c_str()));
    CBitMap* first = images.getImageBitmap(handles[0], 1920, 1080);
    ASSERT_NE(first, nullptr);
    for (void* handle : handles) EXPECT_EQ(images.getImageBitmap(handle, 1920, 1080), first);
    // Another size is made from the decoded picture the first image holds,
    // not from the file: with the file's bytes spoiled as the same version,
    // it still comes out right.
    ASSERT_TRUE(spoilInPlace(large));

    CBitMap* smaller = images.getImageBitmap(handles[1], 320, 180);
    ASSERT_NE(smaller, nullptr);
    EXPECT_NE(smaller, first);
    EXPECT_EQ(bitmapWidth(*smaller), 320);
    for (int i = 2; i < count; ++i) images.deleteImage(handles[i]);
    handles.resize(2);
    EXPECT_TRUE(near(rgbAt(first, 100, 100), {10, 200, 30}, 0)) << "the first image's bitmap is still its own";
    EXPECT_TRUE(near(rgbAt(smaller, 10, 10), {10, 200, 30}, 2));

    // The file changes while images of it are open: new images read the new picture.
    picture.fill(QColor(200, 20, 90));
    ASSERT_TRUE(picture.save(QString::fromStdString(large)));
    std::filesystem::last_write_time(large, std::filesystem::last_write_time(large) + std::chrono::seconds(2));
    void* fresh = images.loadImage(large.c_str());
    CBitMap* changed = images.getImageBitmap(fresh, 1920, 1080);
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(near(rgbAt(changed, 100, 100), {200, 20, 90}, 0));
    EXPECT_TRUE(near(rgbAt(first, 100, 100), {10, 200, 30}, 0));
    images.deleteImage(fresh);
    for (void* handle : handles) images.deleteImage(handle);
}
