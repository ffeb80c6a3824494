/*
 * Checks key mapping template files. Tests persist a template into the templates folder and
 * compare golden XML, refuse save paths outside it, import files from elsewhere and check the
 * logged messages, load the folder as at a project load, and announce imports on the event bus.
 * writeTemplate wraps a body in a Key_Mappings root with default description and version
 * attributes. registered looks a template up in the application's map under its file name without
 * ".xml", as the cases show.
 */
#include "PersistenceFixture.h"

#include "core/EventBus.h"
#include "core/EventListener.h"
#include "model/KeyMappingTemplate.h"

class TemplateFileTest : public PersistenceTest {
protected:
    // The path is returned so the call can feed straight into an import or load. The default
    // attributes give version 2, which the import test checks.
    std::string writeTemplate(const std::string& path, const std::string& body,
                              const std::string& attributes = "description=\"d\" version=\"2\"") {
        writeFile(path, "<Key_Mappings " + attributes + ">\n" + body + "</Key_Mappings>\n");
        return path;
    }
    // Returns a pointer owned by the application's map, or nullptr when the name is absent so that
    // ASSERT_NE can stop the test.
    KeyMappingTemplate* registered(const std::string& name) {
        auto& templates = application->getKeyMappingTemplates();
        auto found = templates.find(name);
        return found == templates.end() ? nullptr : found->second.get();
    }
};

// Only mapped controls are written. A section with none, such as deck B's bank, is written
// self-closing. Key codes appear in decimal (0x31 as 49, 0x54 as 84), MIDI_CHANNEL_OMNI as
// midi_channel="16", and MappingDmx(3, -1, 0) as dmx_channel 3 and dmx_universe 0.
TEST_F(TemplateFileTest, WritesTheGoldenFile) {
    KeyMappingTemplate keyTemplate("Club set", "Two decks & pads", 3);
    keyTemplate.getDeckControlMappings(DECK_A).getControlMapping(0).setMappingKey(MappingKey(0x31, 0));
    keyTemplate.getDeckControlMappings(DECK_B).getControlMapping(35).setMappingMidi(
        MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 60, 0));
    keyTemplate.getBankControlMappings(DECK_A).getControlMapping(15).setMappingDmx(MappingDmx(3, -1, 0));
    keyTemplate.getControlMappableComponentMappings().getControlMapping(CMC_BPM_TAP).setMappingKey(MappingKey(0x54, 0));
    std::string path = templatesFolder() + "Club set.xml";
    service->persistKeyMappingTemplate(&keyTemplate, path);
    EXPECT_EQ(readFile(path),
              "<Key_Mappings description=\"Two decks &amp; pads\" version=\"3\">\n"
              "    <deck_a_keyboard_mapping>\n"
              "        <cell number=\"0\" key=\"49\" modifiers=\"0\" />\n"
              "    </deck_a_keyboard_mapping>\n"
              "    <deck_b_keyboard_mapping>\n"
              "        <cell number=\"35\" midi_control=\"0\" midi_channel=\"16\" midi_control_index=\"60\" />\n"
              "    </deck_b_keyboard_mapping>\n"
              "    <deck_a_bank_keyboard_mapping>\n"
              "        <tab number=\"15\" dmx_channel=\"3\" dmx_universe=\"0\" />\n"
              "    </deck_a_bank_keyboard_mapping>\n"
              "    <deck_b_bank_keyboard_mapping />\n"
              "    <control_mappings>\n"
              "        <control_mapping control_mappable_component=\"40\" key=\"84\" modifiers=\"0\" />\n"
              "    </control_mappings>\n"
              "</Key_Mappings>\n");

    // Read back through the folder, as at a project load.
    service->loadKeyMappingTemplates();
    // The folder scan reads back the file just written, so this completes a round trip through
    // disk.
    KeyMappingTemplate* loaded = registered("Club set");
    ASSERT_NE(loaded, nullptr) << logger->all();
    EXPECT_EQ(loaded->getDescription(), "Two decks & pads");
    EXPECT_EQ(loaded->getVersion(), 3);
    EXPECT_EQ(loaded->getDeckControlMappings(DECK_A).getControlMapping(0).getMappingKey().getKey(), 0x31);
    EXPECT_EQ(loaded->getDeckControlMappings(DECK_B).getControlMapping(35).getMappingMidi().getControlIndex(), 60);
    EXPECT_EQ(loaded->getBankControlMappings(DECK_A).getControlMapping(15).getMappingDmx().getControlIndex(), 3);
    EXPECT_EQ(loaded->getControlMappableComponentMappings().getControlMapping(CMC_BPM_TAP).getMappingKey().getKey(),
              0x54);
}

