// The mapping page over the real Trell-Net plug-in and a simulated
// multi-output LED node, in private network namespaces: after a project
// load the node shows up in the node tree and its outputs in the device list,
// and an output dropped on the canvas is placed there by the engine.

#include <QTest>

#include "CanvasWorld.h"
#include "NetworkLab.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "SimulatedLedNode.h"
#include "controllers/TrellNetController.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/TrellForceNodeTreeWidgetItem.h"
#include "mapping/TrellForceNodesView.h"
#include "mapping/TrellForceNodesViewEventListener.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesModel.h"
#include "mapping/TrellNetDevicesModelEventListener.h"
#include "services.h"

namespace {

constexpr uint32_t kNodeId = 6161;

class TrellNetPageTest : public CanvasWorld {
protected:
    void SetUp() override {
        CanvasWorld::SetUp();
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(1, &why)) << why;
        {
            LAB_ENTER(in, lab, false);
            SimulatedLedNode::Config config;
            config.deviceId = kNodeId;
            config.manufacturerId = 3;
            config.name = "Force";
            config.address = lab.nodeAddress(0);
            config.records = SimulatedLedNode::outputsRecord(2, 1, 0, 24, 1);
            const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(2, {"2812", "DMX "});
            config.records.insert(config.records.end(), formats.begin(), formats.end());
            node = std::make_unique<SimulatedLedNode>(config);
            ASSERT_TRUE(node->start(&why)) << why;
        }
        sandbox = std::make_unique<PluginSandbox>(std::vector<std::string>{"Trell-Net.so"});
        ASSERT_TRUE(sandbox->ok()) << sandbox->missing;
        auto* table = static_cast<TrellNetService*>(sandbox->service(kServiceTrellNet));
        ASSERT_NE(nullptr, table);
        real = std::make_shared<TrellNetServiceImpl>(table);
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(real);

        nodesView = std::make_unique<TrellForceNodesView>();
        nodesView->setColumnCount(4);
        listen(nodesView->getEventListener());
        devices = std::make_unique<TrellNetDevicesModel>();
        listen(devices->getEventListener());
        pixels.assign(64 * 16 * 4, 0x40);
        frameMap.data = pixels.data();
        frameMap.bitsPerPixel = 32;
        frameMap.bounds = {0, 0, 16, 64};
        frameMap.rowBytes = 64 * 4;
    }

    void TearDown() override {
        // The polling thread and the server end before the plug-in is unloaded.
        if (trellNetController) T_StaticSingleton<EventBus>::Instance().removeListener(trellNetController);
        trellNetController.reset();
        if (real) real->stop();
        nodesView.reset();
        devices.reset();
        CanvasWorld::TearDown();
        real.reset();
        sandbox.reset();
    }

    // One frame through the service, as an engine thread hands it over (one
    // server cycle runs inside), the node's answers, and the GUI thread's queue;
    // at most 25 frames a second.
    void frame() {
        real->sendBitmap(&frameMap);
        node->poll(20);
        QTest::qWait(20);
    }

    bool nodeListed() { return nodesView->findNodeItem(kNodeId) != nullptr; }
    long long firstOutput() {
        for (int row = 0; row < devices->rowCount(); ++row) {
            const QModelIndex cell = devices->index(row, 4);
            if (cell.data(TrellNetDeviceItem::DeviceIdRole).toUInt() == kNodeId)
                return cell.data(TrellNetDeviceItem::UniqueIdRole).toLongLong();
        }
        return 0;
    }

    NetworkLab lab;
    std::unique_ptr<SimulatedLedNode> node;
    std::unique_ptr<PluginSandbox> sandbox;
    std::shared_ptr<TrellNetServiceImpl> real;
    std::shared_ptr<TrellNetController> trellNetController;
    std::unique_ptr<TrellForceNodesView> nodesView;
    std::unique_ptr<TrellNetDevicesModel> devices;
    std::vector<uint8_t> pixels;
    CBitMap frameMap{};
};

TEST_F(TrellNetPageTest, TheNodeAppearsInTheTreeAndItsOutputOnTheCanvas) {
    LAB_ENTER(in, lab, true);
    trellNetController = std::make_shared<TrellNetController>(200);
    listen(trellNetController);
    mappingController();
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));

    // Discovery runs every 3 s in the server: two rounds at most (bounded by count).
    for (int round = 0; round < patience::scaled(400) && !(nodeListed() && firstOutput() != 0); ++round) frame();
    ASSERT_TRUE(nodeListed()) << "the node is not in the node tree";
    const long long output = firstOutput();
    ASSERT_NE(output, 0) << "the node's outputs are not in the device list";
    EXPECT_EQ(nodesView->findNodeItem(kNodeId)->text(3), QString::number(kNodeId));
    EXPECT_EQ(nodesView->findNodeItem(kNodeId)->getNode().getGroups().size(), 1u);

    // The canvas takes the network's mapping size once the project is loaded.
    EXPECT_GT(scene()->getCanvasWidth(), 0);
    DeviceDragMimeData data(output);
    const QPoint point = at(1, 1);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &drop);
    ASSERT_TRUE(deviceItem(output)) << "the output is not on the canvas";
    EXPECT_TRUE(deviceItem(output)->isSelected());
    EXPECT_EQ(undo->stack.count(), 1);

    // The next refreshes of the network keep it there.
    for (int round = 0; round < 30; ++round) frame();
    EXPECT_TRUE(deviceItem(output));
    EXPECT_EQ(deviceItemCount(), 1);
}

}  // namespace
