// The key-mappings controller: the assignment list, single-part edits, and a
// whole template cycle (create, load, rename, export, import, delete, reset)
// in the test's own home, with names that would leave the templates folder
// refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileContents.h"
#include "LiveControlWorld.h"
#include "RecordingLogger.h"
#include "controllers/ControllerTemplatesArchive.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/KeyMappingsController.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMappingEvent.h"
#include "model/ControlMappingId.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/KeyMappingTemplate.h"
#include "model/Message.h"
#include "persistence/PersistanceServiceImpl.h"
#include "persistence/XmlHelpers.h"

namespace fs = std::filesystem;

namespace {

// The real folders, with the shipped templates archive in the test's home.
class ArchiveInHome : public FileSystemServiceImpl {
public:
    // Only the templates-archive path is redirected, to the path given at construction; every
    // other folder comes from FileSystemServiceImpl unchanged.
    explicit ArchiveInHome(std::string archive) : archive(std::move(archive)) {}
    std::string getKeyMappingResourcesArchivePath() override { return archive; }
    std::string archive;
};

// Writes the value in little-endian byte order: 0x1234 appends 0x34 and then 0x12.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// Writes the low 16 bits first, so the four bytes also come out in little-endian order.
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A zip archive of stored (empty) entries: enough for its central directory.
std::string zipOf(const std::vector<std::string>& entries) {
    // Local entries and directory entries are built side by side; each directory entry records the
    // offset at which its local entry starts in the local block.
    std::string local, directory;
    for (const std::string& name : entries) {
        uint32_t offset = static_cast<uint32_t>(local.size());
        put32(local, 0x04034b50);
        // The header fields after the signature are all zero but the first, and the CRC and sizes
        // that follow are zero, because every entry is stored empty.
        put16(local, 10), put16(local, 0), put16(local, 0), put16(local, 0), put16(local, 0);
        put32(local, 0), put32(local, 0), put32(local, 0);
        put16(local, static_cast<uint16_t>(name.size())), put16(local, 0);
        local += name;
        // The directory entry repeats the name and ends with the offset taken before the local
        // entry was written.
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 10), put16(directory, 0), put16(directory, 0), put16(directory, 0),
            put16(directory, 0);
        put32(directory, 0), put32(directory, 0), put32(directory, 0);
        put16(directory, static_cast<uint16_t>(name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += name;
    }
    // The directory directly follows all local entries, so its offset in the archive equals the
    // size of the local block.
    std::string zip = local + directory;
    // The end record is 22 bytes: signature, two 16-bit disk fields, two 16-bit entry counts,
    // 32-bit directory size, 32-bit directory offset and a 16-bit comment length.
    put32(zip, 0x06054b50);
    put16(zip, 0), put16(zip, 0);
    put16(zip, static_cast<uint16_t>(entries.size())), put16(zip, static_cast<uint16_t>(entries.size()));
    put32(zip, static_cast<uint32_t>(directory.size())), put32(zip, static_cast<uint32_t>(local.size()));
    // A zero-length comment leaves the directory offset field as the six bytes before the last
    // two; the broken-archive cases below rely on that layout.
    put16(zip, 0);
    return zip;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class KeyMappingsControllerTest : public LiveControlTest {
protected:
    // The order matters: the logger and the file service are set before the folder is asked for,
    // and the bus starts only after the controller is registered.
    void SetUp() override {
        LiveControlTest::SetUp();
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        // The file need not exist; only the reset test writes an archive there.
        archive = home + "/controllerTemplates.dat";
        files = std::make_shared<ArchiveInHome>(archive);
        T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(files);
        application->setCurrentProjectName("Test");
        folder = files->getKeyMappingsPathStr();
        keyMappings = std::make_shared<KeyMappingsController>();
        registerListener(keyMappings);
        EventBus::Instance().start();
        // Events raised while setting up are dropped so that each test sees only its own.
        log->clear();
    }

    void postPair(Signal signal, const std::string& a, const std::string& b) {
        post(std::make_shared<GenericPairEvent<std::string, std::string>>(signal, a, b));
    }
    void postText(Signal signal, const std::string& text) { post(std::make_shared<GenericEvent<std::string>>(signal, text)); }
    // Reduces each ShowMessage event to its message as an int, in the order shown.
    std::vector<int> messages() {
        std::vector<int> out;
        for (auto& e : log->of(ShowMessage)) out.push_back(std::dynamic_pointer_cast<GenericEvent<Message>>(e)->getData());
        return out;
    }
    // Looks only at the model's template map, not at the files on disk.
    bool loaded(const std::string& name) { return application->getKeyMappingTemplates().count(name) != 0; }
    ControlMapping& cell(DeckID deck, int index) {
        return application->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(index));
    }

    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<ArchiveInHome> files;
    std::shared_ptr<KeyMappingsController> keyMappings;
    std::string archive;
    std::string folder;
};

// Identifiers alternate deck A and deck B for each cell index, and the component assignments come
// last with index -1; every assignment is listed even when nothing is mapped.
TEST_F(KeyMappingsControllerTest, ListsEveryAssignmentMappedOrNot) {
    post(RequestControlMappings);
    using List = GenericPairEvent<std::vector<ControlMappingIdGroup>, std::vector<ControlMapping>>;
    auto list = log->last<List>(ControlMappingsList);
    ASSERT_TRUE(list);
    const auto& ids = list->getFirst();
    ASSERT_EQ(ids.size(), 152u);
    ASSERT_EQ(list->getSecond().size(), 152u);
    EXPECT_EQ(ids[0], ControlMappingIdGroup(0, DECK_A, CMC_CELL));
    EXPECT_EQ(ids[1], ControlMappingIdGroup(0, DECK_B, CMC_CELL));
    EXPECT_EQ(ids.back(), ControlMappingIdGroup(-1, DECK_A, CMC_DECK_B_ACTIVATE));
    for (const ControlMapping& mapping : list->getSecond()) EXPECT_FALSE(mapping.mapped());
}

// Four deletions: the key part of A1 clears it, type 5 is logged once as unsupported, index 40 is
// refused as out of range, and the DMX part of B2 clears it.
TEST_F(KeyMappingsControllerTest, DeletingPartsSkipsUnknownTypes) {
    cell(DECK_A, 1).setMappingKey(MappingKey(kKeyA, 0));
    cell(DECK_B, 2).setMappingDmx(MappingDmx(5, 0, 0));
    std::vector<ControlMappingId> ids = {ControlMappingId(ControlMappingIdGroup(1, DECK_A, CMC_CELL), MAPPING_TYPE_KEY),
                                         ControlMappingId(ControlMappingIdGroup(1, DECK_A, CMC_CELL), static_cast<MappingType>(5)),
                                         ControlMappingId(ControlMappingIdGroup(40, DECK_A, CMC_CELL), MAPPING_TYPE_KEY),
                                         ControlMappingId(ControlMappingIdGroup(2, DECK_B, CMC_CELL), MAPPING_TYPE_DMX)};
    post(std::make_shared<GenericListEvent<ControlMappingId>>(DeleteControlMappings, ids));
    EXPECT_FALSE(cell(DECK_A, 1).mapped());
    EXPECT_FALSE(cell(DECK_B, 2).mapped());
    int unsupported = 0;
    for (auto& line : logger->errors()) unsupported += line == "Type not supported";
    EXPECT_EQ(unsupported, 1);
    EXPECT_TRUE(logger->logged("out of range")) << "a cell index outside the deck is refused";
    // The deletion is followed by two cell notices, two bank notices and one component notice, in
    // that order.
    EXPECT_EQ(log->sequence({CellControlMappings, BankControlMappings, ComponentControlMappings}),
              (std::vector<Signal>{CellControlMappings, CellControlMappings, BankControlMappings, BankControlMappings,
                                   ComponentControlMappings}));
}

// Deck B is first switched to bank 7, so feedback depends on what bank 7 holds at cell 4.
TEST_F(KeyMappingsControllerTest, AMidiPartLightsTheCellWhenTheShownBankHoldsASequence) {
    post(ControllerEvents::forComponent(std::make_shared<GenericEvent<int>>(DeckBankChanged, 7), DECK_B));
    ControlMapping carried(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 60, 0));
    ControlMappingId id(ControlMappingIdGroup(4, DECK_B, CMC_CELL), MAPPING_TYPE_MIDI);
    post(std::make_shared<GenericPairEvent<ControlMappingId, ControlMapping>>(ApplyControlMapping, id, carried));
    EXPECT_EQ(cell(DECK_B, 4).getMappingMidi().getControlIndex(), 60);
    EXPECT_TRUE(feedback->calls().empty()) << "bank 7 holds nothing at cell 4";
    // With a sequence now at bank 7, cell 4, the second assignment moves the lamp from note 60 to
    // note 61, giving exactly two feedback calls.
    mapSolid(7, 4, {"FF0000"});
    carried.getMappingMidi().setControlIndex(61);
    post(std::make_shared<GenericPairEvent<ControlMappingId, ControlMapping>>(ApplyControlMapping, id, carried));
    auto calls = feedback->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].state, StateOff) << "the old note's lamp goes off";
    EXPECT_EQ(calls[1].content, ContentOccupied);
}

