// The start-up controller: effects and strobe colours, the resource checks,
// the MIDI inputs, the threads, the window geometry, and a start without
// plug-ins or settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "LiveControlWorld.h"
#include "Patience.h"
#include "RecordingLogger.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "controllers/StartupController.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ApplicationGeometry.h"
#include "services/ArtNetServiceWrapper.h"
#include "services/EffectServiceWrapper.h"
#include "services/NotebridgeWrapper.h"
#include "services/PersistanceService.h"

namespace {

// Three effects and a colour table whose component 300 must be capped.
class ThreeEffects : public EffectServiceWrapper {
public:
    // The description table gives effect n n+1 parameters, so the kaleidoscope at index 2 has
    // three.
    int getNumEffects() override { return 3; }
    void getEffectDescription(int index, EffectDescription& description) override {
        static const char* names[] = {"Brightness Contrast", "Stroboscope", "Kaleidoscope"};
        description.name = names[index];
        description.numParameters = index + 1;
        for (int p = 0; p < 4; ++p) description.parameterNames[p] = "param";
    }
    void getDefaultParameters(const char*, EffectParameters& parameters) override {
        // Default parameter p is 10 + p, so parameter 2 of any effect is 12.
        for (int p = 0; p < 4; ++p) parameters.values[p] = 10 + p;
    }
    void* startEffect(const char*, CBitMap*, CBitMap*) override { return nullptr; }
    int renderEffect(void*, const EffectParameters&, CBitMap*, long) override { return 0; }
    void endEffect(void*) override {}
    void renderFixedEffect(const char*, CBitMap*, CBitMap*, const EffectParameters&) override {}
    // Only index 0 writes red and index 1 green; every other index leaves the caller's variables
    // untouched, so the red 300 of index 0 still reads as a capped 255 at index 200.
    void getStroboscopeColor(int index, int& red, int& green, int&) override {
        ++colourQueries;
        if (index == 0) red = 300;
        if (index == 1) green = -5;
    }
    float getStroboscopeBPM(int, float bpm) override { return bpm; }
    int colourQueries = 0;
};

class RecordingMidi : public NotebridgeWrapper {
public:
    std::vector<std::string> getMIDIDeviceNames() override { return {"Pads", "Keys", "Faders"}; }
    // Each call is recorded with its device names joined, so a test checks both the devices and
    // the order of calls.
    void enableDevices(const std::vector<std::string>& names) override { calls.push_back("enable " + join(names)); }
    void disableDevices(const std::vector<std::string>& names) override { calls.push_back("disable " + join(names)); }
    void loadFeedbackDefinitionFiles() override { calls.push_back("feedback"); }
    // Joins with commas and no leading comma: {"Pads", "Faders"} gives "Pads,Faders".
    static std::string join(const std::vector<std::string>& names) {
        std::string out;
        for (auto& n : names) out += (out.empty() ? "" : ",") + n;
        return out;
    }
    std::vector<std::string> calls;
};

class RecordingArtNet : public ArtNetServiceWrapper {
public:
    void setArtNetAddres(int subnet, int universe) override { address = {subnet, universe}; }
    // Starts at -1, -1 so a test can tell whether the address was ever set.
    std::pair<int, int> address{-1, -1};
};

class StartupControllerTest : public LiveControlTest {
protected:
    void SetUp() override {
        LiveControlTest::SetUp();
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        // The file-system service supplies the archive and folder paths that the resource checks
        // use and the tests compare with.
        files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    }
    void TearDown() override {
        // The start-up controller is released before the base class tears down the world it was
        // registered in.
        startup.reset();
        LiveControlTest::TearDown();
    }
    // Registers only the start-up controller, then starts the bus, which runs its start-up work.
    void start() {
        startup = std::make_shared<StartupController>();
        registerListener(startup);
        EventBus::Instance().start();
    }
    // The settings file the next start reads.
    void storeSettings() { T_StaticSingleton<ServiceManager>::Instance().getPersistanceService()->persistApplication(); }
    // Keeps the two deploy requests in the order they were posted.
    std::vector<Signal> deployRequests() { return log->sequence({DeployResources, DeployControlMappingResources}); }

    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<FileSystemService> files;
    std::shared_ptr<StartupController> startup;
};

TEST_F(StartupControllerTest, AFirstStartWithoutSettingsOrPluginsAsksForBothArchives) {
    // With no settings stored both deployed versions are 0, so both archives are requested,
    // resources first.
    start();
    EXPECT_EQ(deployRequests(), (std::vector<Signal>{DeployResources, DeployControlMappingResources}));
    auto resources = log->last<DeployResourcesEvent>(DeployResources);
    ASSERT_TRUE(resources);
    EXPECT_EQ(resources->getResourcesVersion(), 0) << "the stored version travels";
    EXPECT_EQ(resources->getResourcesArchiveLocation(), files->getResourcesArchivePath());
    EXPECT_EQ(resources->getResourcesFolderPath(), files->getDataFolderPath());
    // The logged messages name the versions being deployed: 2 for resources, 3 for the mapping
    // templates.
    EXPECT_TRUE(logger->contains("Delopying resources version 2"));
    EXPECT_TRUE(logger->contains("Delopying mapping resources version 3"));
    EXPECT_EQ(log->sequence({EffectListLoaded, ArtNetManufacturerList, ArtNetManufacturerSelected, ResourcesChecked,
                             RefreshToolbar, SnapToGridChanged, ShowGridChanged}),
              (std::vector<Signal>{EffectListLoaded, ArtNetManufacturerList, ArtNetManufacturerSelected, ResourcesChecked,
                                   RefreshToolbar, SnapToGridChanged, ShowGridChanged}));
    auto effects = log->last<GenericListEvent<std::string>>(EffectListLoaded);
    ASSERT_TRUE(effects);
    EXPECT_TRUE(effects->getList().empty()) << "no effects service: no effects";

    // Once both deployments report done, the application records versions 2 and 3.
    post(ResourcesDeployed);
    post(ControlMappingResourcesDeployed);
    EXPECT_EQ(application->getDeployedResourcesVersion(), 2);
    EXPECT_EQ(application->getDeployedKeyMappingResourcesVersion(), 3);
    // Closing stops the controller's threads before teardown.
    post(ApplicationClosing);
}

TEST_F(StartupControllerTest, ArchivesAreAskedForOnlyWhenOlderOrMissing) {
    // The key-mappings folder exists, so only the stored versions and the videos folder decide
    // what is requested.
    std::filesystem::create_directories(files->getKeyMappingsPathStr());
    struct Case {
        const char* name;
        int resources, templates;
        bool removeVideos;
        std::vector<Signal> expected;
    } cases[] = {
        {"both up to date", 2, 3, false, {}},
        {"videos folder gone", 2, 3, true, {DeployResources}},
        {"templates older", 2, 2, false, {DeployControlMappingResources}},
    };
    // One controller: a repeated start-up does the checks again and leaves its threads running.
    auto controller = std::make_shared<StartupController>();
    // Each case stores its versions to the settings file, then sends EnterState straight to the
    // controller without the bus.
    for (auto& c : cases) {
        application->setDeployedResourcesVersion(c.resources);
        application->setDeployedKeyMappingResourcesVersion(c.templates);
        storeSettings();
        // A missing videos folder makes the resources archive redeploy even at the current
        // version.
        if (c.removeVideos) std::filesystem::remove_all(files->getVideosPathStr());
        log->clear();
        controller->receiveEvent(std::make_shared<Event>(EnterState));
        EXPECT_EQ(deployRequests(), c.expected) << c.name;
        // Recreated so the next case starts with the videos folder present.
        std::filesystem::create_directories(files->getVideosPathStr());
    }
    controller->receiveEvent(std::make_shared<Event>(ApplicationClosing));
}

TEST_F(StartupControllerTest, EffectsAndStrobeColoursComeFromTheEffectsService) {
    auto effects = std::make_shared<ThreeEffects>();
    // The effects service is set before start so the start-up reads its three effects.
    T_StaticSingleton<ServiceManager>::Instance().setEffectService(effects);
    start();
    auto names = log->last<GenericListEvent<std::string>>(EffectListLoaded);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->getList(), (std::vector<std::string>{"Brightness Contrast", "Stroboscope", "Kaleidoscope"}));
    ASSERT_EQ(application->getEffects().size(), 3u);
    VisualEffect* kaleidoscope = application->getEffect("Kaleidoscope");
    ASSERT_TRUE(kaleidoscope);
    EXPECT_EQ(kaleidoscope->getParamsCount(), 3);
    EXPECT_EQ(kaleidoscope->getParam(2), 12);
    // 256 strobe colours, each queried once.
    EXPECT_EQ(effects->colourQueries, 256);
    ASSERT_EQ(application->getColors().size(), 256u);
    EXPECT_EQ(application->getColor(0).getRed(), 255) << "capped at 255";
    EXPECT_EQ(application->getColor(1).getGreen(), -5) << "no lower bound";
    EXPECT_EQ(application->getColor(200).getRed(), 255) << "values carry over between queries";
    post(ApplicationClosing);
}

