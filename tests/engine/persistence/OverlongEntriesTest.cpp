// A file from elsewhere, or from before the program bounded its texts, may
// hold one entry longer than the program writes. The reader cuts that entry at
// a character boundary (or leaves it out where a shorter text would name
// something else), names the file in the log, and reads the rest; the next
// save writes the whole file again, which then reads without a word.

#include "PersistenceFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "NotebridgeServices.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/KeyMappingTemplate.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "model/Zone.h"

namespace {

// n copies of a character of several bytes.
std::string characters(const char* character, size_t n) {
    // Appends the character n times, so the result is n times its byte length; n of zero gives an
    // empty text.
    std::string text;
    for (size_t i = 0; i < n; ++i) text += character;
    return text;
}

// The bytes of the UTF-8 character that starts with this byte.
size_t characterBytes(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Whether text is whole UTF-8: no character cut short at its end.
bool endsOnACharacter(const std::string& text) {
    size_t i = text.size();
    // Counts the continuation bytes (top bits 10) at the end, stepping back over them to the byte
    // before.
    size_t continuation = 0;
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i, ++continuation;
    // i reaches 0 only for an empty text or one of continuation bytes alone: the first counts as
    // whole, the second does not.
    if (i == 0) return continuation == 0;
    const unsigned char lead = static_cast<unsigned char>(text[i - 1]);
    // Whole when the lead's width equals the bytes after it plus one: a two-byte lead with one
    // continuation byte gives 1 + 1 = 2 and passes, the same lead left alone at the end gives 0 +
    // 1 and fails.
    return continuation + 1 == characterBytes(lead);
}

// The longest start of a text of equal characters that fits in bound bytes.
std::string firstWholeCharacters(const std::string& text, size_t bound) {
    // The first character's width is taken for all of them, so this holds only for texts of one
    // repeated character; text.at(0) throws on an empty text.
    const size_t width = characterBytes(static_cast<unsigned char>(text.at(0)));
    // Rounds the bound down to whole characters: a bound of 255 over two-byte characters gives 255
    // / 2 * 2 = 254 bytes, 127 characters; a text already within the bound comes back whole.
    return text.substr(0, std::min(text.size(), bound / width * width));
}

// Each long text is one repeated character, as firstWholeCharacters needs, and each must be longer
// than its bound for the checks at the end.
const std::string kZoneName = characters("\xc3\xa9", 150);           // 300 bytes of "é"
const std::string kDeviceName = characters("\xe6\x9d\xb1", 22);      // 22 CJK characters, 66 bytes
const std::string kDescription = characters("\xe2\x82\xac", 1667);   // 5,001 bytes of "€"
// One-byte characters, one byte past the bound for a MIDI device name; the settings kind expects
// this name left out, not cut.
const std::string kMidiDevice = std::string(kMaxMidiDeviceNameBytes + 1, 'm');

}  // namespace

class OverlongEntriesTest : public PersistenceTest {
protected:
    // Each call gives a new model and persistence service for the project named Long, so a read
    // after it starts from nothing an earlier read held.
    void restart() { restartWithProject("Long"); }

