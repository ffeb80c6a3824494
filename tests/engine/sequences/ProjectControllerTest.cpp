/*
 * Tests ProjectController together with FileSystemController, driving both only through EventBus
 * events and signals. Each test then checks the project folders, the settings file, the recorded
 * bus traffic and the application's state. SetUp installs a file system service whose copies can
 * be made to fail and which records where it copies, plus an Art-Net service that records
 * addresses. It then builds both controllers, and TearDown destroys them before the base teardown.
 * Most tests call start() first: it opens the project named in the settings ("Show") and clears
 * the recorder, so later counts cover only what the test itself posts. Derived fixtures cover a
 * project whose active sequence file is cut short, and the controller feedback and MIDI services.
 */
#include <algorithm>
#include <fstream>
#include <map>

#include "ControllerFixture.h"
#include "FolderFiles.h"
#include "NotebridgeServices.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "controllers/FileSystemController.h"
#include "controllers/ProjectController.h"
#include "core/PendingClose.h"
#include "model/Message.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/DeckCellControlMappings.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/Zone.h"
#include "services/ArtNetServiceWrapper.h"

namespace {

// Records each (subnet, universe) pair it receives, so a test can check both the argument order
// and how many times the address was set.
class RecordingArtNet : public ArtNetServiceWrapper {
public:
    void setArtNetAddres(int subnet, int universe) override { calls.emplace_back(subnet, universe); }
    std::vector<std::pair<int, int>> calls;
};

class ProjectControllerTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        // The file system and Art-Net services are set before the controllers are made; the
        // projects path used by every check comes from this service.
        fileSystem = std::make_shared<FailingCopies>();
        T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(fileSystem);
        artNet = std::make_shared<RecordingArtNet>();
        T_StaticSingleton<ServiceManager>::Instance().setArtNetService(artNet);
        projects = fileSystem->getProjectsPathStr();
        controller = std::make_unique<Registered<ProjectController>>();
        saver = std::make_unique<Registered<FileSystemController>>();
    }
    void TearDown() override {
        // The controllers go first, while everything the base fixture set up is still in place.
        controller.reset();
        saver.reset();
        SequenceFixture::TearDown();
    }

    // The tests pass events made with new and never delete them here.
    void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
    void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
    void start() {
        // Opens the project the settings name; the recorder is cleared afterwards so the start's
        // own signals don't count in later checks.
        post(ApplicationStarted);
        recorder->clear();
    }
    void newProject(const std::string& name) { post(new GenericEvent<std::string>(NewProject, name)); }
    bool exists(const std::string& name) { return std::filesystem::exists(projects + name + "/Project.xml"); }
    // Gives -1 when no ShowMessage was posted, so a case can expect no message at all.
    int lastMessage() {
        auto message = recorder->last<GenericEvent<Message>>(ShowMessage);
        return message ? message->getData() : -1;
    }
    std::string lastSelection() {
        auto selection = recorder->last<GenericEvent<std::string>>(ProjectsDialogSelection);
        // "(none)" stands for no selection posted, so it can never match a real project name.
        return selection ? selection->getData() : std::string("(none)");
    }
    std::vector<std::string> projectNames() {
        // Asks by signal and reads the reply the recorder caught; an empty list means no reply
        // came.
        post(RequestProjectNames);
        auto names = recorder->last<GenericListEvent<std::string>>(ProjectNames);
        return names ? names->getList() : std::vector<std::string>();
    }
    std::string current() { return application->getCurrentProjectName(); }
    ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

    std::shared_ptr<FailingCopies> fileSystem;
    std::shared_ptr<RecordingArtNet> artNet;
    std::string projects;
    std::unique_ptr<Registered<ProjectController>> controller;
    std::unique_ptr<Registered<FileSystemController>> saver;
};

TEST_F(ProjectControllerTest, StartOpensTheProjectOfTheSettings) {
    // These lines fill in state that the start should throw away with the project that was loaded
    // before.
    application->getCustomNames()[5] = "Left wall";
    application->getTrellNetIdsForUnique()[77] = 5;
    addSequence("From before");
    // Before ApplicationStarted the controller is in state 0, and a NewProject posted then creates
    // nothing.
    EXPECT_EQ((*controller)->getCurrentStateID(), 0);
    newProject("Ignored while inactive");
    EXPECT_FALSE(exists("Ignored while inactive"));

    post(ApplicationStarted);
    // The start moves the controller to state 1: the old project is closed once and "Show" from
    // the settings is loaded.
    EXPECT_EQ((*controller)->getCurrentStateID(), 1);
    auto signals = recorder->signalList();
    ASSERT_GE(signals.size(), 3u);
    EXPECT_EQ(recorder->of(ProjectClosing).size(), 1u);
    auto loaded = recorder->last<GenericEvent<std::string>>(ProjectLoaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getData(), "Show");
    EXPECT_TRUE(application->getSequences().empty()) << "the sequences of the project before are gone";
    EXPECT_TRUE(application->getCustomNames().empty()) << "device names of the project before are gone";
    EXPECT_TRUE(application->getTrellNetIdsForUnique().empty()) << "device ids of the project before are gone";

    // A second ApplicationStarted in state 1 loads nothing more.
    post(ApplicationStarted);
    EXPECT_EQ(recorder->count(ProjectLoaded), 1) << "started once only";
}