// The placeholder name and the empty name give the same message, the placeholder description with
// a real name gives another, and every name that reaches outside the folder, starts with a dot or
// holds a tab gives a third.
TEST_F(KeyMappingsControllerTest, SavingValidatesTheNameAndDescription) {
    struct Case {
        const char* name;
        const char* description;
        std::vector<int> messages;
        bool saved;
    } cases[] = {
        {KeyMappingsController::NamePlaceholder, KeyMappingsController::DescriptionPlaceholder, {26}, false},
        {"Set", KeyMappingsController::DescriptionPlaceholder, {28}, false},
        {"../x", "d", {29}, false},
        {".hidden", "d", {29}, false},
        {"a/b", "d", {29}, false},
        {"tab\there", "d", {29}, false},
        {"", "d", {26}, false},
        {"Set", "d", {}, true},
    };
    for (auto& c : cases) {
        // Cleared for each case so that the messages and the saved notice belong to that case
        // only.
        log->clear();
        postPair(SaveKeyMappingTemplate, c.name, c.description);
        EXPECT_EQ(messages(), c.messages) << c.name;
        EXPECT_EQ(!log->of(KeyMappingTemplateSaved).empty(), c.saved) << c.name;
    }
}

// The steps run in sequence on shared state: templates created here are loaded, renamed, exported,
// imported and deleted later in the same test.
TEST_F(KeyMappingsControllerTest, ATemplateGoesThroughItsWholeLife) {
    // Create.
    cell(DECK_A, 5).setMappingKey(MappingKey(kKeyK, 0));
    application->getDeckB().getDeckBankControlMappings()->getControlMapping(3).setMappingMidi(
        MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0));
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingDmx(MappingDmx(9, 0, 0));
    postPair(CreateKeyMappingTemplate, "Live set", "for the club");
    ASSERT_TRUE(loaded("Live set"));
    ASSERT_TRUE(fs::exists(folder + "Live set.xml"));
    // The template file's reader takes a description of so many bytes.
    postPair(CreateKeyMappingTemplate, "Long", std::string(KeyMappingTemplate::MaxDescriptionBytes - 1, 'd') + "\xc3\xa9");
    // The description is MaxDescriptionBytes - 1 bytes of 'd' plus a two-byte character, one byte
    // over the limit; that character would end past the limit, so only the 'd's are kept.
    ASSERT_TRUE(loaded("Long"));
    EXPECT_EQ(KeyMappingTemplate::MaxDescriptionBytes - 1,
              application->getKeyMappingTemplates().at("Long")->getDescription().size())
        << "cut before the character that does not fit whole";
    // Removed from the model and the disk so that the reset at the end sees only the templates it
    // expects.
    application->getKeyMappingTemplates().erase("Long");
    fs::remove(folder + "Long.xml");
    postPair(CreateKeyMappingTemplate, "../x", "escape");
    EXPECT_FALSE(loaded("../x"));
    // The folder path ends in a separator, so the first parent_path only drops the trailing
    // separator and the second gives the folder above, where "../x.xml" would land.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "x.xml"));
    EXPECT_EQ(messages(), (std::vector<int>{MESSAGE_FILE_NAME_NOT_ALLOWED}));

    // Load into cleared assignments.
    for (DeckID deck : {DECK_A, DECK_B}) {
        application->getDeck(deck).getDeckCellControlMappings()->clear();
        application->getDeck(deck).getDeckBankControlMappings()->clear();
    }
    application->getControlMappableComponentMappings().clearControlMappings();
    log->clear();
    postText(LoadKeyMappingTemplate, "Live set");
    EXPECT_EQ(cell(DECK_A, 5).getMappingKey().getKey(), kKeyK);
    EXPECT_EQ(application->getDeckB().getDeckBankControlMappings()->getControlMapping(3).getMappingMidi().getControlIndex(), 36);
    EXPECT_EQ(application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).getMappingDmx().getControlIndex(), 9);
    // Loading sends the same run of notices as deleting parts: two for cells, two for banks, one
    // for components.
    EXPECT_EQ(log->sequence({CellControlMappings, BankControlMappings, ComponentControlMappings}),
              (std::vector<Signal>{CellControlMappings, CellControlMappings, BankControlMappings, BankControlMappings,
                                   ComponentControlMappings}));
    log->clear();
    postText(LoadKeyMappingTemplate, "Nothing");
    EXPECT_EQ(messages(), (std::vector<int>{MESSAGE_CONTROLLER_TEMPLATE_NOT_FOUND}));

    // Rename, to a name in use, to a bad name, and for real.
    postPair(CreateKeyMappingTemplate, "Other", "second");
    log->clear();
    using Update = GenericTripletEvent<std::string, std::string, std::string>;
    // The first field is the new name and the last the current one; "Other" is already taken, so
    // this rename is refused.
    post(std::make_shared<Update>(UpdateKeyMappingTemplate, "Other", "d", "Live set"));
    post(std::make_shared<Update>(UpdateKeyMappingTemplate, "..", "d", "Live set"));
    EXPECT_EQ(messages(), (std::vector<int>{MESSAGE_TEMPLATE_NAME_EXISTS, MESSAGE_FILE_NAME_NOT_ALLOWED}));
    // A valid rename replaces both the map entry and the file, and carries the new description.
    post(std::make_shared<Update>(UpdateKeyMappingTemplate, "Stage", "renamed", "Live set"));
    EXPECT_EQ(log->of(KeyMappingTemplateUpdated).size(), 1u);
    EXPECT_TRUE(loaded("Stage"));
    EXPECT_FALSE(loaded("Live set"));
    EXPECT_TRUE(fs::exists(folder + "Stage.xml"));
    EXPECT_FALSE(fs::exists(folder + "Live set.xml"));
    EXPECT_EQ(application->getKeyMappingTemplates().at("Stage")->getDescription(), "renamed");

    // Export, then import the copy under its file name.
    fs::create_directories(home + "/out");
    std::string exported = home + "/out/Stage copy.xml";
    postPair(ExportKeyMappingTemplate, "Stage", exported);
    ASSERT_TRUE(fs::exists(exported));
    // The exported file is a byte-for-byte copy of the template's file in the folder.
    EXPECT_EQ(readFile(exported), readFile(folder + "Stage.xml"));
    log->clear();
    // The imported template is named after the file's stem, "Stage copy", not after the template
    // inside it.
    postText(ImportKeyMappingTemplate, exported);
    EXPECT_TRUE(loaded("Stage copy"));
    EXPECT_TRUE(fs::exists(folder + "Stage copy.xml"));
    auto changed = log->last<GenericEvent<std::string>>(KeyMappingTemplatesChanged);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->getData(), "Stage copy");

    // Delete.
    postText(DeleteKeyMappingTemplate, "Stage copy");
    EXPECT_FALSE(loaded("Stage copy"));
    EXPECT_FALSE(fs::exists(folder + "Stage copy.xml"));

    // Reset: only what the archive ships goes; the user's own stays.
    writeFile(archive, zipOf({"Templates/", "Templates/Stage.xml", "Videos/01/clip.mov"}));
    log->clear();
    post(ResetKeyMappingTemplates);
    EXPECT_FALSE(fs::exists(folder + "Stage.xml"));
    EXPECT_FALSE(loaded("Stage"));
    EXPECT_TRUE(fs::exists(folder + "Other.xml"));
    EXPECT_TRUE(loaded("Other"));
    auto deploy = log->last<DeployResourcesEvent>(DeployControlMappingResources);
    ASSERT_TRUE(deploy);
    // Reset asks for the shipped resources to be deployed again from the archive path set up in
    // SetUp.
    EXPECT_EQ(deploy->getResourcesArchiveLocation(), archive);
    post(ControlMappingResourcesDeployed);
    // The log was cleared before the reset, so this counts only the change announced once the
    // resources are deployed.
    EXPECT_EQ(log->of(KeyMappingTemplatesChanged).size(), 1u);
}