TEST_F(StartupControllerTest, OnlyTheAllowedMidiInputsAreSwitchedOn) {
    auto midi = std::make_shared<RecordingMidi>();
    auto artNet = std::make_shared<RecordingArtNet>();
    T_StaticSingleton<ServiceManager>::Instance().setNotebridge(midi);
    T_StaticSingleton<ServiceManager>::Instance().setArtNetService(artNet);
    // Keys is disabled and Art-Net set to subnet 3, universe 7; these are stored so the start
    // reads them from settings.
    application->setDisabledDevices({"Keys"});
    application->setSubnet(3);
    application->setUniverse(7);
    storeSettings();
    start();
    // The stored devices are disabled first, the feedback definitions loaded, then the remaining
    // devices enabled in device-list order.
    EXPECT_EQ(midi->calls, (std::vector<std::string>{"disable Keys", "feedback", "enable Pads,Faders"}));
    EXPECT_EQ(artNet->address, (std::pair<int, int>{3, 7}));
    post(ApplicationClosing);
}

TEST_F(StartupControllerTest, ClosingStopsTheThreads) {
    start();
    // Polls for up to one second for the first CpuUsage event.
    EXPECT_TRUE(patience::waitUntil([&] { return !log->of(CpuUsage).empty(); }, std::chrono::seconds(1)))
        << "the CPU-usage thread runs";
    post(ApplicationClosing);
    log->clear();
    // No CpuUsage during 2.2 s after closing is taken to show the CPU-usage thread has stopped
    // posting.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    EXPECT_TRUE(log->of(CpuUsage).empty());
}