TEST_F(ProjectControllerTest, OpeningTheOpenProjectOnlySavesTheSettings) {
    start();
    post(new GenericEvent<std::string>(OpenProject, "Show"));
    // Opening the project that is already open posts only SaveApplication after the OpenProject
    // itself, which the recorder also lists.
    EXPECT_EQ(recorder->signalList(), (std::vector<int>{OpenProject, SaveApplication}));
    EXPECT_NE(readFile(fileSystem->getSettingsPathStr() + "Settings.xml").find("Show"), std::string::npos);

    recorder->clear();
    // A name that climbs out of the projects folder is refused: nothing is loaded and nothing is
    // made outside.
    post(new GenericEvent<std::string>(OpenProject, "../../Escape"));
    EXPECT_EQ(current(), "Show");
    EXPECT_EQ(recorder->count(ProjectLoaded), 0);
    EXPECT_FALSE(std::filesystem::exists(projects + "../../Escape"));

    // A plain name is opened and loaded even though no project was made under it first.
    post(new GenericEvent<std::string>(OpenProject, "Other"));
    EXPECT_EQ(current(), "Other");
    EXPECT_EQ(recorder->last<GenericEvent<std::string>>(ProjectLoaded)->getData(), "Other");
}

TEST_F(ProjectControllerTest, AProjectWhoseFileCannotBeReadIsNotOpened) {
    start();
    // "Show" is saved first so it has a readable Project.xml to stay on.
    post(SaveProject);
    newProject("Damaged");
    const std::string file = projects + "Damaged/Project.xml";
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"garbage", "\x01\x02\xff not a project"},
        {"cut short", "<?xml version=\"1.0\" ?><project><deck_cell_sequence_mappings><bank number=\"0\">"},
        {"another file", "<?xml version=\"1.0\" ?><Application><project>Show</project></Application>"},
    };
    // The cases cover bytes that are not XML, XML cut off inside an element, and a well-formed
    // file with the settings' root instead of a project.
    for (const Case& c : cases) {
        // Binary and truncating, so each case's exact bytes replace the previous case's file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        recorder->clear();
        // A failed open never closes the current project first: no ProjectClosing is posted, the
        // settings are not saved, and the damaged file is not rewritten.
        post(new GenericEvent<std::string>(OpenProject, "Damaged"));
        EXPECT_EQ(current(), "Show") << c.what;
        EXPECT_EQ(lastMessage(), MESSAGE_PROJECT_NOT_OPENED) << c.what;
        EXPECT_EQ(recorder->count(ProjectClosing), 0) << c.what;
        EXPECT_EQ(recorder->count(SaveApplication), 0) << c.what;
        EXPECT_EQ(readFile(file), c.content) << c.what << ": the file is left as it was";
    }

    // Deleting the open project would switch to the damaged one: neither happens.
    post(new GenericEvent<std::string>(DeleteProject, "Show"));
    // "Show" and "Damaged" are the only projects here, so "Damaged" is the one a delete of "Show"
    // would switch to.
    EXPECT_EQ(current(), "Show");
    EXPECT_TRUE(exists("Show"));

    // A rename whose copy cannot be opened keeps the open project as it was.
    std::ofstream(projects + "Show/Project.xml", std::ios::trunc) << "damaged";
    // The rename copies the damaged file along with the rest; because the copy cannot be opened,
    // the test expects "Show" kept and no "Live" folder afterwards.
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Live"));
    EXPECT_EQ(current(), "Show");
    EXPECT_TRUE(exists("Show"));
    EXPECT_FALSE(std::filesystem::exists(projects + "Live"));
}

TEST_F(ProjectControllerTest, NewProjectsAreFoldersWithTheirFiles) {
    start();
    // The new folder gets a Project.xml and is selected in the dialog, but the open project stays
    // as it was.
    newProject("Gallery");
    EXPECT_TRUE(exists("Gallery"));
    EXPECT_EQ(lastSelection(), "Gallery");
    EXPECT_EQ(current(), "Show") << "the open project does not change";

    struct Case {
        const char* name;
        int message;
    } cases[] = {
        {"Gallery", MESSAGE_PROJECT_NAME_EXISTS},
        {"", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"..", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"../Outside", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"a/b", MESSAGE_FILE_NAME_NOT_ALLOWED},
    };
    // An existing name gets the name-exists message; an empty name, "..", and any name with a
    // slash get the not-allowed message. None of them is selected.
    for (const Case& c : cases) {
        recorder->clear();
        newProject(c.name);
        EXPECT_EQ(lastMessage(), c.message) << "'" << c.name << "'";
        EXPECT_EQ(recorder->count(ProjectsDialogSelection), 0) << "'" << c.name << "'";
    }
    // The name that climbs out of the folder left nothing behind outside it.
    EXPECT_FALSE(std::filesystem::exists(projects + "../Outside"));
}

TEST_F(ProjectControllerTest, RenamingMovesTheWholeProjectAndOpensIt) {
    start();
    // "Show" needs both Project.xml and a sequence file, so the rename can be seen to move the
    // whole folder.
    post(SaveProject);
    addSequence("Intro");
    post(SaveSequence);
    ASSERT_TRUE(std::filesystem::exists(projects + "Show/Sequences/Intro.sxml"));
    // "Other" exists so that renaming onto it can be refused.
    newProject("Other");
    recorder->clear();

    // Renaming to the same name does nothing: the recorder sees only the posted RenameProject.
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Show"));
    EXPECT_EQ(recorder->signalList(), std::vector<int>{RenameProject});
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Other"));
    EXPECT_EQ(lastMessage(), MESSAGE_PROJECT_NAME_EXISTS);
    EXPECT_TRUE(exists("Show"));

    recorder->clear();
    // Renaming the open project moves its contents straight into "Live", removes "Show", and opens
    // "Live" with its sequence reloaded and selected.
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Live"));
    EXPECT_TRUE(exists("Live"));
    EXPECT_TRUE(std::filesystem::exists(projects + "Live/Sequences/Intro.sxml")) << "the contents, not a nested folder";
    EXPECT_FALSE(std::filesystem::exists(projects + "Live/Show"));
    EXPECT_FALSE(std::filesystem::exists(projects + "Show"));
    EXPECT_EQ(current(), "Live");
    ASSERT_EQ(application->getSequences().size(), 1u);
    EXPECT_EQ(application->getSequences()[0]->getName(), "Intro");
    EXPECT_EQ(lastSelection(), "Live");

    // A project that is not open is opened under its new name.
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Other", "Renamed"));
    // "Other" is opened under its new name, and its old folder is gone.
    EXPECT_EQ(current(), "Renamed");
    EXPECT_FALSE(std::filesystem::exists(projects + "Other"));
}

