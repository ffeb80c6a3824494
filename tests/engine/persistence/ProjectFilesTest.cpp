/*
 * Tests how the persistence service writes and reads a project: its folder and starting files, the
 * exact texts of the project and device settings files, and a round trip through a second model.
 * Other tests feed files with bad, out-of-range or duplicate entries and check that good entries
 * load, the rest are left out and logged, and nothing is made outside the projects folder. The
 * helpers build sequences, save each one as the programming cue, and reload into a fresh model
 * with its own zone service, as a restart would. Art-Net device lists go through ProjectPersister
 * directly, on XML elements instead of files.
 */
#include "PersistenceFixture.h"

#include <functional>
#include <unistd.h>

#include "model/ArtNetInfo.h"
#include "model/Device.h"
#include "model/IDGenerator.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/Zone.h"
#include "persistence/ProjectPersister.h"

#include <tinyxml.h>

class ProjectFilesTest : public PersistenceTest {
protected:
    // Layer i holds one video named after the sequence with clip i, lasting 8 + i cells: a
    // sequence of two layers gets clips of 8 and 9 cells.
    Sequence* addSequence(Application& model, const std::string& name, int layers) {
        Sequence* sequence = new Sequence();
        sequence->setName(name);
        for (int i = 0; i < layers; ++i) {
            Layer* layer = new Layer(i);
            InternalVideoFile* video = new InternalVideoFile(name + " clip " + std::to_string(i));
            video->setDurationInCells(8 + i);
            layer->addElement(video);
            sequence->addLayer(layer);
        }
        model.addCue(sequence);
        return sequence;
    }

    // persistSequence saves the programming cue, so each sequence is made the programming cue
    // before its save; the last one stays programming cue afterwards.
    void saveSequences(Application& model) {
        for (auto& sequence : model.getSequences()) {
            model.setProgrammingCue(sequence.get());
            service->persistSequence();
        }
    }

    // A second model and service over the same files, as after a restart.
    std::shared_ptr<Application> reload(const std::function<void(Application&)>& prepare = nullptr) {
        auto loaded = std::make_shared<Application>("/bin/Lumivane");
        if (prepare) prepare(*loaded);
        loaded->setCurrentProjectName(application->getCurrentProjectName());
        // The singleton's zone service now works on the new model, so the zones read go into it
        // and not into the fixture's model.
        T_StaticSingleton<ServiceManager>::Instance().setZoneService(std::make_shared<ZoneServiceImpl>(loaded));
        // A service made just for this load, so the fixture's service stays bound to the first
        // model.
        PersistanceServiceImpl(loaded).loadCurrentProject();
        return loaded;
    }

    void writeProject(const std::string& body) {
        // Only the body varies; the declaration and the project root are the same each time.
        writeFile(projectFolder() + "Project.xml", "<?xml version=\"1.0\" ?>\n<project>\n" + body + "</project>\n");
    }
};

TEST_F(ProjectFilesTest, NewProjectFilesStayInTheTemporaryHome) {
    // Relative paths would land in the working folder: make it an empty one.
    char previous[4096];
    // Keeps the working folder to go back to at the end.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    std::string cwd = home.path() + "/cwd";
    std::filesystem::create_directories(cwd);
    // From here a relative path would land in cwd, which the check below wants empty.
    ASSERT_EQ(chdir(cwd.c_str()), 0);

    application->setCurrentProjectName("Fresh Start");
    // The folder comes back under the projects folder with a trailing slash.
    std::string folder = service->createAndGetCurrentProjectFolder();
    EXPECT_EQ(folder, projectsFolder() + "Fresh Start/");
    service->createProjectFiles(folder);

    EXPECT_TRUE(exists(folder + "Project.xml"));
    EXPECT_TRUE(exists(folder + "localSettings.xml"));
    EXPECT_FALSE(exists(folder + "Sequences")) << "the sequences folder is made on demand";
    // rfind from position 0 matches only at the start, so this checks that each file's path begins
    // with the home path.
    for (const std::string& file : filesUnder(home.path()))
        EXPECT_EQ(file.rfind(home.path(), 0), 0u) << file;
    EXPECT_TRUE(filesUnder(cwd).empty()) << "nothing may land in the working folder";
    ASSERT_EQ(chdir(previous), 0);

    // The starting files come from a model with every default.
    EXPECT_EQ(readFile(folder + "localSettings.xml"),
              "<device_settings>\n    <custom_device_names />\n    <trellnet_devices />\n</device_settings>\n");
    std::string project = readFile(folder + "Project.xml");
    // No sequence is the programming cue, so no active sequence name is written.
    EXPECT_EQ(project.find("active_sequence_name"), std::string::npos);
    EXPECT_NE(project.find("<performance_brightness_contrast_effect name=\"Brightness Contrast\""), std::string::npos);
}

TEST_F(ProjectFilesTest, AskingForTheSequencesFolderCreatesBothFolders) {
    application->setCurrentProjectName("Later");
    EXPECT_FALSE(exists(projectsFolder() + "Later"));
    // One call makes the project folder and the Sequences folder under it.
    EXPECT_EQ(service->createAndGetCurrentSequenceFolder(), projectsFolder() + "Later/Sequences/");
    EXPECT_TRUE(std::filesystem::is_directory(projectsFolder() + "Later/Sequences"));
}