    // Linear search of the zones by name; null when none matches, the first in the map's order if
    // names repeat.
    Zone* zoneNamed(const std::string& name) {
        for (auto& entry : application->getZones())
            if (entry.second->getName() == name) return entry.second.get();
        return nullptr;
    }
};

TEST_F(OverlongEntriesTest, OneOverlongEntryIsFittedTheRestReadAndTheFileSavedWhole) {
    restart();
    // Each entry is fitted to the bound the program keeps for it.
    const std::string cutZone = firstWholeCharacters(kZoneName, Application::MaxZoneNameBytes);
    const std::string cutDevice = firstWholeCharacters(kDeviceName, Application::MaxCustomNameBytes);
    const std::string cutDescription = firstWholeCharacters(kDescription, KeyMappingTemplate::MaxDescriptionBytes);
    // What the program read for each long entry, as it holds it.
    std::string keptZone, keptDevice, keptDescription;

    // One kind of file: where it lies, the text written there, how the program reads it, what the
    // read must give, and how it is saved again. The lambdas capture by reference, this included,
    // so they use the model and service the latest restart made.
    struct Kind {
        const char* name;
        std::string path;  // the file read
        std::string text;
        std::function<void()> read;
        std::function<void()> expectRead;  // the rest kept, the long entry fitted
        std::function<std::string()> save;  // the program's writer; the path it wrote
    } kinds[] = {
        {"settings: a disabled MIDI device's name", settingsFile(),
         "<Application><fps>60</fps><disabled_midi_devices><midi_device name=\"Pad\"/><midi_device name=\"" +
             kMidiDevice + "\"/><midi_device name=\"Keys\"/></disabled_midi_devices>"
                           "<midi_channels channel=\"1\" channel_value=\"5\"/></Application>",
         [&] { service->loadApplication(); },
         [&] {
             // The overlong name sat between Pad and Keys; the two others keep their order.
             EXPECT_EQ(application->getDisabledDevices(), (std::vector<std::string>{"Pad", "Keys"}))
                 << "a name the MIDI service never lists is left out";
             EXPECT_EQ(application->getOutputFPS(), 60);
             EXPECT_EQ(application->getMidiChannelValue(), 5);
         },
         [&] {
             service->persistApplication();
             return settingsFile();
         }},
        {"project: a zone's name", projectFolder() + "Project.xml",
         "<project><deck_a_keyboard_mapping><cell number=\"2\" key=\"65\" modifiers=\"0\"/></deck_a_keyboard_mapping>"
         "<zones><zone name=\"Stage\" right=\"10\" bottom=\"10\"/><zone name=\"" +
             kZoneName + "\" right=\"20\" bottom=\"5\"/></zones><blackout>1</blackout></project>",
         [&] {
             // The sequence file names the zone by its whole, overlong name, and is written before
             // the load so that it is read with the project.
             writeFile(sequencesFolder() + "Show.sxml",
                       "<Sequence><Layer index=\"0\"><Element name=\"v\" duration=\"2\" zone=\"" + kZoneName +
                           "\"/></Layer></Sequence>");
             service->loadCurrentProject();
         },
         [&] {
             // Both zones stay: Stage and the one whose name was fitted.
             EXPECT_EQ(application->getZones().size(), 2u);
             EXPECT_TRUE(zoneNamed("Stage"));
             // Whatever name the program gave the long zone, kept for the checks after the loop.
             for (auto& entry : application->getZones())
                 if (entry.second->getName() != "Stage") keptZone = entry.second->getName();
             Zone* cut = zoneNamed(cutZone);
             ASSERT_TRUE(cut) << "the name is cut to whole characters within the bound";
             // The fitted zone keeps its right edge of 20, so it is the entry from the file and
             // not a new one.
             EXPECT_EQ(cut->getRight(), 20);
             EXPECT_EQ(application->getDeckA().getDeckCellControlMappings()->getControlMapping(2).getMappingKey().getKey(),
                       65);
             EXPECT_TRUE(application->getBlackout());
             Sequence* show = application->getSequenceByName("Show");
             ASSERT_TRUE(show);
             EXPECT_EQ(show->getLayer(0)->getVisualElement(0)->getVisualSettings().getZoneId(), cut->getId())
                 << "a sequence naming the zone by its whole name still finds it";
         },
         [&] {
             service->persistsCurrentProject();
             return projectFolder() + "Project.xml";
         }},
        {"device settings: a custom name of 22 CJK characters", projectFolder() + "localSettings.xml",
         "<device_settings><custom_device_names><device id=\"5\" custom_name=\"Left bar\"/><device id=\"7\" "
         "custom_name=\"" +
             kDeviceName +
             "\"/></custom_device_names><trellnet_devices><device id=\"7\" trellnet_id=\"900001\"/>"
             "</trellnet_devices></device_settings>",
         [&] {
             // The project folder was removed before this kind, so an empty project file is
             // written for the load to find next to the device settings.
             writeFile(projectFolder() + "Project.xml", "<project/>");
             service->loadCurrentProject();
         },
         [&] {
             EXPECT_EQ(application->getCustomNames().size(), 2u);
             EXPECT_EQ(application->getCustomNames()[5], "Left bar");
             // Stored for the checks after the loop.
             keptDevice = application->getCustomNames()[7];
             EXPECT_EQ(keptDevice, cutDevice) << "whole characters within the bound";
             EXPECT_EQ(application->getTrellNetIdsForUnique().count(900001), 1u) << "the LED network ids are read";
         },
         [&] {
             // The LED network's ids are written for the devices it has.
             Device* device = new Device();
             // Without a device of id 7 holding the network id, the saved file would hold no entry
             // for 900001 and the count check would fail on the second read.
             device->setUniqueId(7);
             device->setTrellNetUniqueId(900001);
             device->setType(DEVICE_TYPE_TRELLNET);
             application->addMappedDevice(device);
             service->persistsCurrentProject();
             return projectFolder() + "localSettings.xml";
         }},
        {"key-mapping template: its description", templatesFolder() + "Pads.xml",
         "<Key_Mappings description=\"" + kDescription +
             "\" version=\"4\"><deck_b_keyboard_mapping><cell number=\"7\" dmx_channel=\"9\"/>"
             "</deck_b_keyboard_mapping><control_mappings><control_mapping control_mappable_component=\"22\" "
             "midi_control=\"1\" midi_channel=\"0\" midi_control_index=\"64\"/></control_mappings></Key_Mappings>",
         [&] { service->loadKeyMappingTemplates(); },
         [&] {
             auto& templates = application->getKeyMappingTemplates();
             // Templates are found by file name without the extension: Pads.xml is read as Pads.
             ASSERT_EQ(templates.count("Pads"), 1u);
             KeyMappingTemplate& pads = *templates.at("Pads");
             keptDescription = pads.getDescription();
             EXPECT_EQ(keptDescription, cutDescription) << "whole characters within the bound";
             EXPECT_EQ(pads.getVersion(), 4);
             EXPECT_EQ(pads.getDeckControlMappings(DECK_B).getControlMapping(7).getMappingDmx().getControlIndex(), 9);
             EXPECT_EQ(pads.getControlMappableComponentMappings()
                           .getControlMapping(CMC_BLACKOUT)
                           .getMappingMidi()
                           .getControlIndex(),
                       64);
         },
         [&] {
             // The template is saved back over the file it was read from.
             const std::string path = templatesFolder() + "Pads.xml";
             service->persistKeyMappingTemplate(application->getKeyMappingTemplates().at("Pads").get(), path);
             return path;
         }},
    };
    // Each kind starts from a new model with no settings, project or template files, so only its
    // own file is on disk when it is read.
    for (Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        restart();
        std::filesystem::remove(settingsFile());
        std::filesystem::remove_all(projectFolder());
        std::filesystem::remove_all(templatesFolder());
        writeFile(kind.path, kind.text);
        // Cleared so the check that the log names the file sees only this read.
        logger->clear();
        kind.read();
        kind.expectRead();
        EXPECT_TRUE(logger->contains(kind.path)) << "the log names the file: " << logger->all();
        EXPECT_EQ(readFile(kind.path), kind.text) << "reading leaves the file as it is";

        // save returns the path it wrote, which must be the path that was read.
        const std::string saved = kind.save();
        EXPECT_EQ(saved, kind.path);
        EXPECT_FALSE(exists(saved + ".bak")) << "the file was read: nothing of it is kept aside";
        // Checks only the texts this kind's file holds: each fitted text is a start of its long
        // entry and so lies in that entry's file, and Keys lies only in the settings file.
        for (const std::string& text : {cutZone, cutDevice, cutDescription, std::string("Keys")}) {
            if (kind.text.find(text) == std::string::npos) continue;
            EXPECT_NE(readFile(saved).find(text), std::string::npos) << "saved with the fitted entry";
        }
        // A second start reads what the save wrote; the same checks must pass and the log must now
        // say nothing of the file.
        restart();
        logger->clear();
        kind.read();
        kind.expectRead();
        EXPECT_FALSE(logger->contains(kind.path)) << "the saved file reads whole: " << logger->all();
    }
    // What the program kept: a start of what was written, longer than the
    // program takes, cut at a character boundary within the program's bound,
    // and not a whole character shorter than fits.
    struct Kept {
        const char* what;
        const std::string& written;
        const std::string& kept;
        size_t bound;
    };
    const Kept kept[] = {
        {"zone name", kZoneName, keptZone, Application::MaxZoneNameBytes},
        {"custom device name", kDeviceName, keptDevice, Application::MaxCustomNameBytes},
        {"template description", kDescription, keptDescription, KeyMappingTemplate::MaxDescriptionBytes},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.what);
        // A bound as large as the written text would leave nothing to cut and make the checks
        // below say nothing.
        ASSERT_GT(k.written.size(), k.bound) << "the file's entry must be longer than the program keeps";
        // compare gives 0 only when the kept text equals the first kept.size() bytes of what was
        // written.
        EXPECT_EQ(k.written.compare(0, k.kept.size(), k.kept), 0) << "a start of what was written";
        EXPECT_LE(k.kept.size(), k.bound);
        EXPECT_TRUE(endsOnACharacter(k.kept));
        // The character right after the kept part must not fit with it: with a bound of 255 and
        // 254 bytes of two-byte characters kept, 254 + 2 = 256 > 255, so nothing that fits was
        // dropped.
        EXPECT_GT(k.kept.size() + characterBytes(static_cast<unsigned char>(k.written[k.kept.size()])), k.bound)
            << k.kept.size() << " bytes kept: the next character fits too";
    }
}