// Two renames that fail: a write that fails on "Stage.xml" and a name already used by a file that
// never loaded.
TEST_F(KeyMappingsControllerTest, ARenameThatCannotBeWrittenKeepsTheTemplateAndItsFile) {
    cell(DECK_A, 5).setMappingKey(MappingKey(kKeyK, 0));
    postPair(CreateKeyMappingTemplate, "Live set", "for the club");
    const std::string before = readFile(folder + "Live set.xml");
    ASSERT_NE(before.find("Key_Mappings"), std::string::npos);
    // A file of the folder that did not load is the user's all the same.
    writeFile(folder + "Unloaded.xml", "not a template");

    using Update = GenericTripletEvent<std::string, std::string, std::string>;
    struct Case {
        const char* what;
        const char* name;
        std::vector<int> messages;
    } cases[] = {
        {"the disk is full", "Stage", {}},
        {"a file of that name is there", "Unloaded", {MESSAGE_TEMPLATE_NAME_EXISTS}},
    };
    for (const Case& c : cases) {
        log->clear();
        // Writes to "Stage.xml" fail until the hook is turned off again, before any check runs, so
        // later cases and tests write normally.
        failXmlWritesForTesting("Stage.xml");
        post(std::make_shared<Update>(UpdateKeyMappingTemplate, c.name, "renamed", "Live set"));
        failXmlWritesForTesting("");
        EXPECT_EQ(messages(), c.messages) << c.what;
        // In both cases the template keeps its old name, description and file byte for byte, and
        // no new file is left.
        EXPECT_TRUE(log->of(KeyMappingTemplateUpdated).empty()) << c.what;
        EXPECT_TRUE(loaded("Live set")) << c.what;
        EXPECT_FALSE(loaded(c.name)) << c.what;
        EXPECT_EQ(application->getKeyMappingTemplates().at("Live set")->getDescription(), "for the club") << c.what;
        EXPECT_EQ(readFile(folder + "Live set.xml"), before) << c.what;
        EXPECT_FALSE(fs::exists(folder + "Stage.xml")) << c.what;
    }
    EXPECT_EQ(readFile(folder + "Unloaded.xml"), "not a template");
    // The failed write is only logged, without a message to the user; the first case expects no
    // messages.
    EXPECT_TRUE(logger->logged("is not renamed")) << logger->all();
    std::vector<std::string> left;
    // The folder listing proves no temporary or partial file was left behind by either failed
    // rename.
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Live set.xml", "Unloaded.xml"})) << "nothing half written stays behind";
}

