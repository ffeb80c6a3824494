// The device preview widget: pictures from any thread, mirrored as the device
// is flipped and stretched over the widget; a buffer too short for the
// picture it claims is not read.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <QCoreApplication>

#include "InterfaceWorld.h"
#include "controllers/MappingPreviewEvent.h"
#include "preview/MappingPreview.h"
#include "preview/MappingPreviewEventListener.h"

namespace {

// A 2 x 1 picture, red on the left and blue on the right.
std::shared_ptr<unsigned char[]> twoPixels() {
    std::shared_ptr<unsigned char[]> buffer(new unsigned char[8]);
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    std::memcpy(buffer.get(), &red, 4);
    std::memcpy(buffer.get() + 4, &blue, 4);
    return buffer;
}

class MappingPreviewTest : public InterfaceWorld {
protected:
    QImage shown() {
        QCoreApplication::processEvents();
        return preview.grab().toImage();
    }
    void send(int length, int width, int flipH) {
        auto event = std::make_shared<MappingPreviewEvent>(MappingPreviewFrame, twoPixels(), length, width, 1, flipH, 0, 0);
        std::thread([&] { preview.getEventListener()->receiveEvent(event); }).join();
    }
    MappingPreview preview;
};

TEST_F(MappingPreviewTest, APictureIsStretchedAndMirroredAsTheDevice) {
    preview.resize(20, 10);
    send(8, 2, 0);
    EXPECT_EQ(qRgb(255, 0, 0), shown().pixel(2, 5));
    EXPECT_EQ(qRgb(0, 0, 255), shown().pixel(17, 5));
    send(8, 2, 1);
    EXPECT_EQ(qRgb(0, 0, 255), shown().pixel(2, 5)) << "flipped horizontally";
}

TEST_F(MappingPreviewTest, ABufferShorterThanItsPictureIsNotRead) {
    preview.resize(20, 10);
    send(4, 2, 0);
    EXPECT_NE(qRgb(0, 0, 255), shown().pixel(17, 5)) << "nothing of the claimed picture is drawn";
}

}  // namespace