TEST_F(ProjectControllerTest, RenamingKeepsTheOldProjectUntilTheCopyIsWhole) {
    start();
    post(SaveProject);
    // With copies failing, the rename reports that the project was not duplicated, removes the
    // partial copy and keeps "Show" open.
    fileSystem->failCopies = true;
    post(new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Live"));
    EXPECT_EQ(lastMessage(), MESSAGE_PROJECT_NOT_DUPLICATED);
    EXPECT_TRUE(exists("Show"));
    EXPECT_FALSE(std::filesystem::exists(projects + "Live")) << "the half copy is removed";
    EXPECT_EQ(current(), "Show");

    fileSystem->failCopies = false;
    recorder->clear();
    struct Case {
        const char* from;
        const char* to;
        int message;
    } cases[] = {
        {"Missing", "Live", -1},
        {"", "Live", -1},
        {"Show", "../Live", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"Show", "", MESSAGE_FILE_NAME_NOT_ALLOWED},
    };
    // A missing or empty source posts no message at all (-1) and changes nothing; a bad target
    // gets the not-allowed message. Either way "Show" stays and no "Live" is made.
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericPairEvent<std::string, std::string>(RenameProject, c.from, c.to));
        EXPECT_EQ(lastMessage(), c.message) << c.from << " -> " << c.to;
        EXPECT_TRUE(exists("Show")) << c.from << " -> " << c.to;
        EXPECT_FALSE(std::filesystem::exists(projects + "Live")) << c.from << " -> " << c.to;
    }
}

TEST_F(ProjectControllerTest, DuplicatesGetTheNextFreeName) {
    start();
    post(SaveProject);
    // A duplicate takes the source name plus a space and the first free three-digit number: first
    // "Show 001", then "Show 002". It holds the contents rather than a nested "Show" folder, and
    // it is selected but not opened.
    post(new GenericEvent<std::string>(DuplicateProject, "Show"));
    EXPECT_TRUE(exists("Show 001"));
    EXPECT_FALSE(std::filesystem::exists(projects + "Show 001/Show"));
    EXPECT_EQ(lastSelection(), "Show 001");
    post(new GenericEvent<std::string>(DuplicateProject, "Show"));
    EXPECT_TRUE(exists("Show 002"));
    EXPECT_EQ(current(), "Show");

    fileSystem->failCopies = true;
    recorder->clear();
    // A failed copy posts ProjectDuplicationFailed and leaves no "Show 003" behind.
    post(new GenericEvent<std::string>(DuplicateProject, "Show"));
    EXPECT_EQ(recorder->count(ProjectDuplicationFailed), 1);
    EXPECT_FALSE(std::filesystem::exists(projects + "Show 003"));

    recorder->clear();
    // A source that does not exist posts nothing beyond the request itself.
    post(new GenericEvent<std::string>(DuplicateProject, "Missing"));
    EXPECT_EQ(recorder->signalList(), std::vector<int>{DuplicateProject});
}

TEST_F(ProjectControllerTest, DeletingNeverRemovesTheLastOrAnUnlistedProject) {
    start();
    post(SaveProject);
    // With only one project, deleting it does nothing.
    post(new GenericEvent<std::string>(DeleteProject, "Show"));
    EXPECT_TRUE(exists("Show")) << "the last project stays";

    newProject("Second");
    newProject("Third");
    // Empty, ".", "..", climbing and unknown names remove nothing: the projects folder remains and
    // all three projects are still listed.
    for (const char* name : {"", ".", "..", "../Show", "Fourth"}) {
        post(new GenericEvent<std::string>(DeleteProject, name));
        EXPECT_TRUE(std::filesystem::is_directory(projects)) << "'" << name << "'";
        EXPECT_EQ(projectNames().size(), 3u) << "'" << name << "'";
    }

    // Only the positions in the controller's list matter here, not which names they hold.
    std::vector<std::string> names = projectNames();
    ASSERT_EQ(names.size(), 3u);
    post(new GenericEvent<std::string>(OpenProject, names[0]));
    recorder->clear();
    // Deleting the open first entry opens the next one in the list, selects it and saves the
    // settings exactly once.
    post(new GenericEvent<std::string>(DeleteProject, names[0]));
    EXPECT_FALSE(std::filesystem::exists(projects + names[0]));
    EXPECT_EQ(current(), names[1]) << "the second one is opened";
    EXPECT_EQ(lastSelection(), names[1]);
    EXPECT_EQ(recorder->count(SaveApplication), 1);

    // Deleting a project that is not open leaves the open one as it is, so it ends up the only
    // project listed.
    post(new GenericEvent<std::string>(DeleteProject, names[2]));
    EXPECT_FALSE(std::filesystem::exists(projects + names[2]));
    EXPECT_EQ(current(), names[1]);
    EXPECT_EQ(projectNames(), std::vector<std::string>{names[1]});
}