// A description longer than the template file's reader takes is kept cut to
// whole characters, whichever way the template is written: edited under its
// own name or a new one, or exported from a file that came from elsewhere.
TEST_F(KeyMappingsControllerTest, ATemplateWithALongDescriptionIsWrittenSoThatItLoadsAfterARestart) {
    // A key and a DMX part are mapped so that a reload can show the assignments survived along
    // with the cut description.
    cell(DECK_A, 5).setMappingKey(MappingKey(kKeyK, 0));
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingDmx(MappingDmx(9, 0, 0));
    std::string description = "ab";
    for (int i = 0; i < 1666; ++i) description += "\xe2\x82\xac";  // 5,000 bytes
    // 340 euro signs after "ab": the 341st would end past 1,024 bytes.
    const std::string kept = description.substr(0, 1022);
    // The templates folder read by a program started anew.
    auto restarted = [&]() {
        // A new model with the same project name reads the folder the way a fresh start would,
        // independent of the controller's map.
        auto fresh = std::make_shared<Application>();
        fresh->setCurrentProjectName("Test");
        PersistanceServiceImpl(fresh).loadKeyMappingTemplates();
        return fresh;
    };
    // A template is whole when it reloads with the cut description and both assigned parts.
    auto expectWhole = [&](Application& model, const std::string& name, const std::string& what) {
        auto found = model.getKeyMappingTemplates().find(name);
        ASSERT_NE(found, model.getKeyMappingTemplates().end()) << what << ": " << logger->all();
        KeyMappingTemplate& loadedTemplate = *found->second;
        EXPECT_EQ(loadedTemplate.getDescription(), kept) << what;
        EXPECT_EQ(loadedTemplate.getDeckControlMappings(DECK_A).getControlMapping(5).getMappingKey().getKey(), kKeyK)
            << what;
        EXPECT_EQ(loadedTemplate.getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).getMappingDmx()
                      .getControlIndex(),
                  9)
            << what;
    };

    using Update = GenericTripletEvent<std::string, std::string, std::string>;
    // One round keeps the name and one renames; each round clears the map and the folder so it
    // starts from a fresh template.
    for (const char* name : {"Live set", "Stage"}) {
        const std::string what = std::string("edited as '") + name + "'";
        application->getKeyMappingTemplates().clear();
        fs::remove_all(folder);
        postPair(CreateKeyMappingTemplate, "Live set", "for the club");
        log->clear();
        logger->clear();
        post(std::make_shared<Update>(UpdateKeyMappingTemplate, name, description, "Live set"));
        EXPECT_EQ(log->of(KeyMappingTemplateUpdated).size(), 1u) << what;
        // The cut is logged at 1022 bytes, the length of "ab" plus 340 three-byte characters.
        EXPECT_TRUE(logger->logged("is cut to 1022 bytes")) << what << ": " << logger->all();
        ASSERT_TRUE(loaded(name)) << what;
        EXPECT_EQ(application->getKeyMappingTemplates().at(name)->getDescription(), kept) << what;
        // The old file remains only when the name did not change.
        EXPECT_EQ(fs::exists(folder + "Live set.xml"), std::string(name) == "Live set") << what;
        expectWhole(*restarted(), name, what);
    }

    // A template file from elsewhere is read with its description cut; its
    // export holds what was read.
    application->getKeyMappingTemplates().clear();
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The foreign file holds the full 5,000-byte description, longer than the template reader
    // takes.
    writeFile(folder + "Foreign.xml", "<Key_Mappings description=\"" + description +
                                          "\" version=\"1\"><deck_a_keyboard_mapping><cell number=\"5\" key=\"" +
                                          std::to_string(kKeyK) +
                                          "\" modifiers=\"0\"/></deck_a_keyboard_mapping><control_mappings><control_mapping "
                                          "control_mappable_component=\"" +
                                          std::to_string(CMC_FREEZE) +
                                          "\" dmx_channel=\"9\"/></control_mappings></Key_Mappings>");
    // The deployed notice makes the controller read the folder again, which loads "Foreign".
    post(ControlMappingResourcesDeployed);
    expectWhole(*application, "Foreign", "read from elsewhere");
    fs::create_directories(home + "/out");
    const std::string exported = home + "/out/Foreign.xml";
    postPair(ExportKeyMappingTemplate, "Foreign", exported);
    ASSERT_TRUE(fs::exists(exported));
    // The first 1025 bytes of the description include the whole 341st character; finding them
    // would mean more than the kept 1022 bytes were written.
    EXPECT_EQ(readFile(exported).find(description.substr(0, 1025)), std::string::npos) << "the copy holds no more";
    EXPECT_NE(readFile(exported).find("description=\"" + kept + "\""), std::string::npos);
    fs::remove(folder + "Foreign.xml");
    // The export is put back in the folder and read by a fresh model; no "longer than" warning
    // shows it fits the reader as written.
    fs::copy_file(exported, folder + "Foreign.xml");
    logger->clear();
    expectWhole(*restarted(), "Foreign", "exported");
    EXPECT_FALSE(logger->logged("longer than")) << logger->all();
}