// Each path fails for a different reason: it lies outside the folder, escapes it with "..", starts
// with a dot, has no .xml extension, or sits in a subfolder. Each must write nothing and log
// something.
TEST_F(TemplateFileTest, TemplatesAreSavedOnlyIntoTheTemplatesFolder) {
    KeyMappingTemplate keyTemplate("x", "", 1);
    // The subfolder is created so that its case fails on the folder rule rather than because the
    // directory is missing.
    std::filesystem::create_directories(templatesFolder() + "sub");
    for (std::string path : {home.path() + "/outside.xml", templatesFolder() + "../escape.xml",
                             templatesFolder() + ".hidden.xml", templatesFolder() + "noextension",
                             templatesFolder() + "sub/inner.xml"}) {
        logger->clear();
        service->persistKeyMappingTemplate(&keyTemplate, path);
        EXPECT_FALSE(exists(path)) << path;
        EXPECT_FALSE(logger->lines().empty()) << path;
    }
}

// The extension check is case-sensitive, so ".XML" is refused. A missing file, non-XML text, a
// truncated file and a wrong root all share one message, while a leading dot gets its own "not
// allowed".
TEST_F(TemplateFileTest, ImportChecksAndMessages) {
    std::string outside = home.path() + "/Downloads/";
    struct Case {
        const char* name;
        std::string path;
        std::string text;
        const char* message;
    } cases[] = {
        {"capital extension", outside + "Set.XML", "<Key_Mappings/>", "Incorrect file extension."},
        {"no file", outside + "Missing.xml", "", "Unable to load control mappings file."},
        {"not xml", outside + "Words.xml", "some words", "Unable to load control mappings file."},
        {"truncated", outside + "Cut.xml", "<Key_Mappings><deck_a_keyboard_mapping>",
         "Unable to load control mappings file."},
        {"other root", outside + "Other.xml", "<project/>", "Unable to load control mappings file."},
        {"hidden name", outside + ".Hidden.xml", "<Key_Mappings/>", "not allowed"},
    };
    for (const Case& c : cases) {
        // Leaving the text empty skips the write, which is what makes the "no file" case.
        if (!c.text.empty()) writeFile(c.path, c.text);
        logger->clear();
        service->importKeyMappingTemplate(c.path);
        EXPECT_TRUE(logger->contains(c.message)) << c.name << ": " << logger->all();
        EXPECT_TRUE(application->getKeyMappingTemplates().empty()) << c.name;
    }
    // No refused import may leave a copy in the templates folder.
    EXPECT_TRUE(filesUnder(templatesFolder()).empty());
}

// With only a root, a missing version defaults to 1. Each of the five missing sections is logged,
// yet the template is still registered with its description.
TEST_F(TemplateFileTest, BareTemplateRegistersEmptyWithVersionOne) {
    std::string path = writeTemplate(home.path() + "/in/Bare.xml", "", "description=\"only root\"");
    service->importKeyMappingTemplate(path);
    KeyMappingTemplate* bare = registered("Bare");
    ASSERT_NE(bare, nullptr) << logger->all();
    EXPECT_EQ(bare->getVersion(), 1);
    EXPECT_EQ(bare->getDescription(), "only root");
    for (const char* message :
         {"Unable to load deckA key mappings.", "Unable to load deckB key mappings.",
          "Unable to load deckA bank key mappings.", "Unable to load deckB bank key mappings.",
          "Unable to load control mappings."})
        EXPECT_TRUE(logger->contains(message)) << message;
    // The imported file is stored in the program's own form.
    EXPECT_TRUE(exists(templatesFolder() + "Bare.xml"));
    EXPECT_NE(readFile(templatesFolder() + "Bare.xml").find("<deck_a_keyboard_mapping />"), std::string::npos);

    // A second import of the same name is refused and writes nothing.
    std::string again = writeTemplate(home.path() + "/other/Bare.xml",
                                      "<deck_a_keyboard_mapping><cell number=\"0\" key=\"65\" modifiers=\"0\"/>"
                                      "</deck_a_keyboard_mapping>");
    // The stored copy is read before the second import so the check can show the refused import
    // did not touch it.
    std::string stored = readFile(templatesFolder() + "Bare.xml");
    logger->clear();
    service->importKeyMappingTemplate(again);
    EXPECT_TRUE(logger->contains("File: Bare not loaded because the file with the same name is already loaded."))
        << logger->all();
    EXPECT_EQ(readFile(templatesFolder() + "Bare.xml"), stored);
}