// Whichever place the deleted project has in the list, the open one stays
// open unless it is the one deleted.
TEST_F(ProjectControllerTest, DeletingAnotherProjectKeepsTheOpenOneOpen) {
    start();
    post(SaveProject);
    newProject("Fresh 2");
    newProject("2a");
    newProject("KitShow");
    const std::vector<std::string> names = projectNames();
    ASSERT_EQ(names.size(), 4u);
    const std::string settings = fileSystem->getSettingsPathStr() + "Settings.xml";
    // Every ordered pair of different positions is tried, so the deleted project comes both before
    // and after the open one in the list: 4 × 3 = 12 rounds.
    for (size_t open = 0; open < names.size(); ++open) {
        for (size_t deleted = 0; deleted < names.size(); ++deleted) {
            if (deleted == open) continue;
            const std::string what = "open " + names[open] + ", delete " + names[deleted];
            post(new GenericEvent<std::string>(OpenProject, names[open]));
            ASSERT_EQ(current(), names[open]) << what;
            recorder->clear();
            post(new GenericEvent<std::string>(DeleteProject, names[deleted]));
            EXPECT_FALSE(std::filesystem::exists(projects + names[deleted])) << what;
            // Deleting another project neither closes nor loads anything.
            EXPECT_EQ(current(), names[open]) << what;
            EXPECT_EQ(recorder->count(ProjectClosing), 0) << what;
            EXPECT_EQ(recorder->count(ProjectLoaded), 0) << what;
            EXPECT_EQ(lastSelection(), names[open]) << what << ": the open project stays selected";
            // The settings still name the open project after the delete.
            EXPECT_NE(readFile(settings).find("<project>" + names[open] + "</project>"), std::string::npos)
                << what << ": " << readFile(settings);
            // The deleted project is made again, so every round starts with the same four
            // projects.
            newProject(names[deleted]);
        }
    }
}

TEST_F(ProjectControllerTest, ProjectNamesAreTheUsableFolders) {
    start();
    post(SaveProject);
    newProject("Second");
    // A hidden folder, a plain file and a folder symlink are added; none of them may be listed as
    // a project.
    std::filesystem::create_directories(projects + ".hidden");
    std::ofstream(projects + "notes.txt") << "not a project";
    std::filesystem::create_directory_symlink(home.path(), projects + "Linked");
    std::vector<std::string> names = projectNames();
    // Sorted, because only the set of names is checked here, not their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "Show"}));

    // Asking for the dialog answers with the current project's name.
    post(ShowProjectsDialog);
    EXPECT_EQ(recorder->last<GenericEvent<std::string>>(CurrentProjectName)->getData(), "Show");
}

TEST_F(ProjectControllerTest, PreferencesAreReadAndApplied) {
    start();
    // These are set directly on the application so RequestPreferences can be seen to report them
    // in PreferencesLoaded.
    application->setHideAllTooltips(true);
    application->setMidiChannel(true, 9);
    application->setUniverse(4);
    application->setSubnet(2);
    application->setDisabledDevices({"Pad"});
    post(RequestPreferences);
    auto loaded = recorder->last<ApplicationPreferencesEvent>(PreferencesLoaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->getHideTooltips());
    EXPECT_TRUE(loaded->isMidiChannel());
    EXPECT_EQ(loaded->getMidiChannelValue(), 9);
    EXPECT_EQ(loaded->getUniverse(), 4);
    EXPECT_EQ(loaded->getSubnet(), 2);
    EXPECT_EQ(loaded->getMidiDisabledDevices(), std::vector<std::string>{"Pad"});
    EXPECT_EQ(loaded->getFramerate(), 40) << "the main window fills the frame rate in";

    // Hide-tooltips is never set on this event, so applying it turns that setting back off in the
    // application.
    auto* apply = new ApplicationPreferencesEvent(ApplyPreferences);
    apply->setFramerate(60);
    apply->setUniverse(7);
    apply->setSubnet(1);
    apply->setMidiChannel(false, 3);
    apply->setMidiDisabledDevices({"Keys"});
    post(apply);
    EXPECT_EQ(application->getOutputFPS(), 60);
    EXPECT_EQ(application->getUniverse(), 7);
    EXPECT_EQ(application->getSubnet(), 1);
    EXPECT_FALSE(application->getHideAllTooltips());
    EXPECT_FALSE(application->isMidiChannel());
    EXPECT_EQ(application->getDisabledDevices(), std::vector<std::string>{"Keys"});
    ASSERT_EQ(artNet->calls.size(), 1u);
    // Set once, with subnet 1 first and universe 7 second.
    EXPECT_EQ(artNet->calls[0], std::make_pair(1, 7));
    // The frame rate is sent as a double with id 0, here 60.0.
    auto rate = recorder->last<GenericIdEvent<double>>(SetFrameRate);
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->getId(), 0);
    EXPECT_DOUBLE_EQ(rate->getData(), 60.0);
    EXPECT_EQ(recorder->count(SaveApplication), 1) << "applied preferences are kept at once";
    const std::string settings = readFile(fileSystem->getSettingsPathStr() + "Settings.xml");
    for (const char* kept : {"<fps>60</fps>", "<universe>7</universe>", "<subnet>1</subnet>"})
        EXPECT_NE(settings.find(kept), std::string::npos) << kept << " in\n" << settings;

    // The settings file's reader takes so many names of so many bytes; what
    // is past them is not kept.
    std::vector<std::string> many(Application::MaxDisabledMidiDevices, "Pad");
    // The list holds one name a byte too long in front, then MaxDisabledMidiDevices copies of
    // "Pad", then "One more": Max + 2 entries. The long name and the one past the limit are
    // dropped, leaving exactly Max copies of "Pad".
    many.insert(many.begin(), std::string(kMaxMidiDeviceNameBytes + 1, 'k'));
    many.push_back("One more");
    apply = new ApplicationPreferencesEvent(ApplyPreferences);
    apply->setFramerate(60);
    apply->setMidiDisabledDevices(many);
    post(apply);
    EXPECT_EQ(application->getDisabledDevices(), std::vector<std::string>(Application::MaxDisabledMidiDevices, "Pad"));

    // An event of another class under the signal is ignored.
    post(new Event(ApplyPreferences));
    EXPECT_EQ(application->getOutputFPS(), 60);
}