TEST_F(KeyMappingsControllerTest, TemplatesUnpackedWhileTheProgramStartsAreLoaded) {
    // A first start unpacks the shipped templates before the program announces
    // that it has started, so a controller that has not heard it yet reads them.
    fs::create_directories(folder);
    // Only the file exists here; this controller is never registered, so the template can come
    // only from the event below.
    writeFile(folder + "Shipped.xml", "<Key_Mappings description=\"shipped\" version=\"3\" />");
    auto starting = std::make_shared<KeyMappingsController>();
    // The event is handed straight to the new controller, the way it arrives before the start is
    // announced.
    starting->receiveEvent(std::make_shared<Event>(ControlMappingResourcesDeployed));
    EXPECT_TRUE(loaded("Shipped"));
    EXPECT_EQ(log->of(KeyMappingTemplatesChanged).size(), 1u) << "the open template dialogs refill their lists";
}

TEST_F(KeyMappingsControllerTest, ImportsAreSizeLimited) {
    std::string big = home + "/big.xml";
    // One byte over MaxTemplateFileBytes is enough to be refused as an invalid file.
    writeFile(big, std::string(static_cast<size_t>(KeyMappingsController::MaxTemplateFileBytes) + 1, ' '));
    postText(ImportKeyMappingTemplate, big);
    EXPECT_FALSE(loaded("big"));
    EXPECT_EQ(messages(), (std::vector<int>{MESSAGE_INVALID_FILE}));
    // The home folder itself is imported; it adds a second message and no template.
    postText(ImportKeyMappingTemplate, home);
    EXPECT_EQ(messages().size(), 2u) << "a folder is no template either";
}

