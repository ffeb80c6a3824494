// Every file the program writes, it reads again: a model read from the
// costliest file each reader accepts (open-ended lists at their bounds, names
// at their longest and made of characters the writer escapes, default values
// left out so that the writer adds them) is saved by the program's own writer
// within the size its reader takes, and read back whole. One step past a
// count bound and the reader refuses the file, names it and leaves it as it
// is; a template description one byte too long is cut, named in the log, and
// the rest of the file read.

#include "PersistenceFixture.h"

#include <functional>
#include <sys/stat.h>

#include "NotebridgeServices.h"
#include "model/KeyMappingTemplate.h"
#include "model/Sequence.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

namespace {

// TinyXML writes each of these as an entity of up to six bytes.
std::string escaped(size_t bytes) { return std::string(bytes, '\''); }

std::string repeated(size_t count, const std::function<std::string(size_t)>& item) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += item(i);
    return text;
}

long sizeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

}  // namespace

class SavedFilesReadAgain : public PersistenceTest {
protected:
    void restart() { restartWithProject("Large"); }

    // A sequence of `visuals` video visuals of the shortest form, read and
    // saved as the program does; the saved file's size, or -1 when refused.
    long savedSequenceSize(size_t visuals, const std::string& name) {
        writeFile(sequencesFolder() + name,
                  "<Sequence><Layer index=\"0\">" + repeated(visuals, [](size_t) { return "<Element name=\"\"/>"; }) +
                      "</Layer></Sequence>");
        std::unique_ptr<Sequence> read(service->loadSequence(sequencesFolder(), name));
        if (!read) return -1;
        const std::string saved = sequencesFolder() + "Saved.sxml";
        if (!SequencePersister(saved, "Saved.sxml").persistSequence(read.get())) return -1;
        return sizeOf(saved);
    }
};

