// The device polling thread refreshing the devices a thousand times while the
// GUI side edits their placement and the network's outputs come and go, with
// selected outputs flashing; the application then stops in the middle of it.
// Run under TSan: no deadlock and no data race.

#include <atomic>
#include <chrono>
#include <thread>

#include "MappingFixture.h"
#include "Patience.h"
#include "controllers/MappingController.h"
#include "controllers/TrellNetController.h"
#include "model/DeviceLockScope.h"
#include "model/MoveMappingItemData.h"
#include "model/RotateDeviceEventStruct.h"

namespace {

// Counts the refreshes the polling thread asks for.
class RefreshCounter : public EventListener {
public:
    void receiveEvent(std::shared_ptr<Event>) override { ++count; }
    std::atomic<int> count{0};
};

class DeviceProviderStressTest : public MappingFixture {
protected:
    void SetUp() override {
        MappingFixture::SetUp();
        counter = std::make_shared<RefreshCounter>();
        Signal refresh = TrellNetDevicesChanged;
        T_StaticSingleton<EventBus>::Instance().addListener(counter, 1, &refresh);
        // The recorder would keep every event of the run.
        T_StaticSingleton<EventBus>::Instance().removeListener(recorder, (int)recorded.size(), recorded.data());
    }
    void TearDown() override {
        Signal refresh = TrellNetDevicesChanged;
        T_StaticSingleton<EventBus>::Instance().removeListener(counter, 1, &refresh);
        T_StaticSingleton<EventBus>::Instance().addListener(recorder, (int)recorded.size(), recorded.data());
        MappingFixture::TearDown();
    }

    // The outputs the network reports in round k: some come and go.
    static std::vector<FakeTrellNet::Output> outputsOfRound(int k) {
        std::vector<FakeTrellNet::Output> outputs;
        for (uint32_t node = 1; node <= 4; ++node)
            if ((k + node) % 5 != 0)
                outputs.push_back({FakeTrellNet::output(node, 0, 0, 10 + node, 1, node % 2 == 0), "Node", node != 3});
        return outputs;
    }

    std::shared_ptr<RefreshCounter> counter;
};

TEST_F(DeviceProviderStressTest, AThousandRefreshesBesideEditsAndAStopMidRun) {
    constexpr int kRefreshes = 1000;
    auto trellNetController = enlist(std::make_shared<TrellNetController>(1));
    enlist(std::make_shared<MappingController>());
    net().setOutputs(outputsOfRound(0));
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, SELECTION_MODE_FLASHING));
    post(new GenericListEvent<int>(OutputSelectionDevices, {0, 1}));

    // This thread is the GUI thread: it edits whatever devices the model holds.
    const auto deadline = std::chrono::steady_clock::now() + patience::scaled(std::chrono::seconds(120));
    int round = 0;
    while (counter->count.load() < kRefreshes && std::chrono::steady_clock::now() < deadline) {
        ++round;
        std::vector<long long> ids;
        {
            DeviceLockScope devices(application);
            ids = application->getDeviceIds();
        }
        if (round % 7 == 0) net().setOutputs(outputsOfRound(round));
        for (long long id : ids) {
            post(new GenericIdEvent<CoordinateF>(MapDevice, id, CoordinateF(round % 50, 3)));
            post(new GenericListEvent<MoveMappingItemData>(MoveDevices, {{id, (double)(round % 90), 7, false, true}}));
            post(new GenericEvent<std::vector<RotateDeviceEventStruct>>(RotateDevices, {{id, (double)(round % 360)}}));
            if (round % 3 == 0) post(new GenericIdEvent<std::string>(RenameDevice, id, "Stage " + std::to_string(round)));
            if (round % 5 == 0) post(new IdEvent(UnmapDevice, id));
        }
        // A new selection restarts the flashing thread with its outputs.
        if (round % 4 == 0)
            post(new GenericPairEvent<std::vector<long long>, std::vector<long long>>(SetMappingSelection, ids, {}));
    }
    ASSERT_GE(counter->count.load(), kRefreshes) << "the polling thread stalled after " << round << " edit rounds";

    // The application ends while the polling and flashing threads run.
    post(ApplicationClosing);
    EXPECT_FALSE(trellNetController->isPolling());
    EXPECT_FALSE(trellNetController->isFlashing());
    const int after = counter->count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(after, counter->count.load()) << "no refresh after the end";
    EXPECT_TRUE(net().called("SaveMapping"));
}

}  // namespace