TEST_F(ProjectControllerTest, ARenamedSequenceKeepsItsDeckCellsInTheSavedProject) {
    start();
    Sequence* opener = addSequence("Opener");
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    // "Opener" is mapped to two cells, so the rename must carry both of them.
    grid.mapSequence(0, 3, opener);
    grid.mapSequence(2, 5, opener);
    post(SaveSequence);
    post(SaveProject);
    // A thumbnail file beside the sequence lets the test see the rename move it too.
    std::ofstream(sequencesFolder() + "Opener.tmb") << "picture";

    ASSERT_TRUE(sequenceService->renameCurrentSequence("Finale"));
    // The file is read without posting SaveProject, so the rename itself must have written
    // Project.xml with the new name.
    const std::string saved = readFile(projects + "Show/Project.xml");
    EXPECT_EQ(saved.find("Opener"), std::string::npos) << saved;
    EXPECT_NE(saved.find("mapped_sequence=\"Finale\""), std::string::npos) << saved;
    EXPECT_TRUE(std::filesystem::exists(sequencesFolder() + "Finale.tmb"));
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Opener.tmb"));

    // Away and back: what the file holds is all there is.
    newProject("Other");
    // Opening another project and then "Show" again reloads it from disk only.
    post(new GenericEvent<std::string>(OpenProject, "Other"));
    post(new GenericEvent<std::string>(OpenProject, "Show"));
    ASSERT_EQ(current(), "Show");
    // Both cells mapped before the rename now hold "Finale", read back from the file.
    for (auto [bank, cell] : {std::pair<int, int>{0, 3}, {2, 5}}) {
        Sequence* mapped = grid.getMappedSequence(static_cast<unsigned short>(bank), static_cast<unsigned short>(cell));
        ASSERT_NE(mapped, nullptr) << "bank " << bank << " cell " << cell;
        EXPECT_EQ(mapped->getName(), "Finale");
    }
    ASSERT_NE(application->getProgrammingCue(), nullptr);
    EXPECT_EQ(application->getProgrammingCue()->getName(), "Finale");
}

TEST_F(ProjectControllerTest, AnUnreadableProjectAtStartIsLeftAsItIs) {
    struct Case {
        const char* what;
        bool anotherProject;
        const char* opened;
    } cases[] = {
        {"another project is there", true, "Other"},
        {"no other project", false, "Project 001"},
    };
    // The project file is cut off inside a zone element, so it cannot be read; the sequence file
    // beside it is whole.
    const std::string damaged = "<?xml version=\"1.0\" ?><project><zones><zone name=\"Stage\"";
    const std::string sequence = "<?xml version=\"1.0\" ?><Sequence><Layer index=\"0\" enabled=\"1\" /></Sequence>";
    for (const Case& c : cases) {
        // Each case starts from an empty projects folder.
        std::filesystem::remove_all(projects);
        std::filesystem::create_directories(projects + "Show/Sequences");
        std::ofstream(projects + "Show/Project.xml") << damaged;
        std::ofstream(projects + "Show/Sequences/Sequence 001.sxml") << sequence;
        if (c.anotherProject) {
            std::filesystem::create_directories(projects + "Other");
            // "Other" gets project files from the persistence service, so it can be opened.
            services().getPersistanceService()->createProjectFiles(projects + "Other/");
        }
        // A snapshot of every file under "Show", compared at the end to show the start changed
        // none of them.
        const auto before = fileContentsUnder(projects + "Show");
        application->setCurrentProjectName("Show");
        // A new controller starts in state 0, so it reacts to ApplicationStarted again.
        controller = std::make_unique<Registered<ProjectController>>();
        recorder->clear();

        post(ApplicationStarted);
        // The programming page then selects or makes a sequence and saves it.
        sequenceService->selectInitialSequence(matrix);

        EXPECT_EQ(lastMessage(), MESSAGE_PROJECT_NOT_OPENED) << c.what;
        // With another project present, that one is opened; with none, a new "Project 001" is made
        // and opened.
        EXPECT_EQ(current(), c.opened) << c.what;
        auto loaded = recorder->last<GenericEvent<std::string>>(ProjectLoaded);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->getData(), c.opened) << c.what;
        EXPECT_TRUE(exists(c.opened)) << c.what;
        // The settings now name the opened project, so the next start does not try the damaged one
        // again.
        EXPECT_NE(readFile(fileSystem->getSettingsPathStr() + "Settings.xml").find(std::string("<project>") + c.opened),
                  std::string::npos)
            << c.what << ": the next start opens it again";
        EXPECT_EQ(fileContentsUnder(projects + "Show"), before) << c.what << ": the user's files are as they were";
    }
}