TEST_F(ProjectFilesTest, HostileProjectNamesCreateNothing) {
    // Asking the file-system service for a folder makes the XDG base folder.
    projectsFolder();
    std::vector<std::string> before = filesUnder(home.path());
    // Names that lead out of the projects folder, hold a separator, are empty or a dot form, start
    // with a dot or hold a tab; every call below must refuse each of them.
    for (const char* name : {"../escape", "../../../tmp/evil", "a/b", "", ".", "..", ".hidden", "tab\tname"}) {
        application->setCurrentProjectName(name);
        logger->clear();
        // A refused name gives an empty folder path, not a path somewhere else.
        EXPECT_EQ(service->createAndGetCurrentProjectFolder(), "") << name;
        EXPECT_EQ(service->createAndGetCurrentSequenceFolder(), "") << name;
        // Saving the project, loading it and saving a sequence must each create nothing, and the
        // log must say the name is not allowed.
        service->persistsCurrentProject();
        service->loadCurrentProject();
        Sequence* sequence = new Sequence();
        sequence->setName("S");
        application->addCue(sequence);
        application->setProgrammingCue(sequence);
        service->persistSequence();
        EXPECT_TRUE(logger->contains("is not allowed")) << name << ": " << logger->all();
    }
    std::vector<std::string> after = filesUnder(home.path());
    // Any path not listed before the loop was made by the calls above.
    for (const std::string& file : after)
        EXPECT_TRUE(std::find(before.begin(), before.end(), file) != before.end()) << "created: " << file;
    EXPECT_FALSE(exists(home.path() + "/.local/share/Zandrel/Lumivane/escape"));

    // A folder outside the projects folder is refused as a project folder, whatever its name.
    service->createProjectFiles(home.path() + "/elsewhere/");
    EXPECT_FALSE(exists(home.path() + "/elsewhere/Project.xml"));
    EXPECT_TRUE(logger->contains("not a project folder")) << logger->all();
}

TEST_F(ProjectFilesTest, GoldenProjectAndDeviceFiles) {
    application->setCurrentProjectName("Golden");
    Sequence* intro = addSequence(*application, "Intro", 1);
    addSequence(*application, "Finale", 1);
    application->setProgrammingCue(intro);
    // Bank 0 cell 3 and bank 15 cell 35, the first and last banks, so the file shows the empty
    // banks between them.
    application->getDeckCellSequenceMappings().mapSequence(0, 3, intro);
    application->getDeckCellSequenceMappings().mapSequence(15, 35, intro);
    // Key 0x41 is written in decimal, as key="65", with its modifiers.
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(2).setMappingKey(MappingKey(0x41, 0));
    // Written as dmx_channel and dmx_universe; the middle argument of -1 appears nowhere in the
    // file.
    application->getDeckB().getDeckBankControlMappings()->getControlMapping(1).setMappingDmx(MappingDmx(12, -1, 3));
    application->getControlMappableComponentMappings()
        .getControlMapping(CMC_BLACKOUT)
        .setMappingMidi(MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 64, 0));
    // The ampersand in the name is escaped as &amp; in the file.
    T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(
        new Zone("Left & Right", 1, 2, 30, 40, false));
    // Two params set on brightness give param_count 2; the strobe's param1 of 52 was never set
    // here, and the strobe is written disabled.
    application->getPerformanceBrightnessContrast()->setParam(0, 100);
    application->getPerformanceBrightnessContrast()->setParam(1, 150);
    application->getPerformanceStrobe()->setParam(2, 9);
    application->setBlackout(true);
    application->setSharedMapping(true);
    // An active deck B is written as active_deck 1.
    application->getDeckB().setActive(true);
    application->getCustomNames()[5] = "Left bar";
    // A value holding double quotes is written between single quotes, its quotes escaped.
    application->getCustomNames()[12] = "Right \"top\"";
    // The LED network device adds its id pair under trellnet_devices.
    Device* trellNet = new Device();
    trellNet->setUniqueId(12);
    trellNet->setTrellNetUniqueId(900001);
    trellNet->setType(DEVICE_TYPE_TRELLNET);
    application->addMappedDevice(trellNet);
    // The Art-Net device adds nothing to either expected text.
    Device* artNet = new Device();
    artNet->setUniqueId(13);
    artNet->setType(DEVICE_TYPE_ARTNET);
    application->addMappedDevice(artNet);

    service->persistsCurrentProject();

    // Elements come in this fixed order, and empty banks and empty mapping lists are still
    // written.
    EXPECT_EQ(readFile(projectFolder() + "Project.xml"),
              "<?xml version=\"1.0\" ?>\n"
              "<project>\n"
              "    <active_sequence_name>Intro</active_sequence_name>\n"
              "    <deck_cell_sequence_mappings>\n"
              "        <bank number=\"0\">\n"
              "            <cell number=\"3\" mapped_sequence=\"Intro\" />\n"
              "        </bank>\n"
              "        <bank number=\"1\" />\n        <bank number=\"2\" />\n        <bank number=\"3\" />\n"
              "        <bank number=\"4\" />\n        <bank number=\"5\" />\n        <bank number=\"6\" />\n"
              "        <bank number=\"7\" />\n        <bank number=\"8\" />\n        <bank number=\"9\" />\n"
              "        <bank number=\"10\" />\n        <bank number=\"11\" />\n        <bank number=\"12\" />\n"
              "        <bank number=\"13\" />\n        <bank number=\"14\" />\n"
              "        <bank number=\"15\">\n"
              "            <cell number=\"35\" mapped_sequence=\"Intro\" />\n"
              "        </bank>\n"
              "    </deck_cell_sequence_mappings>\n"
              "    <deck_a_keyboard_mapping>\n"
              "        <cell number=\"2\" key=\"65\" modifiers=\"0\" />\n"
              "    </deck_a_keyboard_mapping>\n"
              "    <deck_b_keyboard_mapping />\n"
              "    <deck_a_bank_keyboard_mapping />\n"
              "    <deck_b_bank_keyboard_mapping>\n"
              "        <tab number=\"1\" dmx_channel=\"12\" dmx_universe=\"3\" />\n"
              "    </deck_b_bank_keyboard_mapping>\n"
              "    <control_mappings>\n"
              "        <control_mapping control_mappable_component=\"22\" midi_control=\"1\" midi_channel=\"0\" "
              "midi_control_index=\"64\" />\n"
              "    </control_mappings>\n"
              "    <zones>\n"
              "        <zone name=\"Left &amp; Right\" top=\"1\" left=\"2\" bottom=\"30\" right=\"40\" visible=\"0\" />\n"
              "    </zones>\n"
              "    <performance_brightness_contrast_effect name=\"Brightness Contrast\" param1=\"100\" "
              "param2=\"150\" param3=\"0\" param4=\"0\" param_count=\"2\" enabled=\"1\" />\n"
              "    <performance_strobe_effect name=\"Stroboscope\" param1=\"52\" param2=\"0\" param3=\"9\" "
              "param4=\"0\" param_count=\"3\" enabled=\"0\" />\n"
              "    <freeze>0</freeze>\n"
              "    <blackout>1</blackout>\n"
              "    <selected_effect_enabled>0</selected_effect_enabled>\n"
              "    <shared_mapping>1</shared_mapping>\n"
              "    <active_deck>1</active_deck>\n"
              "</project>\n");
    // The custom names come here in device id order, 5 before 12.
    EXPECT_EQ(readFile(projectFolder() + "localSettings.xml"),
              "<device_settings>\n"
              "    <custom_device_names>\n"
              "        <device id=\"5\" custom_name=\"Left bar\" />\n"
              "        <device id=\"12\" custom_name='Right &quot;top&quot;' />\n"
              "    </custom_device_names>\n"
              "    <trellnet_devices>\n"
              "        <device id=\"12\" trellnet_id=\"900001\" />\n"
              "    </trellnet_devices>\n"
              "</device_settings>\n");
}

