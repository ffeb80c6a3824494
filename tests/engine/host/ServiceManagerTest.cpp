/*
 * Checks how the process-wide service manager loads plugin services from a temporary home. Each
 * test points the application path into that home, creates an empty plugins folder and rebuilds
 * the manager, so a plugin exists only if the test copies a fake shared library in. Results are
 * read from the value initPluginRegistry returns, from the bound tables and service getters, and
 * from the user errors parsed out of log.txt. TearDown resets the manager, drops the trace logger
 * and clears the test application path, so the next test starts from nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempHome.h"
#include "core/CEffectRegistry.h"
#include "core/FileSystemService.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "services.h"
#include "services/BlitterServiceWrapper.h"
#include "services/EffectServiceWrapper.h"

namespace {

// A service manager over a temporary home whose program lives in <home>/bin.
class ServiceManagerTest : public ::testing::Test {
protected:
    // The path is set and the folders are created before reset and initServices, so the manager is
    // rebuilt only once the temporary layout exists.
    void SetUp() override {
        FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane");
        std::filesystem::create_directories(home.path() + "/bin");
        // The folder is created empty, so a test that adds no plugin sees no plugins at all.
        std::filesystem::create_directories(pluginsFolder());
        // The manager is a static singleton, so without this reset it would keep the services of
        // the previous test.
        manager().reset();
        manager().initServices(nullptr);
    }
    void TearDown() override {
        manager().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        FileSystemServiceImpl::setAppPathForTesting("");
    }
    ServiceManager& manager() { return T_StaticSingleton<ServiceManager>::Instance(); }
    std::string pluginsFolder() { return home.path() + "/lib/lumivane/plugins/"; }
    void addPlugin(const std::string& fake) {
        // FAKE_PLUGIN_DIR is joined without a separator, so it must end in one. With default
        // options, copy_file throws if the target already exists, so each fake can be added only
        // once per test.
        std::filesystem::copy_file(std::string(FAKE_PLUGIN_DIR) + fake + ".so", pluginsFolder() + fake + ".so");
    }
    // The messages of the user errors written to "log.txt", in order.
    std::vector<std::string> loggedErrors() {
        // The log path string is joined directly with "log.txt", so it has to end in a separator.
        std::ifstream in(manager().getFileSystemService()->getLogPathStr() + "log.txt");
        std::vector<std::string> messages;
        std::string line;
        while (std::getline(in, line)) {
            // Only lines that start with "Lumivane ERR " and contain ">  " count. The message is
            // the text after that three-character marker, with one trailing space dropped. For
            // example, "Lumivane ERR …>  MIDI service failed to load. " gives "MIDI service failed
            // to load.".
            size_t at = line.find(">  ");
            if (line.rfind("Lumivane ERR ", 0) == 0 && at != std::string::npos) {
                std::string m = line.substr(at + 3);
                if (!m.empty() && m.back() == ' ') m.pop_back();
                messages.push_back(m);
            }
        }
        return messages;
    }
    TempHome home;
};

// The eleven messages expected, in logged order, when no plugin is present. The strings must match
// the log exactly, spelling included.
const std::vector<std::string> kAllMissing = {
    "FFmpeg service failed to load.",       "Bliter service failed to load.",  "Trell net service failed to load.",
    "Trell script service failed to load.", "Image service failed to load.",   "Beat detection service failed to load.",
    "Audio input service failed to load.",  "Effects service failed to load.", "Events service failed to load.",
    "MIDI service failed to load.",         "ArtNet service failed to load.",
};

TEST_F(ServiceManagerTest, EmptyPluginsFolderReportsEveryServiceInOrder) {
    // Loader output goes to stdout. It is captured here and thrown away so that it stays out of
    // the test output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager().initPluginRegistry(), 0xFFE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loggedErrors(), kAllMissing);
    EXPECT_EQ(manager().getBoundTable(kServiceBlitter), nullptr);
    // A second call loads nothing and reports nothing.
    EXPECT_EQ(manager().initPluginRegistry(), 0);
    EXPECT_EQ(loggedErrors().size(), kAllMissing.size());
}

TEST_F(ServiceManagerTest, OnlyBlitterAndEffectsPresent) {
    addPlugin("fake_blit");
    addPlugin("fake_effx");
    // fake_refuse is present as well. Its messages containing "refused" are removed below, so only
    // the two bound services change the expected list.
    addPlugin("fake_refuse");
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager().initPluginRegistry(), 0xEFA);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> expected = kAllMissing;
    std::erase(expected, "Bliter service failed to load.");
    std::erase(expected, "Effects service failed to load.");
    std::vector<std::string> errors = loggedErrors();
    std::erase_if(errors, [](const std::string& m) { return m.find("refused") != std::string::npos; });
    EXPECT_EQ(errors, expected);
    EXPECT_NE(manager().getBoundTable(kServiceBlitter), nullptr);
    EXPECT_NE(manager().getBoundTable(kServiceEffects), nullptr);
    EXPECT_EQ(manager().getBoundTable(kServiceMidi), nullptr);
    EXPECT_NE(manager().getBlitterService(), nullptr);
    EXPECT_NE(manager().getEffectService(), nullptr);
    EXPECT_EQ(manager().getFFmpegService(), nullptr);
    EXPECT_EQ(manager().getHardwareEventsService(), nullptr);
    // With only two services bound, stop still has to return normally.
    manager().stop();  // skips what is not bound
}

TEST_F(ServiceManagerTest, InProcessServicesExistAfterInit) {
    EXPECT_NE(manager().getFileSystemService(), nullptr);
    EXPECT_NE(manager().getPersistanceService(), nullptr);
    EXPECT_NE(manager().getZoneService(), nullptr);
    EXPECT_NE(manager().getApplicationService(), nullptr);
    EXPECT_NE(manager().getDeckService(), nullptr);
}

TEST_F(ServiceManagerTest, NoFileSystemServiceMeansNoRegistry) {
    // With no file system service, no registry is built and the call returns 1.
    manager().setFileSystemService(nullptr);
    EXPECT_EQ(manager().initPluginRegistry(), 1);
    EXPECT_EQ(manager().getPluginRegistry(), nullptr);
}

}  // namespace