// A project whose active sequence, "Sequence 001", sits on bank 0 cell 0 and
// on bank 3 cell 7, made and saved by the program, and started again after
// that sequence's file was cut short.
class DamagedActiveSequenceTest : public ProjectControllerTest {
protected:
    // A start as the program makes it: the project of the settings is opened
    // and the programming page selects, or makes, a sequence.
    void startAgain() {
        // A new controller is in state 0 again, so the posted start opens the settings' project as
        // a real start does.
        controller = std::make_unique<Registered<ProjectController>>();
        post(ApplicationStarted);
        sequenceService->selectInitialSequence(matrix);
    }
    // Makes "Show" afresh and maps "Sequence 001" to bank 3 cell 7 as well. With Intro, it puts
    // Intro on bank 0 cell 1 and saves it. Then it saves the project and cuts Sequence 001.sxml to
    // its first half, so a 300-byte file keeps 150. The whole file, the project text and a
    // snapshot of "Show" are kept for later checks.
    void makeProject(bool withIntro) {
        std::filesystem::remove_all(projects);
        startAgain();
        Sequence* first = application->getSequenceByName("Sequence 001");
        ASSERT_NE(first, nullptr);
        grid().mapSequence(3, 7, first);
        if (withIntro) {
            grid().mapSequence(0, 1, addSequence("Intro"));
            post(SaveSequence);
            // Makes "Sequence 001" active again, so the saved project names it as the active
            // sequence, as the check at the end requires.
            application->activateSequenceName("Sequence 001");
        }
        post(SaveProject);
        intact = readFile(damagedFile());
        // Binary and truncating, so the file holds exactly the first half of the intact bytes.
        std::ofstream(damagedFile(), std::ios::binary | std::ios::trunc) << intact.substr(0, intact.size() / 2);
        project = readFile(projectFile());
        before = fileContentsUnder(projects + "Show");
        ASSERT_NE(project.find("<active_sequence_name>Sequence 001<"), std::string::npos) << project;
    }
    std::string damagedFile() { return sequencesFolder() + "Sequence 001.sxml"; }
    std::string projectFile() { return projects + "Show/Project.xml"; }
    DeckCellSequenceMappings& grid() { return application->getDeckCellSequenceMappings(); }
    // "(empty)" stands for a cell with no sequence.
    std::string mapped(unsigned short bank, unsigned short cell) {
        Sequence* sequence = grid().getMappedSequence(bank, cell);
        return sequence ? sequence->getName() : std::string("(empty)");
    }
    std::string active() {
        Sequence* sequence = application->getProgrammingCue();
        return sequence ? sequence->getName() : std::string("(none)");
    }

    std::string intact;
    std::string project;
    std::map<std::string, std::string> before;
};

TEST_F(DamagedActiveSequenceTest, AStartAndACloseWriteNothingAndTheRepairedSequenceIsFoundInItsPlaces) {
    struct Case {
        const char* what;
        bool withIntro;
        const char* shownActive;
    } cases[] = {
        {"the only sequence", false, "Sequence 002"},
        {"beside a readable sequence", true, "Intro"},
    };
    // Without Intro, an empty "Sequence 002" is shown; with Intro, Intro is shown instead. In both
    // cases the unread sequence's cells show empty, and the log names it.
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(makeProject(c.withIntro)) << c.what;
        logger->clear();
        startAgain();
        // Starting and closing must write nothing, so the snapshot of "Show" still matches.
        post(ApplicationClosing);

        EXPECT_EQ(fileContentsUnder(projects + "Show"), before) << c.what << ": the project's files are as they were";
        EXPECT_EQ(active(), c.shownActive) << c.what;
        EXPECT_EQ(mapped(0, 0), "(empty)") << c.what;
        EXPECT_EQ(mapped(3, 7), "(empty)") << c.what;
        EXPECT_TRUE(logger->logged("Sequence 001")) << c.what << "\n" << logger->all();

        // Putting back the intact file and starting again finds "Sequence 001" in its active place
        // and both of its cells.
        std::ofstream(damagedFile(), std::ios::binary | std::ios::trunc) << intact;
        startAgain();
        EXPECT_EQ(active(), "Sequence 001") << c.what;
        EXPECT_EQ(mapped(0, 0), "Sequence 001") << c.what;
        EXPECT_EQ(mapped(3, 7), "Sequence 001") << c.what;
        EXPECT_EQ(mapped(0, 1), c.withIntro ? "Intro" : "(empty)") << c.what;
        // "Sequence 002" was never written, so once the real sequence is readable it no longer
        // exists.
        EXPECT_EQ(application->getSequenceByName("Sequence 002"), nullptr) << c.what;
        EXPECT_EQ(readFile(projectFile()), project) << c.what;
    }
}

TEST_F(DamagedActiveSequenceTest, EditsKeepTheUnreadPlacesUntilAnotherSequenceTakesThem) {
    ASSERT_NO_FATAL_FAILURE(makeProject(true));
    startAgain();
    logger->clear();

    // An edit that leaves the sequences where they are writes the same file.
    application->setFreeze(false);
    post(SaveProject);
    EXPECT_EQ(readFile(projectFile()), project);

    // The user puts Intro on bank 3 cell 7: that place goes, bank 0 cell 0 stays.
    grid().mapSequence(3, 7, application->getSequenceByName("Intro"));
    post(SaveProject);
    std::string saved = readFile(projectFile());
    EXPECT_NE(saved.find("<active_sequence_name>Sequence 001<"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<cell number=\"0\" mapped_sequence=\"Sequence 001\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<cell number=\"7\" mapped_sequence=\"Intro\""), std::string::npos) << saved;
    EXPECT_TRUE(logger->logged("Sequence 'Sequence 001', whose file could not be read, loses bank 3 cell 7"))
        << logger->all();

    // A new sequence goes to a free cell, not to the one kept, and becomes the active one.
    logger->clear();
    // Bank 0 cell 0 is kept for the unread sequence and cell 1 holds Intro, so "Verse" takes cell
    // 2. The project file shows it as active without a SaveProject being posted here.
    sequenceService->createSequence("Verse", matrix);
    EXPECT_EQ(mapped(0, 0), "(empty)");
    EXPECT_EQ(mapped(0, 2), "Verse");
    saved = readFile(projectFile());
    EXPECT_NE(saved.find("<active_sequence_name>Verse<"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<cell number=\"0\" mapped_sequence=\"Sequence 001\""), std::string::npos) << saved;
    EXPECT_TRUE(logger->logged("Sequence 'Sequence 001', whose file could not be read, is no longer the project's "
                               "active sequence"))
        << logger->all();
    // The cut-short sequence file itself is never rewritten.
    EXPECT_EQ(readFile(damagedFile()), intact.substr(0, intact.size() / 2));
}

