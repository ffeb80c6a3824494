// The mapping over the real Trell-Net plug-in and a simulated LED node, in
// private network namespaces: after a project load the node's output is in the
// model within a few polling cycles, and placing it on the canvas, then moving
// it, changes the pixels the node is sent.

#include <chrono>
#include <memory>
#include <thread>

#include "MappingFixture.h"
#include "NetworkLab.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "SimulatedLedNode.h"
#include "services.h"
#include "controllers/MappingController.h"
#include "controllers/TrellNetController.h"
#include "model/DeviceLockScope.h"
#include "model/MoveMappingItemData.h"

namespace {

constexpr int kWidth = 16, kHeight = 4, kLeds = 8;

// A canvas-size frame: red on the left half, blue on the right half.
struct HalvesFrame {
    std::vector<uint8_t> bytes = std::vector<uint8_t>((size_t)kWidth * kHeight * 4);
    CBitMap map{};
    HalvesFrame() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &bytes[((size_t)y * kWidth + x) * 4];
                p[0] = x < kWidth / 2 ? 0 : 255;  // blue
                p[2] = x < kWidth / 2 ? 255 : 0;  // red
            }
        map.data = bytes.data();
        map.bitsPerPixel = 32;
        map.bounds = {0, 0, (int16_t)kHeight, (int16_t)kWidth};
        map.rowBytes = kWidth * 4;
    }
};

class TrellNetNetworkTest : public MappingFixture {
protected:
    void SetUp() override {
        MappingFixture::SetUp();
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(1, &why)) << why;
        {
            LAB_ENTER(in, lab, false);
            SimulatedLedNode::Config config;
            config.deviceId = 5151;
            config.width = kLeds;
            config.height = 1;
            config.address = lab.nodeAddress(0);
            node = std::make_unique<SimulatedLedNode>(config);
            ASSERT_TRUE(node->start(&why)) << why;
        }
        sandbox = std::make_unique<PluginSandbox>(std::vector<std::string>{"Trell-Net.so"});
        ASSERT_TRUE(sandbox->ok()) << sandbox->missing;
        realTable = static_cast<TrellNetService*>(sandbox->service(kServiceTrellNet));
        ASSERT_NE(nullptr, realTable);
        real = std::make_shared<TrellNetServiceImpl>(realTable);
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(real);
    }

    void TearDown() override {
        // The threads and the server end before the plug-in is unloaded.
        post(ApplicationClosing);
        if (real) real->stop();
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(nullptr);
        MappingFixture::TearDown();
        real.reset();
        sandbox.reset();
    }

    // One frame through the service, as an engine thread hands it over, and the
    // node's answers; at most 50 frames a second, as an engine plays them.
    void frame() {
        real->sendBitmap(&picture.map);
        node->poll(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    int deviceCount() {
        DeviceLockScope devices(application);
        return application->getDeviceMapSize();
    }

    // The colour (blue, green, red) of every LED of the node's last pixel message.
    std::vector<std::vector<uint8_t>> lastLeds() {
        std::vector<std::vector<uint8_t>> leds;
        if (node->pixelMessages().empty()) return leds;
        const std::vector<uint8_t>& bytes = node->pixelMessages().back().bytes;
        for (size_t at = 24; at + 3 <= bytes.size(); at += 3) leds.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
        return leds;
    }

    // Frames until every LED of a new pixel message shows the colour (bounded).
    bool ledsBecome(const std::vector<uint8_t>& colour) {
        for (int round = 0; round < 250; ++round) {
            frame();
            std::vector<std::vector<uint8_t>> leds = lastLeds();
            if (leds.size() == (size_t)kLeds && std::all_of(leds.begin(), leds.end(), [&](auto& l) { return l == colour; }))
                return true;
        }
        return false;
    }

    NetworkLab lab;
    std::unique_ptr<SimulatedLedNode> node;
    std::unique_ptr<PluginSandbox> sandbox;
    TrellNetService* realTable = nullptr;
    std::shared_ptr<TrellNetServiceImpl> real;
    HalvesFrame picture;
};

TEST_F(TrellNetNetworkTest, TheNodesOutputArrivesAndFollowsItsPlacement) {
    LAB_ENTER(in, lab, true);
    enlist(std::make_shared<TrellNetController>());
    enlist(std::make_shared<MappingController>());
    // Loaded before the network has been asked: the device comes by polling.
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    ASSERT_EQ(0, deviceCount());

    // Polling asks at once and then every 3 s; discovery runs every 3 s too, so
    // the node is known by the third refresh at the latest.
    const int rounds = patience::scaled(1000);
    for (int round = 0; round < rounds && deviceCount() == 0 && recorder->count(TrellNetDevicesChanged) <= 3; ++round)
        frame();
    ASSERT_EQ(1, deviceCount()) << "the node's output is not in the model after "
                                << recorder->count(TrellNetDevicesChanged) << " refreshes";
    long long id;
    {
        DeviceLockScope devices(application);
        const Device* device = application->getMappedDeviceAt(0);
        id = device->getUniqueId();
        EXPECT_EQ(kLeds, device->getDeviceWidth());
        EXPECT_FALSE(device->isMapped());
    }

    // Placed over the red half, then moved over the blue half.
    post(new GenericIdEvent<CoordinateF>(MapDevice, id, CoordinateF(0, 1)));
    EXPECT_TRUE(ledsBecome({0, 0, 255})) << "the placement did not reach the node";
    post(new GenericListEvent<MoveMappingItemData>(MoveDevices, {{id, 12, 1.5, false, true}}));
    EXPECT_TRUE(ledsBecome({255, 0, 0})) << "the move did not reach the node";
}

}  // namespace