TEST(ControllerTemplatesArchiveTest, ReadsTheTemplateNamesAndRefusesBrokenArchives) {
    // The process id keeps parallel runs from sharing a folder.
    std::string folder = fs::temp_directory_path().string() + "/lumivane-archive-test-" + std::to_string(::getpid());
    fs::create_directories(folder);
    std::string good = folder + "/good.dat";
    // Only "A" and "B" count: the hidden name, the entry outside Templates and the non-XML entry
    // are all skipped.
    writeFile(good, zipOf({"Templates/A.xml", "Templates/B.xml", "Templates/.hidden.xml", "Other/C.xml", "Templates/D.txt"}));
    std::vector<std::string> names;
    EXPECT_TRUE(ControllerTemplatesArchive::templateNames(good, names));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));

    std::string zip = zipOf({"Templates/A.xml"});
    struct Case {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"no end record", std::string(100, 'x')},
        {"truncated directory", zip.substr(0, zip.size() - 30) + zip.substr(zip.size() - 22)},
        {"directory offset beyond the file",
         zip.substr(0, zip.size() - 6) + std::string("\xff\xff\xff\x7f", 4) + zip.substr(zip.size() - 2)},
    };
    for (auto& c : broken) {
        writeFile(folder + "/broken.dat", c.bytes);
        // The list is preset so the check can show that a broken archive leaves it as it was.
        names = {"kept"};
        EXPECT_FALSE(ControllerTemplatesArchive::templateNames(folder + "/broken.dat", names)) << c.name;
        EXPECT_EQ(names, (std::vector<std::string>{"kept"})) << c.name;
    }
    // A missing file is refused too, and since it returns false the list is not checked again.
    EXPECT_FALSE(ControllerTemplatesArchive::templateNames(folder + "/missing.dat", names));
    fs::remove_all(folder);
}

}  // namespace