TEST_F(DamagedActiveSequenceTest, TheEmptySequenceShownIsWrittenOnceEditedAndTheUnreadOneStaysActive) {
    ASSERT_NO_FATAL_FAILURE(makeProject(false));
    startAgain();
    Sequence* shown = application->getProgrammingCue();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getName(), "Sequence 002");

    // Gives the shown empty sequence content, so its save writes a real file.
    cue(shown, 0, 2, 4);
    post(SaveSequence);
    post(SaveProject);
    EXPECT_NE(readFile(sequencesFolder() + "Sequence 002.sxml").find("<Element"), std::string::npos);
    // Saving the edited "Sequence 002" leaves the project file byte for byte as before.
    EXPECT_EQ(readFile(projectFile()), project) << "the unread sequence keeps the active place and its cells";
    EXPECT_EQ(readFile(damagedFile()), intact.substr(0, intact.size() / 2));
}

TEST_F(ProjectControllerTest, AProjectFolderWithoutItsFileOpensWithItsOwnSequencesOnly) {
    start();
    // These lines give "Show" a zone, a key mapping and a DMX mapping, so the test can see that
    // none of them carry over into "Bare".
    services().getZoneService()->addZone(new Zone("Stage", 0, 0, 10, 10, true));
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(4).setMappingKey(MappingKey(0x4B, 0));
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingDmx(MappingDmx(9, 0, 0));
    post(SaveProject);

    // "Bare" has a sequences folder with one sequence but no Project.xml.
    std::filesystem::create_directories(projects + "Bare/Sequences");
    const std::string intro = "<?xml version=\"1.0\" ?><Sequence><Layer index=\"0\" enabled=\"1\" /></Sequence>";
    std::ofstream(projects + "Bare/Sequences/Intro.sxml") << intro;
    logger->clear();

    post(new GenericEvent<std::string>(OpenProject, "Bare"));
    // Because "Intro" exists, selecting the first sequence makes no new one.
    sequenceService->selectInitialSequence(matrix);

    EXPECT_EQ(current(), "Bare");
    ASSERT_EQ(application->getSequences().size(), 1u) << "no new sequence over the user's";
    EXPECT_EQ(application->getSequences()[0]->getName(), "Intro");
    for (const std::string& zone : services().getZoneService()->getZoneNames())
        EXPECT_NE(zone, "Stage") << "the zones of the project before stay with it";
    EXPECT_FALSE(application->getDeckA().getDeckCellControlMappings()->getControlMapping(4).mapped());
    EXPECT_FALSE(application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).mapped());
    EXPECT_EQ(readFile(projects + "Bare/Sequences/Intro.sxml"), intro);
    // The missing project file is logged, but opening goes ahead.
    EXPECT_TRUE(logger->logged("is missing")) << logger->all();
}

TEST_F(ProjectControllerTest, AFirstStartLogsNoError) {
    // An empty home: the project the settings name has no folder yet.
    application->setCurrentProjectName("Demo");
    ASSERT_FALSE(std::filesystem::exists(projects + "Demo"));
    logger->clear();
    post(ApplicationStarted);
    sequenceService->selectInitialSequence(matrix);
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
    EXPECT_EQ(current(), "Demo");
    EXPECT_EQ(recorder->count(ShowMessage), 0);
    // The first start makes the folder, its Project.xml and a first sequence file, without any
    // message or logged error.
    EXPECT_TRUE(exists("Demo"));
    EXPECT_TRUE(std::filesystem::exists(projects + "Demo/Sequences/Sequence 001.sxml"));
}

TEST_F(ProjectControllerTest, AClosePendingStopsAProjectSwitchAndNothingIsWrittenAfter) {
    // PendingClose is set and cleared through static calls; this clears it when the test ends,
    // even after an early return from a failed assertion.
    struct ClearAtEnd {
        ~ClearAtEnd() { PendingClose::clear(); }
    } clearAtEnd;
    start();
    newProject("Other");
    addSequence("Edited");
    const std::string settings = fileSystem->getSettingsPathStr();
    const auto projectsBefore = fileContentsUnder(projects);
    const auto settingsBefore = fileContentsUnder(settings);
    logger->clear();
    recorder->clear();

    // While a close is pending, opening is refused and logged, and the later save signals write
    // nothing to either folder.
    PendingClose::request();
    post(new GenericEvent<std::string>(OpenProject, "Other"));
    EXPECT_EQ(current(), "Show");
    EXPECT_EQ(recorder->count(ProjectLoaded), 0);
    EXPECT_TRUE(logger->contains("Opening project 'Other' stopped: the program is closing")) << logger->all();
    for (Signal save : {SaveProject, SaveSequence, SaveApplication}) post(save);
    EXPECT_EQ(fileContentsUnder(projects), projectsBefore);
    EXPECT_EQ(fileContentsUnder(settings), settingsBefore);
}

}  // namespace

#include "services/HardwareEventsServiceWrapper.h"
#include "services/NotebridgeWrapper.h"