// Zones are named in the sequence files: two zones whose names begin alike
// for longer than a name may be stay two zones, each with its own visuals,
// also once the project file is saved with the names cut and its sequence
// files are not.
TEST_F(OverlongEntriesTest, ZonesWhoseNamesAreCutAlikeStayApart) {
    restart();
    // Both long names share the 300-byte prefix, so cut to a shorter bound they become the same
    // text; plainCut, its first 254 bytes, stands for a zone already named like such a cut.
    const std::string first = kZoneName + "first", second = kZoneName + "second", plainCut = kZoneName.substr(0, 254);
    struct Case {
        const char* what;
        std::vector<std::string> zones;  // in the file's order
    };
    const Case cases[] = {
        {"two overlong names", {first, second}},
        {"an overlong name and a zone named as it is cut", {first, plainCut}},
        {"a zone named as an overlong name is cut, then that name", {plainCut, first}},
        {"three, among them one whole", {"Stage", first, plainCut, second}},
    };
    for (const Case& c : cases) {
        std::string zones, visuals;
        // Zone i gets right = 10 + i and its visual is named v plus that number, starting at cell
        // 2 * i: zone 1 has right 11 and visual v11 at cell 2. The name ties each visual to its
        // zone for the check below.
        for (size_t i = 0; i < c.zones.size(); ++i) {
            const std::string right = std::to_string(10 + i);
            zones += "<zone name=\"" + c.zones[i] + "\" right=\"" + right + "\" bottom=\"5\"/>";
            visuals += "<Element name=\"v" + right + "\" start=\"" + std::to_string(2 * i) +
                       "\" duration=\"2\" zone=\"" + c.zones[i] + "\"/>";
        }
        writeFile(projectFolder() + "Project.xml", "<project><zones>" + zones + "</zones></project>");
        // Emptied and made again so no sequence file of an earlier case is read.
        std::filesystem::remove_all(sequencesFolder());
        std::filesystem::create_directories(sequencesFolder());
        writeFile(sequencesFolder() + "Show.sxml", "<Sequence><Layer index=\"0\">" + visuals + "</Layer></Sequence>");

        // The second pass reads after the save at the end of the first, with the project file
        // holding the names as written and Show.sxml still holding the whole ones.
        for (const char* read : {"as found", "after the project is saved"}) {
            restart();
            service->loadCurrentProject();
            ASSERT_EQ(application->getZones().size(), c.zones.size()) << c.what << ", " << read;
            std::set<std::string> names;
            for (auto& entry : application->getZones()) {
                names.insert(entry.second->getName());
                // Every name the model holds fits the bound, on both passes.
                EXPECT_LE(entry.second->getName().size(), Application::MaxZoneNameBytes) << c.what;
            }
            // A set drops equal names, so its size matches the zone count only when no two zones
            // share a name.
            EXPECT_EQ(names.size(), c.zones.size()) << c.what << ", " << read << ": every zone keeps a name of its own";
            Sequence* show = application->getSequenceByName("Show");
            ASSERT_TRUE(show) << c.what << ", " << read;
            ASSERT_EQ(show->getLayer(0)->getElementsCount(), static_cast<int>(c.zones.size())) << c.what;
            for (int i = 0; i < show->getLayer(0)->getElementsCount(); ++i) {
                VisualPositionElement* visual = show->getLayer(0)->getVisualElement(i);
                // The visual's zone id must lead to a zone of the model.
                auto zone = application->getZones().find(visual->getVisualSettings().getZoneId());
                ASSERT_NE(zone, application->getZones().end()) << c.what << ", " << read << ", " << visual->getName();
                // Right was written as 10 + i for zone i, so the visual's name rebuilt from its
                // zone's right tells which zone it landed in.
                EXPECT_EQ("v" + std::to_string(zone->second->getRight()), visual->getName())
                    << c.what << ", " << read << ": the visual is in its own zone";
            }
            // Saves the project, which the second pass then reads.
            service->persistsCurrentProject();
        }
    }
}