TEST_F(ProjectFilesTest, RoundTripRestoresTheProject) {
    application->setCurrentProjectName("Round Trip");
    Sequence* first = addSequence(*application, "First", 2);
    Sequence* second = addSequence(*application, "Second Act", 3);
    PatternFile* pattern = new PatternFile("Waves");
    pattern->setDurationInCells(6);
    pattern->setEffect(std::make_shared<VisualEffect>("Mirror", 1));
    second->getLayer(2)->addElement(pattern);
    // The sequences are saved before the zone exists; the second one is saved again below once its
    // first visual points at the zone.
    saveSequences(*application);
    application->setProgrammingCue(second);

    Zone* zone = new Zone("Ceiling", 5, 6, 70, 80, true);
    T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(zone);
    // Links the visual to the zone by id; the reload must keep the link.
    second->getLayer(0)->getVisualElement(0)->getVisualSettings().setZoneId(zone->getId());
    application->setProgrammingCue(second);
    service->persistSequence();

    application->getDeckCellSequenceMappings().mapSequence(2, 7, first);
    application->getDeckCellSequenceMappings().mapSequence(3, 0, second);
    ControlMappingsGroup* cells = application->getDeckA().getDeckCellControlMappings();
    cells->getControlMapping(0).setMappingKey(MappingKey(0x51, 0));
    cells->getControlMapping(35).setMappingMidi(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0));
    application->getDeckB().getDeckCellControlMappings()->getControlMapping(4).setMappingDmx(MappingDmx(7, -1, 2));
    application->getDeckA().getDeckBankControlMappings()->getControlMapping(15).setMappingKey(
        MappingKey(0x31, MappingKey::ControlModifier));
    application->getDeckB().getDeckBankControlMappings()->getControlMapping(0).setMappingMidi(
        MappingMidi(MIDI_CONTROL_CONTROLLER, static_cast<MidiChannel>(9), 1, 0));
    ControlMapping& freeze = application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE);
    freeze.setMappingKey(MappingKey(0x46, 0));
    freeze.setMappingDmx(MappingDmx(100, -1, 0));
    application->getEffects().emplace_back(new VisualEffect("Kaleidoscope", 3));
    application->getEffects().back()->setParamName(0, "Segments");
    // The selected effect is matched by name against the effect list when read, so the same effect
    // is in the list above and in the reloaded model.
    VisualEffect selected("Kaleidoscope", 3);
    selected.setParam(0, 40);
    application->setPerformanceSelectedEffect(&selected);
    application->getPerformanceBrightnessContrast()->setParam(1, 77);
    application->getPerformanceStrobe()->setEnabled(true);
    application->getPerformanceStrobe()->setParam(0, 5);
    application->setFreeze(true);
    application->setGlobalEffectEnabled(true);
    application->setSharedMapping(false);
    application->getCustomNames()[41] = "Bar";
    Device* device = new Device();
    device->setUniqueId(5000);
    // 123456789012 is beyond 2^32 = 4294967296, so the id must keep 64 bits through the file.
    device->setTrellNetUniqueId(123456789012LL);
    application->addMappedDevice(device);

    service->persistsCurrentProject();
    // The effect list comes from the effects service at start, before any project.
    auto loaded = reload([](Application& model) {
        model.getEffects().emplace_back(new VisualEffect("Kaleidoscope", 3));
        model.getEffects().back()->setParamName(0, "Segments");
    });

    // Both saved sequences come back, and the programming cue is found again by its name.
    EXPECT_EQ(loaded->getCueNames().size(), 2u);
    ASSERT_NE(loaded->getProgrammingCue(), nullptr);
    EXPECT_EQ(loaded->getProgrammingCue()->getName(), "Second Act");
    Sequence* loadedFirst = loaded->getSequenceByName("First");
    Sequence* loadedSecond = loaded->getSequenceByName("Second Act");
    ASSERT_NE(loadedFirst, nullptr);
    ASSERT_NE(loadedSecond, nullptr);
    EXPECT_EQ(loadedFirst->getLayerCount(), 2);
    EXPECT_EQ(loadedSecond->getLayerCount(), 3);
    EXPECT_EQ(loadedSecond->getLayer(2)->getElementsCount(), 2);
    // Cells point at the reloaded sequences, found by name, not at the first model's.
    EXPECT_EQ(loaded->getDeckCellSequenceMappings().getMappedSequence(2, 7), loadedFirst);
    EXPECT_EQ(loaded->getDeckCellSequenceMappings().getMappedSequence(3, 0), loadedSecond);
    // A cell never mapped stays empty.
    EXPECT_EQ(loaded->getDeckCellSequenceMappings().getMappedSequence(0, 0), nullptr);

    ASSERT_EQ(loaded->getZones().size(), 1u);
    const Zone& ceiling = *loaded->getZones().begin()->second;
    EXPECT_EQ(ceiling.getName(), "Ceiling");
    EXPECT_EQ(ceiling.getTop(), 5);
    EXPECT_EQ(ceiling.getLeft(), 6);
    EXPECT_EQ(ceiling.getBottom(), 70);
    EXPECT_EQ(ceiling.getRight(), 80);
    EXPECT_TRUE(ceiling.isVisible());
    // Compared with the loaded zone's id, so the link holds after the zone is read back.
    EXPECT_EQ(loadedSecond->getLayer(0)->getVisualElement(0)->getVisualSettings().getZoneId(), ceiling.getId());

    ControlMappingsGroup* loadedCells = loaded->getDeckA().getDeckCellControlMappings();
    EXPECT_EQ(loadedCells->getControlMapping(0).getMappingKey().getKey(), 0x51);
    EXPECT_EQ(loadedCells->getControlMapping(0).getMappingKey().getModifiers(), 0);
    EXPECT_EQ(loadedCells->getControlMapping(35).getMappingMidi().getControlIndex(), 36);
    EXPECT_EQ(loadedCells->getControlMapping(35).getMappingMidi().getChannel(), MIDI_CHANNEL_OMNI);
    // Cell 1 was never set, so it maps nothing.
    EXPECT_FALSE(loadedCells->getControlMapping(1).mapped());
    const MappingDmx& dmx = loaded->getDeckB().getDeckCellControlMappings()->getControlMapping(4).getMappingDmx();
    EXPECT_EQ(dmx.getControlIndex(), 7);
    EXPECT_EQ(dmx.getUniverse(), 2);
    EXPECT_EQ(loaded->getDeckA().getDeckBankControlMappings()->getControlMapping(15).getMappingKey().getModifiers(),
              MappingKey::ControlModifier);
    const MappingMidi& bankMidi = loaded->getDeckB().getDeckBankControlMappings()->getControlMapping(0).getMappingMidi();
    EXPECT_EQ(bankMidi.getControl(), MIDI_CONTROL_CONTROLLER);
    EXPECT_EQ(bankMidi.getChannel(), 9);
    EXPECT_EQ(bankMidi.getControlIndex(), 1);
    auto& components = loaded->getControlMappableComponentMappings().getControlMappings();
    // Only the freeze component was mapped, so one entry comes back.
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components.begin()->first, CMC_FREEZE);
    EXPECT_EQ(components.begin()->second.getMappingKey().getKey(), 0x46);
    EXPECT_EQ(components.begin()->second.getMappingDmx().getControlIndex(), 100);
    // Key and DMX were set on freeze, MIDI was not.
    EXPECT_FALSE(components.begin()->second.getMappingMidi().mapped());

    EXPECT_EQ(loaded->getPerformanceBrightnessContrast()->getParam(1), 77);
    EXPECT_TRUE(loaded->getPerformanceStrobe()->isEnabled());
    EXPECT_EQ(loaded->getPerformanceStrobe()->getParam(0), 5);
    EXPECT_TRUE(loaded->getPerformanceSelectedEffect()->isEnabled());
    EXPECT_EQ(loaded->getPerformanceSelectedEffect()->getName(), "Kaleidoscope");
    EXPECT_EQ(loaded->getPerformanceSelectedEffect()->getParam(0), 40);
    EXPECT_EQ(loaded->getPerformanceSelectedEffect()->getParamName(0), "Segments");
    EXPECT_TRUE(loaded->getFreeze());
    // Blackout was never set in this test.
    EXPECT_FALSE(loaded->getBlackout());
    EXPECT_TRUE(loaded->getGlobalEffectEnabled());
    EXPECT_FALSE(loaded->getSharedMapping());
    EXPECT_EQ(loaded->getCustomNames().at(41), "Bar");
    // The map goes from LED network id to unique id.
    EXPECT_EQ(loaded->getTrellNetIdsForUnique().at(123456789012LL), 5000);
    // Reading device id 5000 moves the id generator to at least that id.
    EXPECT_GE(T_StaticSingleton<IDGenerator>::Instance().getLastId(), 5000);
}

