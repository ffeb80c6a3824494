// What the build ships beside the program: the two archives unpack with the
// deployer, their videos play in the real video plug-in, their templates load,
// the documents are PDF files, and a first start of the program's start-up
// controller has both archives unpacked and records their versions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FFmpegServices.h"
#include "FileContents.h"
#include "InterfaceWorld.h"
#include "PluginSandbox.h"
#include "common/ResourcesDeployer.h"
#include "controllers/ControllerTemplatesArchive.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/StartupController.h"
#include "core/FileSystemService.h"
#include "model/KeyMappingTemplate.h"
#include "services.h"
#include "services/PersistanceService.h"

namespace fs = std::filesystem;

namespace {

// The macro is a string literal, so it joins with "/" at compile time into the build's share
// folder.
const std::string kBuiltShare = LUMIVANE_BUILT_SHARE_DIR "/";
const std::vector<std::string> kVideos = {"ColourBars.mp4", "MovingGradient.mp4", "Countdown.mp4"};
const std::vector<std::string> kTemplates = {"Generic Keyboard", "Generic Pad Controller"};

std::string head(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // Shrinking to gcount means a file shorter than count gives a shorter string rather than one
    // padded with zeros.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Stands in for the main window's side of the unpacking: the request is
// answered with the deployer and, on success, the matching "deployed" signal.
class WindowUnpacking : public EventListener {
public:
    Signal* getSubscribedSignals() override {
        // The count has to match the two entries of signals, because only the pointer is returned.
        subscribedSignalsCount = 2;
        return signals;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        auto request = std::dynamic_pointer_cast<DeployResourcesEvent>(event);
        // Any event that is not a DeployResourcesEvent is ignored.
        if (!request) return;
        bool ok = ResourcesDeployer().deploy(request->getResourcesArchiveLocation(),
                                             request->getResourcesFolderPath());
        // On failure nothing is posted. On success the reply follows the request: DeployResources
        // gets ResourcesDeployed, and the only other subscribed signal gets
        // ControlMappingResourcesDeployed.
        if (ok)
            T_StaticSingleton<EventBus>::Instance().postSignal(
                event->getSignal() == DeployResources ? ResourcesDeployed : ControlMappingResourcesDeployed);
    }

private:
    Signal signals[2] = {DeployResources, DeployControlMappingResources};
};

}  // namespace

class ShippedContentTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
        ASSERT_TRUE(files);
        // The program in the temporary home finds the built content where it
        // finds it in the build tree: ../share/lumivane/ beside its folder.
        fs::create_directories(home.path() + "/share/lumivane");
        // Only the two archives are copied. The documents test reads its files straight from the
        // build's share folder.
        for (const char* archive : {"resources.dat", "controllerTemplates.dat"})
            fs::copy_file(kBuiltShare + archive, home.path() + "/share/lumivane/" + archive);
    }

    std::shared_ptr<FileSystemService> files;
};

TEST_F(ShippedContentTest, TheResourcesArchiveBringsVideosTheVideoPluginPlays) {
    // fs::equivalent compares the resolved files, so a path that reaches the copied archive by
    // another spelling still passes.
    ASSERT_TRUE(fs::equivalent(files->getResourcesArchivePath(), home.path() + "/share/lumivane/resources.dat"));
    ASSERT_TRUE(ResourcesDeployer().deploy(files->getResourcesArchivePath(), files->getDataFolderPath()))
        << logger->all();
    PluginSandbox sandbox({"ffmpeg.so"});
    ASSERT_TRUE(sandbox.ok()) << sandbox.missing;
    keepMappedUntilExit(sandbox.folder + "ffmpeg.so");
    auto* decoder = static_cast<FFmpegService*>(sandbox.service(kServiceFFmpeg));
    ASSERT_NE(decoder, nullptr);
    for (const std::string& name : kVideos) {
        std::string path = files->getVideosPathStr() + name;
        void* player = decoder->AllocatePlayer(path.c_str(), kFFmpegPlayerFlags);
        ASSERT_NE(player, nullptr) << name;
        EXPECT_GE(decoder->GetDuration(player), 3900) << name;
        int width = 0, height = 0;
        decoder->GetMovieSize(player, width, height);
        EXPECT_EQ(width, 320) << name;
        EXPECT_EQ(height, 180) << name;
        // The frame is asked for at 2000, well inside the duration the earlier check requires.
        CBitMap* frame = decoder->PlayTo(player, 2000);
        EXPECT_NE(frame, nullptr) << name;
        decoder->DeletePlayer(player);
    }
}