TEST_F(StartupControllerTest, TheWindowIsPlacedOnTheScreen) {
    struct Case {
        const char* name;
        ApplicationGeometry stored;
        int screenWidth, screenHeight;
        bool posted;
        ApplicationGeometry expected;
    } cases[] = {
        {"no stored geometry", ApplicationGeometry(), 1920, 1080, true, ApplicationGeometry(160, 62, 1600, 924)},
        {"stored geometry", ApplicationGeometry(10, 20, 1300, 800), 1920, 1080, true, ApplicationGeometry(10, 20, 1300, 800)},
        {"screen too narrow", ApplicationGeometry(), 1200, 1080, false, ApplicationGeometry()},
    };
    // One controller is reused, and it is added only around each post so it hears just the
    // geometry event.
    auto controller = std::make_shared<StartupController>();
    for (auto& c : cases) {
        // With no stored geometry the controller computes one from the screen, 160, 62, 1600, 924
        // on 1920 by 1080; a stored one is applied as it is.
        application->setApplicationGeometry(c.stored);
        log->clear();
        EventBus::Instance().addListener(controller);
        // The screen size comes first, then 1280 and 768; the narrow case's 1200-pixel width is
        // below 1280 and nothing is applied.
        post(std::make_shared<LoadApplicationGeometryEvent>(LoadApplicationGeometry, c.screenWidth, c.screenHeight, 1280, 768));
        EventBus::Instance().removeListener(controller);
        auto applied = log->last<GenericEvent<ApplicationGeometry>>(ApplyApplicationGeometry);
        ASSERT_EQ(static_cast<bool>(applied), c.posted) << c.name;
        if (!applied) continue;
        const ApplicationGeometry& g = applied->getData();
        EXPECT_EQ((std::vector<int>{g.getXPosition(), g.getYPosition(), g.getWidth(), g.getHeight()}),
                  (std::vector<int>{c.expected.getXPosition(), c.expected.getYPosition(), c.expected.getWidth(),
                                    c.expected.getHeight()}))
            << c.name;
    }
    EventBus::Instance().addListener(controller);
    // Storing a geometry writes it to the model and saves the application once.
    post(std::make_shared<GenericEvent<ApplicationGeometry>>(StoreApplicationGeometry, ApplicationGeometry(1, 2, 3, 4)));
    EventBus::Instance().removeListener(controller);
    EXPECT_EQ(application->getApplicationGeometry().getWidth(), 3);
    EXPECT_EQ(log->of(SaveApplication).size(), 1u);
}

}  // namespace