TEST_F(ProjectFilesTest, SelectedEffectTakesNamesFromTheListOrIsCleared) {
    application->setCurrentProjectName("Effects");
    // The file names Cube with one param; the param's name comes from the effect list, not the
    // file.
    writeProject("<selected_effect name=\"Cube\" param1=\"9\" param_count=\"1\" enabled=\"1\"/>\n");
    application->getEffects().emplace_back(new VisualEffect("Cube", 1));
    application->getEffects().back()->setParamName(0, "Spin");
    service->loadCurrentProject();
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getName(), "Cube");
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getParamName(0), "Spin");
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getParam(0), 9);
    EXPECT_TRUE(application->getPerformanceSelectedEffect()->isEnabled());

    // A name missing from the effect list clears the selected effect: disabled, its param back to
    // 0.
    writeProject("<selected_effect name=\"Unknown\" param1=\"9\" param_count=\"1\" enabled=\"1\"/>\n");
    service->loadCurrentProject();
    EXPECT_FALSE(application->getPerformanceSelectedEffect()->isEnabled());
    EXPECT_EQ(application->getPerformanceSelectedEffect()->getParam(0), 0);
}

TEST_F(ProjectFilesTest, HostileProjectFileLoadsWhatIsValid) {
    application->setCurrentProjectName("Hostile");
    // Of the four entries in the sequences folder only Real.sxml is a readable sequence file: one
    // is a folder, one has another extension, one stops mid-element.
    writeFile(sequencesFolder() + "Real.sxml", "<Sequence><Layer index=\"0\" enabled=\"1\"/></Sequence>");
    writeFile(sequencesFolder() + "Folder.sxml/inner.sxml", "<Sequence/>");
    writeFile(sequencesFolder() + "notes.txt", "<Sequence/>");
    writeFile(sequencesFolder() + "Broken.sxml", "<Sequence><Layer");
    // Bank 0 maps cell 1 to Real; its other cells name a missing sequence, lie past 36 cells or
    // below 0, lack a number or a sequence, and the other banks lie past 16, lack a number or are
    // not one. The keyboard list repeats key 68 and has a key past the int range; tab 16 is past
    // the last tab and tab 15 has MIDI channel 99.
    writeProject(
        "<deck_cell_sequence_mappings>"
        "<bank number=\"0\"><cell number=\"1\" mapped_sequence=\"Real\"/><cell number=\"2\" mapped_sequence=\"Gone\"/>"
        "<cell number=\"40\" mapped_sequence=\"Real\"/><cell number=\"-1\" mapped_sequence=\"Real\"/>"
        "<cell mapped_sequence=\"Real\"/><cell number=\"3\"/></bank>"
        "<bank number=\"99\"><cell number=\"1\" mapped_sequence=\"Real\"/></bank>"
        "<bank><cell number=\"4\" mapped_sequence=\"Real\"/></bank>"
        "<bank number=\"x\"><cell number=\"5\" mapped_sequence=\"Real\"/></bank>"
        "</deck_cell_sequence_mappings>\n"
        "<deck_a_keyboard_mapping><cell number=\"40\" key=\"66\" modifiers=\"0\"/>"
        "<cell number=\"-1\" key=\"67\" modifiers=\"0\"/><cell number=\"1\" key=\"68\" modifiers=\"0\"/>"
        "<cell number=\"2\" key=\"68\" modifiers=\"0\"/><cell number=\"3\" key=\"99999999999\"/></deck_a_keyboard_mapping>\n"
        "<deck_b_bank_keyboard_mapping><tab number=\"16\" key=\"70\" modifiers=\"0\"/>"
        "<tab number=\"15\" midi_channel=\"99\" midi_control_index=\"5\"/></deck_b_bank_keyboard_mapping>\n"
        "<control_mappings><control_mapping control_mappable_component=\"999\" key=\"71\" modifiers=\"0\"/>"
        "<control_mapping control_mappable_component=\"-3\" key=\"72\" modifiers=\"0\"/>"
        "<control_mapping control_mappable_component=\"21\" key=\"73\" modifiers=\"0\"/></control_mappings>\n"
        "<zones><zone top=\"1\"/><zone name=\"Kept\" top=\"huge\" bottom=\"99999999999\"/></zones>\n"
        "<shared_mapping>1</shared_mapping><active_deck>2</active_deck>\n");
    // Custom names with an id that is no number, past the signed 64-bit range, or with no name are
    // left out; of the LED network entries only id 78 with network id 2 is kept.
    writeFile(projectFolder() + "localSettings.xml",
              "<device_settings><custom_device_names><device id=\"abc\" custom_name=\"Bad\"/>"
              "<device id=\"18446744073709551615\" custom_name=\"Huge\"/><device id=\"7\"/>"
              "<device id=\"8\" custom_name=\"Good\"/></custom_device_names>"
              "<trellnet_devices><device id=\"9223372036854775807\" trellnet_id=\"1\"/>"
              "<device id=\"77\" trellnet_id=\"-5\"/><device id=\"78\" trellnet_id=\"2\"/></trellnet_devices>"
              "</device_settings>");

    service->loadCurrentProject();

    // Only Real loads.
    ASSERT_EQ(application->getSequences().size(), 1u) << logger->all();
    Sequence* real = application->getSequenceByName("Real");
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(logger->contains("Broken.sxml' was not loaded")) << logger->all();
    // Only the cell naming a sequence that is gone is told, by bank and cell.
    EXPECT_TRUE(logger->logged("Bank 0 cell 2 names the sequence 'Gone'")) << "a cell that is emptied is told";
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    EXPECT_EQ(grid.getMappedSequence(0, 1), real);
    // 16 banks of 36 cells: every cell but bank 0 cell 1 must be empty, so no out-of-range entry
    // landed anywhere.
    for (int bank = 0; bank < 16; ++bank) {
        for (int cell = 0; cell < 36; ++cell) {
            if (bank == 0 && cell == 1) continue;
            EXPECT_EQ(grid.getMappedSequence(bank, cell), nullptr) << "bank " << bank << " cell " << cell;
        }
    }

    ControlMappingsGroup* cells = application->getDeckA().getDeckCellControlMappings();
    EXPECT_EQ(cells->getControlMapping(1).getMappingKey().getKey(), 68);
    // Cell 1 keeps key 68; cell 2, read after it with the same key, is left without one.
    EXPECT_FALSE(cells->getControlMapping(2).getMappingKey().mapped()) << "the second use of a key loses it";
    // 99999999999 is larger than a 32-bit int holds, so cell 3 maps nothing.
    EXPECT_FALSE(cells->getControlMapping(3).mapped());
    for (int i = 4; i < 36; ++i) EXPECT_FALSE(cells->getControlMapping(i).mapped()) << "cell " << i;
    const ControlMapping& tab = application->getDeckB().getDeckBankControlMappings()->getControlMapping(15);
    EXPECT_FALSE(tab.getMappingMidi().mapped()) << "a MIDI channel beyond 16 maps nothing";
    auto& components = application->getControlMappableComponentMappings().getControlMappings();
    // Of components 999, -3 and 21 only the last is kept, and it reads as CMC_FREEZE.
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components.begin()->first, CMC_FREEZE);

    // The zone without a name is left out; Kept loads with its non-number top and overflowing
    // bottom both read as 0.
    ASSERT_EQ(application->getZones().size(), 1u);
    EXPECT_EQ(application->getZones().begin()->second->getName(), "Kept");
    EXPECT_EQ(application->getZones().begin()->second->getTop(), 0);
    EXPECT_EQ(application->getZones().begin()->second->getBottom(), 0);

    EXPECT_TRUE(application->getDeckB().isActive());
    // Only device 8, with a numeric id and a name, keeps a custom name.
    EXPECT_EQ(application->getCustomNames().size(), 1u);
    EXPECT_EQ(application->getCustomNames().at(8), "Good");
    EXPECT_EQ(application->getTrellNetIdsForUnique().size(), 1u);
    EXPECT_EQ(application->getTrellNetIdsForUnique().at(2), 78);
    // The id generator stays below 2^62, so the entry with id 9223372036854775807 did not raise
    // it.
    EXPECT_LT(T_StaticSingleton<IDGenerator>::Instance().getLastId(), 1LL << 62);
}