TEST_F(ShippedContentTest, TheTemplatesArchiveBringsTemplatesTheProgramLoads) {
    std::vector<std::string> names;
    // The names are read from the archive itself, before anything is unpacked, and compared in
    // order.
    ASSERT_TRUE(ControllerTemplatesArchive::templateNames(files->getKeyMappingResourcesArchivePath(), names));
    EXPECT_EQ(names, kTemplates);
    ASSERT_TRUE(ResourcesDeployer().deploy(files->getKeyMappingResourcesArchivePath(), files->getDataFolderPath()))
        << logger->all();
    // Loading is called here directly, because the program reads the templates only when a project
    // opens.
    T_StaticSingleton<ServiceManager>::Instance().getPersistanceService()->loadKeyMappingTemplates();
    auto& templates = application->getKeyMappingTemplates();
    ASSERT_EQ(templates.size(), 2u) << logger->all();
    KeyMappingTemplate& keyboard = *templates.at("Generic Keyboard");
    EXPECT_EQ(keyboard.getDeckControlMappings(DECK_A).getControlMapping(0).getMappingKey().getKey(), '1');
    EXPECT_EQ(keyboard.getDeckControlMappings(DECK_A).getControlMapping(35).getMappingKey().getKey(), 'M');
    EXPECT_EQ(keyboard.getControlMappableComponentMappings().getControlMapping(CMC_DECK_A_PLAY).getMappingKey().getKey(),
              0x01000030) << "F1";
    KeyMappingTemplate& pads = *templates.at("Generic Pad Controller");
    EXPECT_EQ(pads.getDeckControlMappings(DECK_A).getControlMapping(0).getMappingMidi().getControlIndex(), 36);
    EXPECT_EQ(pads.getDeckControlMappings(DECK_B).getControlMapping(35).getMappingMidi().getControlIndex(), 107);
    EXPECT_EQ(pads.getBankControlMappings(DECK_B).getControlMapping(7).getMappingMidi().getControlIndex(), 127);
    EXPECT_EQ(pads.getControlMappableComponentMappings().getControlMapping(CMC_CROSSFADER).getMappingMidi().getControlIndex(),
              8);
    EXPECT_FALSE(logger->contains("Unable to load")) << logger->all();
}

TEST_F(ShippedContentTest, TheDocumentsTheMenuOpensArePdfFiles) {
    for (const char* name : {"Lumivane.pdf", "ReleaseNotes.pdf"}) {
        std::string path = kBuiltShare + "documents/" + name;
        // Each file must begin with the PDF signature and be over 4000 bytes in size.
        EXPECT_EQ(head(path, 5), "%PDF-") << path;
        EXPECT_GT(fs::file_size(path), 4000u) << path;
    }
}

TEST_F(ShippedContentTest, AFirstStartUnpacksBothArchivesAndRecordsTheirVersions) {
    auto window = std::make_shared<WindowUnpacking>();
    auto startup = std::make_shared<StartupController>();
    listen(window);
    listen(startup);
    // The startup controller's requests are answered by WindowUnpacking with the real deployer;
    // each reply signal is expected exactly once.
    T_StaticSingleton<EventBus>::Instance().start();

    EXPECT_EQ(recorder->count(ResourcesDeployed), 1) << logger->all();
    EXPECT_EQ(recorder->count(ControlMappingResourcesDeployed), 1) << logger->all();
    EXPECT_EQ(application->getDeployedResourcesVersion(), 2);
    EXPECT_EQ(application->getDeployedKeyMappingResourcesVersion(), 3);
    for (const std::string& name : kVideos) EXPECT_TRUE(fs::is_regular_file(files->getVideosPathStr() + name)) << name;
    // The templates are read with the project, which opens after the start.
    for (const std::string& name : kTemplates)
        EXPECT_TRUE(fs::is_regular_file(files->getKeyMappingsPathStr() + name + ".xml")) << name;
    const std::string settings = readFile(files->getSettingsPathStr() + "Settings.xml");
    EXPECT_NE(settings.find("deployedResourcesVersion"), std::string::npos) << settings;

    post(ApplicationClosing);
}
