/*
 * Tests FileSystemController by posting save and closing signals on the shared EventBus and then
 * reading what it wrote under the projects and settings folders. The fixture keeps one registered
 * controller for the whole test, so every posted signal reaches it. The first test builds a
 * second, separate instance only to read its subscription list and start state. The last test
 * checks only the defaults and accessors of the preference, deploy and geometry events that the
 * controllers pass around.
 */
#include "ControllerFixture.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/FileSystemController.h"
#include "controllers/LoadApplicationGeometryEvent.h"

namespace {

class FileSystemControllerTest : public SequenceFixture {
protected:
    // The checks read files right after this returns, so they rely on the bus handling the signal
    // before postSignal comes back.
    void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
    // The saved settings name "Show" as the project, so its files live here; the trailing slash
    // lets file names be appended directly.
    std::string projectFolder() { return files->getProjectsPathStr() + "Show/"; }
    // Kept alive for the whole test so that every signal posted through post reaches a subscribed
    // controller.
    Registered<FileSystemController> controller;
};

TEST_F(FileSystemControllerTest, SubscribesToTheSaveSignalsAndClosing) {
    FileSystemController machine;
    Signal* signals = machine.getSubscribedSignals();
    // Copies the raw array into a vector so that order and count are checked together in one
    // comparison.
    std::vector<int> list(signals, signals + machine.getSubscribedSignalsCount());
    EXPECT_EQ(list, (std::vector<int>{SaveApplication, SaveProject, SaveSequence, ApplicationClosing}));
    EXPECT_EQ(machine.getCurrentStateID(), 0);
}

TEST_F(FileSystemControllerTest, SaveSequenceWritesTheProgrammingSequenceOnly) {
    post(SaveSequence);
    // With no programming sequence, even the sequences folder is not created.
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder())) << "nothing to write without a programming sequence";

    Sequence* sequence = addSequence("Intro");
    // Gives the sequence some content, so a save has something to write.
    cue(sequence, 2, 0, 8);
    post(SaveSequence);
    EXPECT_NE(readFile(sequencesFolder() + "Intro.sxml").find("<Sequence"), std::string::npos);
    // A save leaves the sequence marked updated, so its thumbnail is made again later.
    EXPECT_TRUE(sequence->isUpdated()) << "its thumbnail is due";
}

TEST_F(FileSystemControllerTest, SaveProjectTwiceWritesTheSameFiles) {
    addSequence("Intro");
    post(SaveProject);
    std::string first = readFile(projectFolder() + "Project.xml");
    ASSERT_FALSE(first.empty());
    post(SaveProject);
    // The second save must produce the same bytes, so output that depends on run order would fail
    // here.
    EXPECT_EQ(readFile(projectFolder() + "Project.xml"), first);
}

TEST_F(FileSystemControllerTest, SaveApplicationWritesTheSettingsAndClosingChangesNothing) {
    // A close on its own writes neither the settings file nor a project folder.
    post(ApplicationClosing);
    EXPECT_FALSE(std::filesystem::exists(files->getSettingsPathStr() + "Settings.xml"));
    EXPECT_FALSE(std::filesystem::exists(projectFolder()));
    post(SaveApplication);
    EXPECT_NE(readFile(files->getSettingsPathStr() + "Settings.xml").find("<project>Show</project>"),
              std::string::npos);
    // Saving the settings leaves the controller in its start state 0.
    EXPECT_EQ(controller->getCurrentStateID(), 0);
}

TEST_F(FileSystemControllerTest, SettingsEventsStartWithTheirDefaults) {
    ApplicationPreferencesEvent preferences(PreferencesLoaded);
    // 40 is what a new preferences event holds until something sets the frame rate.
    EXPECT_EQ(preferences.getFramerate(), 40);
    EXPECT_EQ(preferences.getMidiChannelValue(), 0);
    EXPECT_FALSE(preferences.isMidiChannel());
    EXPECT_FALSE(preferences.getHideTooltips());
    EXPECT_TRUE(preferences.getMidiDevices().empty());
    EXPECT_TRUE(preferences.getMidiDisabledDevices().empty());
    EXPECT_EQ(preferences.getUniverse(), 0);
    EXPECT_EQ(preferences.getSubnet(), 0);
    preferences.setMidiChannel(true, 7);
    EXPECT_TRUE(preferences.isMidiChannel());
    EXPECT_EQ(preferences.getMidiChannelValue(), 7);

    // The arguments come back unchanged through the matching getters, in the order archive,
    // folder, version.
    DeployResourcesEvent deploy(DeployResources, "/a/archive.zip", "/b/", 3);
    EXPECT_EQ(deploy.getResourcesArchiveLocation(), "/a/archive.zip");
    EXPECT_EQ(deploy.getResourcesFolderPath(), "/b/");
    EXPECT_EQ(deploy.getResourcesVersion(), 3);
    LoadApplicationGeometryEvent geometry(LoadApplicationGeometry, 1920, 1080, 1024, 700);
    EXPECT_EQ(geometry.getScreenWidth(), 1920);
    EXPECT_EQ(geometry.getScreenHeight(), 1080);
    EXPECT_EQ(geometry.getApplicationMinimalWidth(), 1024);
    EXPECT_EQ(geometry.getApplicationMinimalHeight(), 700);
}

}  // namespace