TEST_F(ProjectFilesTest, UnreadableProjectFileChangesNothing) {
    application->setCurrentProjectName("Damaged");
    T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(new Zone("Stays", 0, 0, 1, 1, true));
    // A cut-off document, an empty file and bytes that are no XML: each logs the failure and
    // leaves the zone held before.
    for (const char* text : {"<?xml version=\"1.0\" ?>\n<project><zones>", "", "\x01\x02 binary"}) {
        writeFile(projectFolder() + "Project.xml", text);
        logger->clear();
        service->loadCurrentProject();
        EXPECT_TRUE(logger->contains("Unable to load project file.")) << logger->all();
        EXPECT_EQ(application->getZones().size(), 1u);
    }
    // A file that parses but whose root is not project empties the zones and still loads the
    // sequences folder.
    writeFile(projectFolder() + "Project.xml", "<?xml version=\"1.0\" ?>\n<other/>\n");
    writeFile(sequencesFolder() + "Only.sxml", "<Sequence/>");
    service->loadCurrentProject();
    EXPECT_TRUE(application->getZones().empty()) << "without a \"project\" root the zones are emptied";
    EXPECT_NE(application->getSequenceByName("Only"), nullptr);
}

TEST_F(ProjectFilesTest, ASecondSequenceOfALoadedNameIsLeftOut) {
    application->setCurrentProjectName("Dup");
    // The model already holds an Intro of one layer; the file of the same name has two.
    Sequence* existing = addSequence(*application, "Intro", 1);
    writeFile(sequencesFolder() + "Intro.sxml", "<Sequence><Layer index=\"0\"/><Layer index=\"1\"/></Sequence>");
    writeProject("");
    service->loadCurrentProject();
    ASSERT_EQ(application->getSequences().size(), 1u);
    // The held sequence stays; the file's one is left out and logged.
    EXPECT_EQ(application->getSequences().front().get(), existing);
    EXPECT_TRUE(logger->contains("Sequence 'Intro' is already loaded")) << logger->all();
}