TEST_F(SavedFilesReadAgain, TheCostliestFileEachReaderAcceptsIsSavedWithinItsLimitAndReadBack) {
    restart();
    // A sequence is bounded by its written size: as many of the shortest
    // visuals as the writer puts within the limit.
    const long one = savedSequenceSize(1, "One.sxml"), two = savedSequenceSize(2, "Two.sxml");
    ASSERT_GT(one, 0);
    ASSERT_GT(two, one);
    const long perVisual = two - one;
    const size_t mostVisuals = static_cast<size_t>((kMaxSequenceFileSize - (one - perVisual)) / perVisual);
    const std::string longestSequence = escaped(255 - 5);
    writeFile(sequencesFolder() + longestSequence + ".sxml", "<Sequence/>");
    Sequence* sequence = nullptr;
    const std::string imported = home.path() + "/import/Pads.xml";

    struct Kind {
        const char* name;
        std::string path;  // the file read
        long limit;
        std::function<std::string(bool past)> text;  // at the bounds, or one step past them
        std::function<void()> read;
        std::function<size_t()> held;  // what the model holds of the bounded list
        size_t expected;
        std::function<std::string()> save;  // the program's writer; the path it wrote
        size_t pastHeld = 0;  // what is held of the file one step past the bounds; 0: refused
    } kinds[] = {
        {"settings: disabled MIDI devices", settingsFile(), kMaxXmlFileSize,
         [](bool past) {
             return "<Application><disabled_midi_devices>" +
                    repeated(Application::MaxDisabledMidiDevices + past,
                             [](size_t) { return "<midi_device name=\"" + escaped(kMaxMidiDeviceNameBytes) + "\"/>"; }) +
                    "</disabled_midi_devices></Application>";
         },
         [&] { service->loadApplication(); }, [&] { return application->getDisabledDevices().size(); },
         Application::MaxDisabledMidiDevices,
         [&] {
             service->persistApplication();
             return settingsFile();
         }},
        {"project: zones", projectFolder() + "Project.xml", kMaxProjectFileSize,
         [&](bool past) {
             // Every cell of every bank holds the sequence of the longest name.
             std::string cells = "<deck_cell_sequence_mappings>";
             for (int bank = 0; bank < 16; ++bank)
                 cells += "<bank number=\"" + std::to_string(bank) + "\">" +
                          repeated(36, [&](size_t cell) {
                              return "<cell number=\"" + std::to_string(cell) + "\" mapped_sequence=\"" +
                                     longestSequence + "\"/>";
                          }) +
                          "</bank>";
             cells += "</deck_cell_sequence_mappings>";
             return "<project><active_sequence_name>" + longestSequence + "</active_sequence_name>" + cells +
                    "<zones>" +
                    repeated(Application::MaxZones + past,
                             [&](size_t) { return "<zone name=\"" + escaped(Application::MaxZoneNameBytes) + "\"/>"; }) +
                    "</zones></project>";
         },
         [&] { service->loadCurrentProject(); }, [&] { return application->getZones().size(); }, Application::MaxZones,
         [&] {
             service->persistsCurrentProject();
             return projectFolder() + "Project.xml";
         }},
        {"device settings: custom names", projectFolder() + "localSettings.xml", kMaxDeviceFileSize,
         [](bool past) {
             return "<device_settings><custom_device_names>" +
                    repeated(Application::MaxCustomDeviceNames + past,
                             [](size_t i) {
                                 return "<device id=\"" + std::to_string(i + (1ULL << 62) - Application::MaxCustomDeviceNames) +
                                        "\" custom_name=\"" + escaped(Application::MaxCustomNameBytes) + "\"/>";
                             }) +
                    "</custom_device_names></device_settings>";
         },
         [&] {
             writeFile(projectFolder() + "Project.xml", "<project/>");
             service->loadCurrentProject();
         },
         [&] { return application->getCustomNames().size(); }, Application::MaxCustomDeviceNames,
         [&] {
             service->persistsCurrentProject();
             return projectFolder() + "localSettings.xml";
         }},
        {"sequence: visuals", sequencesFolder() + "Show.sxml", kMaxSequenceFileSize,
         [&](bool past) {
             return "<Sequence><Layer index=\"0\">" +
                    repeated(mostVisuals + past, [](size_t) { return "<Element name=\"\"/>"; }) + "</Layer></Sequence>";
         },
         [&] {
             delete sequence;
             sequence = service->loadSequence(sequencesFolder(), "Show.sxml");
         },
         [&] { return sequence ? static_cast<size_t>(sequence->getLayer(0)->getElementsCount()) : 0; }, mostVisuals,
         [&] {
             SequencePersister(sequencesFolder() + "Show.sxml", "Show.sxml").persistSequence(sequence);
             return sequencesFolder() + "Show.sxml";
         }},
        {"key-mapping template: description", imported, kMaxXmlFileSize,
         [](bool past) {
             return "<Key_Mappings description=\"" + escaped(KeyMappingTemplate::MaxDescriptionBytes + past) +
                    "\"><deck_a_keyboard_mapping>" +
                    repeated(36, [](size_t i) { return "<cell number=\"" + std::to_string(i) + "\" key=\"" +
                                                       std::to_string(1000 + i) + "\" midi_channel=\"1\"/>"; }) +
                    "</deck_a_keyboard_mapping></Key_Mappings>";
         },
         [&] {
             std::filesystem::remove_all(templatesFolder());
             service->importKeyMappingTemplate(imported);
         },
         [&] {
             auto& templates = application->getKeyMappingTemplates();
             auto found = templates.find("Pads");
             return found == templates.end() ? 0 : found->second->getDescription().size();
         },
         KeyMappingTemplate::MaxDescriptionBytes,
         [&] {
             // The import saved it into the templates folder; that copy is read from now on.
             return templatesFolder() + "Pads.xml";
         },
         KeyMappingTemplate::MaxDescriptionBytes},
    };
    for (Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        restart();
        writeFile(kind.path, kind.text(false));
        kind.read();
        ASSERT_EQ(kind.held(), kind.expected) << "the file at the bounds is read whole" << logger->all();
        const std::string saved = kind.save();
        const long size = sizeOf(saved);
        EXPECT_GT(size, 0);
        EXPECT_LE(size, kind.limit) << "saved at " << size << " bytes";

        if (saved != kind.path) std::filesystem::copy_file(saved, kind.path, std::filesystem::copy_options::overwrite_existing);
        restart();
        logger->clear();
        kind.read();
        EXPECT_EQ(kind.held(), kind.expected) << "the saved file is read back whole" << logger->all();

        const std::string past = kind.text(true);
        writeFile(kind.path, past);
        restart();
        logger->clear();
        kind.read();
        EXPECT_EQ(kind.held(), kind.pastHeld) << "one step past the bounds (0: the file is refused)";
        EXPECT_TRUE(logger->contains(kind.path)) << logger->all();
        EXPECT_TRUE(readFile(kind.path) == past) << "the file read is left as it is";
    }
    delete sequence;
}