namespace {

// Records only the clear and init calls, with their two bank numbers; every other hardware call
// does nothing.
class RecordingFeedback : public HardwareEventsServiceWrapper {
public:
    void init() override {}
    void stop() override {}
    void processEvents() override {}
    void updateCellState(DeckID, short, CellState, CellPlayState, CellContent, CellContentType) override {}
    void clearMidiFeedback() override { calls.push_back("clear"); }
    void initMidiFeedback(int bankA, int bankB) override {
        calls.push_back("init " + std::to_string(bankA) + " " + std::to_string(bankB));
    }
    std::vector<std::string> calls;
};

// Reports two devices and records each enable or disable call with the names it got.
class RecordingMidi : public NotebridgeWrapper {
public:
    std::vector<std::string> getMIDIDeviceNames() override { return {"Pad", "Keys"}; }
    void enableDevices(const std::vector<std::string>& names) override { calls.emplace_back("enable", names); }
    void disableDevices(const std::vector<std::string>& names) override { calls.emplace_back("disable", names); }
    void loadFeedbackDefinitionFiles() override {}
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
};

class ProjectControllerFeedbackTest : public ProjectControllerTest {
protected:
    void SetUp() override {
        ProjectControllerTest::SetUp();
        feedback = std::make_shared<RecordingFeedback>();
        midi = std::make_shared<RecordingMidi>();
        // These are set after the base SetUp has built the controllers, so the recorded calls show
        // the controllers reach them through the service manager when they handle an event.
        T_StaticSingleton<ServiceManager>::Instance().setHardwareEventsService(feedback);
        T_StaticSingleton<ServiceManager>::Instance().setNotebridge(midi);
    }
    std::shared_ptr<RecordingFeedback> feedback;
    std::shared_ptr<RecordingMidi> midi;
};

TEST_F(ProjectControllerFeedbackTest, ControllerFeedbackAndMidiDevicesFollowTheProject) {
    start();
    // Opening a project clears the feedback and then starts it with banks 0 and 1.
    EXPECT_EQ(feedback->calls, (std::vector<std::string>{"clear", "init 0 1"}));
    // A bank change must name its deck (0 or 1) as the component id; one
    // without a deck changes nothing.
    post(new GenericEvent<int>(DeckBankChanged, 3));
    feedback->calls.clear();
    post(new GenericEvent<std::string>(OpenProject, "Other"));
    // The bank change above named no deck, so the next project still starts feedback with banks 0
    // and 1.
    EXPECT_EQ(feedback->calls, (std::vector<std::string>{"clear", "init 0 1"}));

    newProject("Third");
    ASSERT_FALSE(feedback->calls.empty());
    EXPECT_EQ(feedback->calls.back(), "clear") << "creating a project clears the feedback";

    post(RequestPreferences);
    // The device list in the reply comes from the MIDI service.
    EXPECT_EQ(recorder->last<ApplicationPreferencesEvent>(PreferencesLoaded)->getMidiDevices(),
              (std::vector<std::string>{"Pad", "Keys"}));
    auto* apply = new ApplicationPreferencesEvent(ApplyPreferences);
    apply->setMidiDisabledDevices({"Keys"});
    post(apply);
    // Applying first enables every known device and then disables the listed ones.
    ASSERT_EQ(midi->calls.size(), 2u);
    EXPECT_EQ(midi->calls[0].first, "enable");
    EXPECT_EQ(midi->calls[0].second, (std::vector<std::string>{"Pad", "Keys"}));
    EXPECT_EQ(midi->calls[1].first, "disable");
    EXPECT_EQ(midi->calls[1].second, std::vector<std::string>{"Keys"});
}

TEST_F(ProjectControllerTest, CopiesOfAProjectAreMadeAsideAndTakeTheirNameOnlyWhole) {
    start();
    post(SaveProject);
    addSequence("Intro");
    post(SaveSequence);
    // Lists the entry names in the projects folder that start with a dot, each after a space; an
    // empty string means there are none.
    auto hiddenEntries = [this] {
        std::string hidden;
        for (const auto& entry : std::filesystem::directory_iterator(projects))
            if (entry.path().filename().string()[0] == '.') hidden += " " + entry.path().filename().string();
        return hidden;
    };
    struct Case {
        const char* name;
        Event* event;
        const char* copy;
        bool fails;
    } cases[] = {
        {"duplicate", new GenericEvent<std::string>(DuplicateProject, "Show"), "Show 001", false},
        {"failed duplicate", new GenericEvent<std::string>(DuplicateProject, "Show"), "Show 002", true},
        {"failed rename", new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Live"), "Live", true},
        {"rename", new GenericPairEvent<std::string, std::string>(RenameProject, "Show", "Live"), "Live", false},
    };
    for (const Case& c : cases) {
        fileSystem->failCopies = c.fails;
        fileSystem->copiedInto.clear();
        post(c.event);
        ASSERT_FALSE(fileSystem->copiedInto.empty()) << c.name << ": nothing was copied";
        // Never into the folder that is listed as the project while the copy runs.
        for (const std::string& into : fileSystem->copiedInto) {
            const std::string folder = std::filesystem::path(into).parent_path().filename().string();
            // rfind with position 0 tests whether the name starts with a dot.
            EXPECT_EQ(folder.rfind(".", 0), 0u) << c.name << ": copied into " << into << ", expected a hidden folder";
            EXPECT_EQ(into.find(projects), 0u) << c.name << ": copied into " << into << ", outside " << projects;
        }
        // No hidden copy folder may be left after either a success or a failure.
        EXPECT_EQ(hiddenEntries(), "") << c.name << ": left behind in the projects folder";
        // The sequence appears under the final name only when the copy did not fail.
        EXPECT_EQ(std::filesystem::exists(projects + c.copy + "/Sequences/Intro.sxml"), !c.fails) << c.name;
    }
}

}  // namespace