TEST_F(ProjectFilesTest, KeysOfThePreviousProjectDoNotPushOutTheNewOnes) {
    // Keys 0x42 and 0x43 are held by the blackout component and deck B cell 9 from the project
    // before; the new project maps 66 and 67, the same keys in decimal, to deck A cells 0 and 1.
    application->getControlMappableComponentMappings().getControlMapping(CMC_BLACKOUT).setMappingKey(MappingKey(0x42, 0));
    application->getDeckB().getDeckCellControlMappings()->getControlMapping(9).setMappingKey(MappingKey(0x43, 0));
    application->setCurrentProjectName("Next");
    writeProject("<deck_a_keyboard_mapping><cell number=\"0\" key=\"66\" modifiers=\"0\"/>"
                 "<cell number=\"1\" key=\"67\" modifiers=\"0\"/></deck_a_keyboard_mapping>\n"
                 "<deck_b_keyboard_mapping/>\n<control_mappings/>\n");
    // The new project's mappings win, and deck B cell 9, under the new project's empty deck B
    // list, ends unmapped.
    service->loadCurrentProject();
    ControlMappingsGroup* cells = application->getDeckA().getDeckCellControlMappings();
    EXPECT_EQ(cells->getControlMapping(0).getMappingKey().getKey(), 0x42);
    EXPECT_EQ(cells->getControlMapping(1).getMappingKey().getKey(), 0x43);
    EXPECT_FALSE(application->getDeckB().getDeckCellControlMappings()->getControlMapping(9).mapped());
}

TEST_F(ProjectFilesTest, ProjectWithoutProgrammingSequenceHasNoActiveName) {
    application->setCurrentProjectName("No Active");
    service->persistsCurrentProject();
    // With no programming cue nothing names an active sequence, and the reload finds none.
    EXPECT_EQ(readFile(projectFolder() + "Project.xml").find("active_sequence_name"), std::string::npos);
    auto loaded = reload();
    EXPECT_EQ(loaded->getProgrammingCue(), nullptr);
}