// Duplicates and ranges are judged within the template. Cell 1 keeps key 70 together with its MIDI
// index 9, and cell 27 keeps 75 even though the model's cell 9 holds it. Cell 4 repeats key 70 and
// is left unmapped, and cell 36 is skipped.
TEST_F(TemplateFileTest, KeysAreJudgedWithinTheTemplateNotByTheModelAndBadNumbersSkipped) {
    // The model's keys of the moment do not thin out a template, which replaces them all when applied.
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(0x46, 0));
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(9).setMappingKey(MappingKey(0x4B, 0));
    std::string path = writeTemplate(templatesFolder() + "Keys.xml",
                                     "<deck_a_keyboard_mapping><cell number=\"1\" key=\"70\" modifiers=\"0\" "
                                     "midi_control_index=\"9\"/><cell number=\"36\" key=\"71\" modifiers=\"0\"/>"
                                     "<cell number=\"4\" key=\"70\" modifiers=\"0\"/>"
                                     "<cell number=\"27\" key=\"75\" modifiers=\"0\"/>"
                                     "</deck_a_keyboard_mapping>\n"
                                     "<deck_a_bank_keyboard_mapping><tab number=\"16\" key=\"72\" modifiers=\"0\"/>"
                                     "<tab number=\"2\" key=\"73\" modifiers=\"0\"/></deck_a_bank_keyboard_mapping>\n");
    // A directory named Folder.xml and a .txt file are both ignored, which is why only one
    // template registers.
    writeFile(templatesFolder() + "Folder.xml/inside.xml", "<Key_Mappings/>");
    writeFile(templatesFolder() + "readme.txt", "<Key_Mappings/>");
    service->loadKeyMappingTemplates();
    EXPECT_EQ(application->getKeyMappingTemplates().size(), 1u);
    KeyMappingTemplate* keys = registered("Keys");
    ASSERT_NE(keys, nullptr);
    const ControlMapping& cell = keys->getDeckControlMappings(DECK_A).getControlMapping(1);
    EXPECT_EQ(cell.getMappingKey().getKey(), 70) << "although the model's freeze control holds F";
    EXPECT_EQ(cell.getMappingMidi().getControlIndex(), 9);
    EXPECT_EQ(keys->getDeckControlMappings(DECK_A).getControlMapping(27).getMappingKey().getKey(), 75)
        << "although the model's cell 9 holds K";
    // Cells 2 to 35 other than 27 must end unmapped, including cell 4 with its repeated key.
    for (int i = 2; i < 36; ++i) {
        if (i == 27) continue;
        EXPECT_FALSE(keys->getDeckControlMappings(DECK_A).getControlMapping(i).mapped())
            << "cell " << i << (i == 4 ? ": F twice in the template" : "");
    }
    EXPECT_EQ(keys->getBankControlMappings(DECK_A).getControlMapping(2).getMappingKey().getKey(), 73);
    (void)path;
}

namespace {
// Listens only for KeyMappingTemplateImported and records the string carried by a
// GenericEvent<std::string>. Events of any other type are ignored.
class ImportListener : public EventListener {
public:
    std::vector<std::string> names;
    // The count of 1 matches the single entry in signals, telling the bus how many signals to read
    // from the returned array.
    Signal* getSubscribedSignals() override {
        subscribedSignalsCount = 1;
        return signals;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        if (auto* imported = dynamic_cast<GenericEvent<std::string>*>(event.get())) names.push_back(imported->getData());
    }

private:
    Signal signals[1] = {KeyMappingTemplateImported};
};
}  // namespace

TEST_F(TemplateFileTest, ImportStoresTheTemplateAndAnnouncesIt) {
    // The listener is added to the singleton bus just before the import and removed right after,
    // so it cannot collect events from other tests.
    auto listener = std::make_shared<ImportListener>();
    EventBus& bus = T_StaticSingleton<EventBus>::Instance();
    bus.addListener(listener);
    std::string path = writeTemplate(home.path() + "/Downloads/Festival Rig.xml",
                                     "<deck_b_bank_keyboard_mapping><tab number=\"3\" key=\"66\" modifiers=\"0\"/>"
                                     "</deck_b_bank_keyboard_mapping>\n");
    service->importKeyMappingTemplate(path);
    bus.removeListener(listener);

    // The announced name is the file name without its extension.
    EXPECT_EQ(listener->names, (std::vector<std::string>{"Festival Rig"}));
    KeyMappingTemplate* rig = registered("Festival Rig");
    ASSERT_NE(rig, nullptr);
    // Version 2 comes from writeTemplate's default attributes.
    EXPECT_EQ(rig->getVersion(), 2);
    EXPECT_EQ(rig->getBankControlMappings(DECK_B).getControlMapping(3).getMappingKey().getKey(), 66);
    // The stored copy is rewritten in the program's own form, with a space before "/>", not copied
    // from the imported text.
    EXPECT_NE(readFile(templatesFolder() + "Festival Rig.xml").find("<tab number=\"3\" key=\"66\" modifiers=\"0\" />"),
              std::string::npos);
}