TEST_F(ProjectFilesTest, DmxOnlyMappingReadsWithUnmappedKeyAndMidi) {
    application->setCurrentProjectName("Dmx");
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(6).setMappingDmx(MappingDmx(4, -1, 1));
    service->persistsCurrentProject();
    // Only the DMX attributes are written for this cell.
    EXPECT_NE(readFile(projectFolder() + "Project.xml")
                  .find("<deck_a_keyboard_mapping>\n        <cell number=\"6\" dmx_channel=\"4\" dmx_universe=\"1\" />"),
              std::string::npos);
    auto loaded = reload();
    const ControlMapping& mapping = loaded->getDeckA().getDeckCellControlMappings()->getControlMapping(6);
    // The absent key and MIDI read as their unmapped values: key -1, a note on the omni channel,
    // index -1.
    EXPECT_EQ(mapping.getMappingKey().getKey(), -1);
    EXPECT_EQ(mapping.getMappingMidi().getControl(), MIDI_CONTROL_NOTE);
    EXPECT_EQ(mapping.getMappingMidi().getChannel(), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(mapping.getMappingMidi().getControlIndex(), -1);
    EXPECT_EQ(mapping.getMappingDmx().getControlIndex(), 4);
    EXPECT_EQ(mapping.getMappingDmx().getUniverse(), 1);
}

TEST_F(ProjectFilesTest, AbsentPerformanceEffectsComeFromTheEffectList) {
    application->setCurrentProjectName("Defaults");
    // The effect list holds the values the performance effects fall back to.
    VisualEffect* brightness = new VisualEffect("Brightness Contrast", 2);
    brightness->setParam(0, 10);
    brightness->setParam(1, 20);
    application->getEffects().emplace_back(brightness);
    VisualEffect* strobe = new VisualEffect("Stroboscope", 3);
    strobe->setParam(2, 30);
    application->getEffects().emplace_back(strobe);
    // Turned on before the load, to see the absent strobe element turn it off.
    application->getPerformanceStrobe()->setEnabled(true);
    // A brightness element with another name and a param_count of 9 is not used; the list's values
    // stand.
    writeProject("<performance_brightness_contrast_effect name=\"B\" param_count=\"9\"/>\n");
    service->loadCurrentProject();
    EXPECT_EQ(application->getPerformanceBrightnessContrast()->getParam(0), 10);
    EXPECT_EQ(application->getPerformanceBrightnessContrast()->getParam(1), 20);
    EXPECT_EQ(application->getPerformanceStrobe()->getParam(2), 30);
    EXPECT_FALSE(application->getPerformanceStrobe()->isEnabled());
    EXPECT_FALSE(application->getPerformanceSelectedEffect()->isEnabled());

    // A stored brightness keeps the model effect's on/off state.
    application->getPerformanceBrightnessContrast()->setEnabled(false);
    writeProject("<performance_brightness_contrast_effect name=\"Brightness Contrast\" param1=\"1\" param2=\"2\" "
                 "param_count=\"2\" enabled=\"1\"/>\n");
    service->loadCurrentProject();
    EXPECT_EQ(application->getPerformanceBrightnessContrast()->getParam(0), 1);
    EXPECT_EQ(application->getPerformanceBrightnessContrast()->getParam(1), 2);
    // enabled="1" in the file does not turn on the brightness the model holds off.
    EXPECT_FALSE(application->getPerformanceBrightnessContrast()->isEnabled());
}

TEST_F(ProjectFilesTest, ArtNetDeviceListRoundTrip) {
    // Fills every field, with a non-ASCII manufacturer and quotes in the device name; the second
    // device keeps its defaults but for its ids.
    ArtNetInfo info;
    info.sizeX = 30 * 256;
    info.sizeY = 10 * 256 + 128;
    info.centerX = 100 * 256;
    info.centerY = 50 * 256 + 64;
    info.rotation = 90;
    info.flipVertical = 1;
    info.outputId = 4242;
    info.deviceWidth = 30;
    info.deviceHeight = 10;
    info.ip = "2.0.0.7";
    info.manufacturerName = "Ünterlicht";
    info.deviceName = "Bar \"left\"";
    info.subnet = 3;
    info.universe = 15;
    info.channel = 511;
    auto written = std::make_unique<Device>(info);
    written->setUniqueId(987654321);
    application->getArtNetDevices().push_back(std::move(written));
    ArtNetInfo second;
    second.outputId = 7;
    application->getArtNetDevices().push_back(std::make_unique<Device>(second));
    application->getArtNetDevices().back()->setUniqueId(12);

    TiXmlElement root("device_settings");
    // The devices are written under a bare element, printed and parsed again as a file would be.
    ProjectPersister(projectFolder() + "Project.xml", sequencesFolder(), application, projectFolder() + "d.xml", "")
        .persistArtNetDevices(&root);
    TiXmlPrinter printer;
    root.Accept(&printer);
    TiXmlDocument document;
    document.Parse(printer.CStr());
    // The printed text must parse, so the names were escaped.
    ASSERT_FALSE(document.Error()) << printer.CStr();

    auto loaded = std::make_shared<Application>("/bin/Lumivane");
    // A fresh model reads the parsed root.
    ProjectPersister(projectFolder() + "Project.xml", sequencesFolder(), loaded, projectFolder() + "d.xml", "")
        .loadArtNetDevices(document.RootElement());
    ASSERT_EQ(loaded->getArtNetDevices().size(), 2u) << printer.CStr();
    for (size_t i = 0; i < 2; ++i) {
        const Device& a = *application->getArtNetDevices()[i];
        const Device& b = *loaded->getArtNetDevices()[i];
        EXPECT_EQ(b.getType(), DEVICE_TYPE_ARTNET);
        EXPECT_EQ(b.getUniqueId(), a.getUniqueId());
        EXPECT_EQ(b.getOutputId(), a.getOutputId());
        EXPECT_EQ(b.getTrellNetUniqueId(), a.getTrellNetUniqueId());
        EXPECT_EQ(b.getDeviceName(), a.getDeviceName());
        EXPECT_EQ(b.getManufacturerName(), a.getManufacturerName());
        EXPECT_EQ(b.getDeviceIP(), a.getDeviceIP());
        EXPECT_EQ(b.getSubnet(), a.getSubnet());
        EXPECT_EQ(b.getUniverse(), a.getUniverse());
        EXPECT_EQ(b.getChannel(), a.getChannel());
        EXPECT_EQ(b.getDeviceWidth(), a.getDeviceWidth());
        EXPECT_EQ(b.getDeviceHeight(), a.getDeviceHeight());
        EXPECT_EQ(b.getSize(), a.getSize());
        EXPECT_EQ(b.getCenter().x, a.getCenter().x);
        EXPECT_EQ(b.getCenter().y, a.getCenter().y);
        EXPECT_EQ(b.getRotation(), a.getRotation());
        EXPECT_EQ(b.getFlipVertical(), a.getFlipVertical());
        EXPECT_EQ(b.getFlipHorizontal(), a.getFlipHorizontal());
    }
    EXPECT_GE(T_StaticSingleton<IDGenerator>::Instance().getLastId(), 987654321) << "new ids do not reuse a loaded one";
}

TEST_F(ProjectFilesTest, ArtNetDevicesOutOfRangeAreLeftOutAndLogged) {
    // Five of six devices break a rule: subnet 16, channel 0, an id that is no number, no id, a
    // negative width; device 6 is the one kept.
    const char* body =
        "<device_settings><artnet_devices>"
        "<device id=\"1\" output_id=\"1\" subnet=\"16\"/>"
        "<device id=\"2\" output_id=\"2\" channel=\"0\"/>"
        "<device id=\"x\" output_id=\"3\"/>"
        "<device output_id=\"4\"/>"
        "<device id=\"5\" output_id=\"5\" width=\"-1\"/>"
        "<device id=\"6\" output_id=\"6\" universe=\"2\" channel=\"3\"/>"
        "</artnet_devices></device_settings>";
    TiXmlDocument document;
    document.Parse(body);
    ProjectPersister(projectFolder() + "Project.xml", sequencesFolder(), application, projectFolder() + "d.xml", "")
        .loadArtNetDevices(document.RootElement());
    ASSERT_EQ(application->getArtNetDevices().size(), 1u) << logger->all();
    EXPECT_EQ(application->getArtNetDevices()[0]->getUniqueId(), 6);
    EXPECT_EQ(application->getArtNetDevices()[0]->getUniverse(), 2);
    // One error per device left out.
    EXPECT_EQ(logger->errors().size(), 5u) << logger->all();
}

// Cells name their sequences: every cell finds its own among the project's
// sequences, a sequence the model held before the files keeps its name against
// the file of that name, and a name no sequence has leaves the cell empty.
TEST_F(ProjectFilesTest, CellsFindTheirSequencesByNameAmongMany) {
    application->setCurrentProjectName("Cells");
    Sequence* held = addSequence(*application, "Held", 1);
    // Forty files S0 to S39, and a Held.sxml against the Held the model already has.
    for (int i = 0; i < 40; ++i)
        writeFile(sequencesFolder() + "S" + std::to_string(i) + ".sxml", "<Sequence><Layer index=\"0\"/></Sequence>");
    writeFile(sequencesFolder() + "Held.sxml", "<Sequence><Layer index=\"0\"/><Layer index=\"1\"/></Sequence>");
    struct Case {
        int bank, cell;
        const char* sequence;  // named in the file
        const char* mapped;    // the sequence's name in the cell, null: empty
    } cases[] = {
        {0, 0, "S0", "S0"},   {0, 35, "S39", "S39"},   {1, 4, "Held", "Held"},
        {2, 7, "Gone", nullptr}, {3, 1, "S17", "S17"}, {3, 2, "S17", "S17"},
    };
    // Each case gets its own bank element, so bank 3 appears twice and both of its cells name S17.
    std::string body = "<deck_cell_sequence_mappings>";
    for (const Case& c : cases)
        body += "<bank number=\"" + std::to_string(c.bank) + "\"><cell number=\"" + std::to_string(c.cell) +
                "\" mapped_sequence=\"" + c.sequence + "\"/></bank>";
    writeProject(body + "</deck_cell_sequence_mappings>\n");
    service->loadCurrentProject();
    // 41 is Held from the model and S0 to S39; Held.sxml is left out as already loaded.
    EXPECT_EQ(application->getSequences().size(), 41u) << "the held sequence and the forty files";
    for (const Case& c : cases) {
        Sequence* mapped = application->getDeckCellSequenceMappings().getMappedSequence(c.bank, c.cell);
        // An empty cell is shown as (empty), so a null pointer never reaches getName.
        EXPECT_EQ(mapped ? mapped->getName() : std::string("(empty)"), c.mapped ? c.mapped : "(empty)")
            << "bank " << c.bank << " cell " << c.cell << " naming '" << c.sequence << "'";
    }
    // Bank 1 cell 4 holds the model's own Held, not one read from the file.
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(1, 4), held);
    EXPECT_TRUE(logger->contains("Sequence 'Held' is already loaded")) << logger->all();
    EXPECT_TRUE(logger->contains("names the sequence 'Gone'")) << logger->all();
}
