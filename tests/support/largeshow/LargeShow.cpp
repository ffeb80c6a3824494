/*
 * Writes a large synthetic show into a home folder as the files the program reads: settings naming
 * the project, a mapping of Trell-Net nodes with one element per window, device settings tying
 * each window to a node output, a project with deck cells and zones, and sequence files whose
 * visuals name media. Each text builder returns a whole file as a string. write runs makeMedia
 * first because the sequences name the paths it collects, then writes each file through writeText
 * in a fixed order and stops at the first failure. Window index w means node w / outputsPerNode,
 * output w % outputsPerNode in both the mapping and the device settings.
 */
#include "LargeShow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QString>

namespace fs = std::filesystem;

namespace {

// The node the show is made of: 32 outputs of the WS2812 format, as the
// plug-in writes a node it has met.
const unsigned kFirstNodeId = 10001;
// Written into the mapping's node and element tags and also packed into each device's unique id,
// so the two files name the same hardware.
const unsigned kManufacturer = 34;
const int kFormatId = 842543410;
const char* const kFormatString = "2182";
const char* const kFormatDescription = "3 wires W2812 familly 5V 800Khz";
// Each window's LEDs and its place on the mapping (in mapping pixels).
const int kWindowLedsWide = 16;
const int kWindowLedsHigh = 8;
// Equal to the LED counts, so each window covers one mapping pixel per LED.
const int kWindowWidth = 16;
const int kWindowHeight = 8;
// Host device ids of the windows, clear of the ids a new model hands out first.
const long long kFirstDeviceId = 100000;
// Size of every generated still picture, whatever the mapping size.
const int kImageWidth = 1920;
const int kImageHeight = 1080;
// Layers of each sequence other than the active one, which spreads over kActiveLayers instead.
const int kSequenceLayers = 4;

// Only an absolute value of the variable is taken; an unset, empty or relative value falls back to
// home plus the fallback, matching how the program resolves its folders.
std::string xdgFolder(const std::string& home, const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? std::string(value) : home + "/" + fallback;
}

// The directory error is ignored on purpose: a parent that cannot be made shows up as a failed
// write, which the stream state after close catches and reports with the path.
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) error = "could not write " + path.string();
    return static_cast<bool>(file);
}

// Formats like printf into a string.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // The first call only measures: with a null buffer snprintf returns the length the text needs,
    // and a negative result leaves an empty string.
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The size passed is one more than the string's length because snprintf always writes a
    // terminating zero, which lands on the string's own terminator slot.
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

// The grid the windows are laid on: as square as the count allows.
struct Grid {
    int columns;
    int rows;
    // Columns are the rounded-up square root and rows the rounded-up quotient, so for 16384
    // windows both are 128, and for 10 windows 4 columns by 3 rows leaves two cells of the last
    // row empty.
    explicit Grid(int windows)
        : columns(std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(windows)))))),
          rows((windows + columns - 1) / columns) {}
    int width() const { return columns * kWindowWidth; }
    int height() const { return rows * kWindowHeight; }
};

// Node id in the low 32 bits, manufacturer from bit 32, output from bit 40; node 10001 output 2
// gives 10001 | 34 << 32 | 2 << 40.
unsigned long long trellNetUniqueId(unsigned node, int output) {
    return static_cast<unsigned long long>(node) | static_cast<unsigned long long>(kManufacturer) << 32 |
           static_cast<unsigned long long>(output) << 40;
}

// "Mapping.trn" as the Trell-Net plug-in saves it.
std::string mappingText(const LargeShowSize& size) {
    const Grid grid(size.windows());
    std::string text = format("<Mapping name=\"Untitled\" version=\"1.0\" resolution=\"%d,%d\" filtermode=\"%s\" >\n",
                              grid.width(), grid.height(), "bilinear");
    // Every node is listed with all its outputs before any element refers to them.
    for (int node = 0; node < size.nodes; ++node) {
        text += "\t<Node>\n";
        text += format("\t\t<Trell-Net id=\"%u\" manufacturer=\"%u\"></Trell-Net>\n", kFirstNodeId + node, kManufacturer);
        text += format("\t\t<num_outputs>%d</num_outputs>\n", size.outputsPerNode);
        text += "\t\t<type>3</type>\n\t\t<version>1,2</version>\n\t\t<numformats>1</numformats>\n"
                "\t\t<groupsize>4</groupsize>\n";
        text += format("\t\t<Format>\n\t\t\t<formatid>%d</formatid>\n\t\t\t<formatstring>%s</formatstring>\n"
                       "\t\t\t<formatdescription>%s</formatdescription>\n\t\t</Format>\n",
                       kFormatId, kFormatString, kFormatDescription);
        for (int output = 0; output < size.outputsPerNode; ++output)
            text += format("\t\t<Output>\n\t\t\t<index>%d</index>\n\t\t\t<size>%d,%d</size>\n"
                           "\t\t\t<formatid>%d</formatid>\n\t\t\t<formatstring>%s</formatstring>\n\t\t</Output>\n",
                           output, kWindowLedsWide, kWindowLedsHigh, kFormatId, kFormatString);
        text += "\t</Node>\n";
    }
    for (int window = 0; window < size.windows(); ++window) {
        const int column = window % grid.columns, row = window / grid.columns;
        // Centres and sizes are in mapping pixels times 256, printed as five hex digits: window 0
        // has its centre at 0x00800,0x00400 and size 0x01000,0x00800.
        const unsigned centreX = static_cast<unsigned>((column * kWindowWidth + kWindowWidth / 2) * 256);
        const unsigned centreY = static_cast<unsigned>((row * kWindowHeight + kWindowHeight / 2) * 256);
        text += "\t<Element>\n\t\t<VideoMapping>\n";
        text += format("\t\t\t<center>0x%05x,0x%05x</center>\n\t\t\t<size>0x%05x,0x%05x</size>\n", centreX, centreY,
                       static_cast<unsigned>(kWindowWidth * 256), static_cast<unsigned>(kWindowHeight * 256));
        text += "\t\t\t<rotation>0</rotation>\n\t\t\t<horizontalflip>false</horizontalflip>\n"
                "\t\t\t<verticalflip>false</verticalflip>\n\t\t\t<filtermode>bilinear</filtermode>\n"
                "\t\t</VideoMapping>\n";
        // Windows fill a node's outputs before moving on, so window 33 with 32 outputs per node is
        // output 1 of node 10002.
        text += format("\t\t<Trell-Net id=\"%u\" manufacturer=\"%u\">\n\t\t\t<output>%d</output>\n"
                       "\t\t\t<segment>0</segment>\n\t\t\t<size>%d,%d</size>\n\t\t</Trell-Net>\n",
                       kFirstNodeId + window / size.outputsPerNode, kManufacturer, window % size.outputsPerNode,
                       kWindowLedsWide, kWindowLedsHigh);
        text += "\t\t<Template id=\"-1\">\n\t\t\t<position>0,0</position>\n\t\t</Template>\n\t</Element>\n";
    }
    text += "</Mapping>\n";
    return text;
}

// "localSettings.xml" as the program saves it: a name and a device id for each window.
std::string deviceSettingsText(const LargeShowSize& size) {
    std::string names, ids;
    for (int window = 0; window < size.windows(); ++window) {
        // Same split of the window index as the mapping, so each device's trellnet_id matches the
        // node and output its element names; window 33 becomes device 100033 named node 002 output
        // 02.
        const int node = window / size.outputsPerNode, output = window % size.outputsPerNode;
        const long long id = kFirstDeviceId + window;
        names += format("        <device id=\"%lld\" custom_name=\"Facade node %03d output %02d\" />\n", id, node + 1,
                        output + 1);
        ids += format("        <device id=\"%lld\" trellnet_id=\"%llu\" />\n", id,
                      trellNetUniqueId(kFirstNodeId + node, output));
    }
    return "<device_settings>\n    <custom_device_names>\n" + names + "    </custom_device_names>\n" +
           "    <trellnet_devices>\n" + ids + "    </trellnet_devices>\n</device_settings>\n";
}

// Numbered from 1 with three digits, so index 0 is "Zone 001".
std::string zoneName(int index) { return format("Zone %03d", index + 1); }

// "Project.xml" as the program saves it: the active sequence, the sequences in
// the deck cells one after the other, the zones on a grid over the mapping.
std::string projectText(const LargeShowSize& size) {
    const Grid grid(size.windows());
    // 16 banks of 36 cells give 576 slots; sequence index bank * 36 + cell, so sequence 40 lands
    // in bank 1 cell 4, and sequences past 575 get no cell.
    const int banks = 16, cells = 36;
    std::string text = "<?xml version=\"1.0\" ?>\n<project>\n";
    text += format("    <active_sequence_name>%s</active_sequence_name>\n", LargeShow::kActiveSequence);
    text += "    <deck_cell_sequence_mappings>\n";
    for (int bank = 0; bank < banks; ++bank) {
        std::string cellLines;
        for (int cell = 0; cell < cells; ++cell) {
            const int sequence = bank * cells + cell;
            if (sequence < size.sequences)
                cellLines += format("            <cell number=\"%d\" mapped_sequence=\"%s\" />\n", cell,
                                    LargeShow::sequenceName(sequence).c_str());
        }
        // A bank with no mapped sequence is still written, as an empty self-closing element.
        text += cellLines.empty() ? format("        <bank number=\"%d\" />\n", bank)
                                  : format("        <bank number=\"%d\">\n", bank) + cellLines + "        </bank>\n";
    }
    text += "    </deck_cell_sequence_mappings>\n    <zones>\n";
    // Zones lie on a side-by-side square; 256 zones give side 16, and a count that is not a square
    // leaves the last rows partly filled.
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(size.zones)))));
    for (int zone = 0; zone < size.zones; ++zone) {
        // Edges come from integer division of the whole extent, so each zone's right edge equals
        // its neighbour's left edge with no gap or overlap; a 2048-wide mapping gives 128-pixel
        // zones.
        const int left = (zone % side) * grid.width() / side, top = (zone / side) * grid.height() / side;
        const int right = (zone % side + 1) * grid.width() / side, bottom = (zone / side + 1) * grid.height() / side;
        text += format("        <zone name=\"%s\" top=\"%d\" left=\"%d\" bottom=\"%d\" right=\"%d\" visible=\"1\" />\n",
                       zoneName(zone).c_str(), top, left, bottom, right);
    }
    text += "    </zones>\n    <freeze>0</freeze>\n    <blackout>0</blackout>\n"
            "    <selected_effect_enabled>0</selected_effect_enabled>\n    <shared_mapping>0</shared_mapping>\n"
            "</project>\n";
    return text;
}

enum class Kind { Video, Image, Pattern };

struct Media {
    std::vector<std::string> videos, images, patterns;
};

// One visual as the sequence writer writes it.
std::string visualLine(Kind kind, int number, int start, int zone, const Media& media, const LargeShowSize& size) {
    // Relies on media holding at least one file of the visual's kind, since the index is taken
    // modulo that count.
    const std::string* name = nullptr;
    int type = 2;  // a file anywhere, by its path
    switch (kind) {
    case Kind::Video:
        // Visual numbers wrap round the files, so with 20 videos the 21st video visual reuses the
        // first file.
        name = &media.videos[static_cast<size_t>(number) % media.videos.size()];
        break;
    case Kind::Image:
        name = &media.images[static_cast<size_t>(number) % media.images.size()];
        break;
    case Kind::Pattern:
        name = &media.patterns[static_cast<size_t>(number) % media.patterns.size()];
        // Patterns are named by file name alone, with type 1, while videos and images carry full
        // paths with type 2.
        type = 1;
        break;
    }
    // The zone index wraps round the zone count, and max guards the modulo when there are no
    // zones.
    std::string line = format(
        "        <Element name=\"%s\" start=\"%d\" duration=\"%d\" type=\"%d\" color=\"0\" zone=\"%s\" playMode=\"0\""
        " playTimes=\"1\" layerOccupied=\"0\" copyMode=\"1\" transparency=\"128\" maskMode=\"0\" maskFilterType=\"0\""
        " maskCenter=\"0\" maskWidth=\"0\" maskSlope=\"0\"",
        name->c_str(), start, LargeShow::kCellsPerVisual, type, zoneName(zone % std::max(1, size.zones)).c_str());
    if (kind == Kind::Pattern)
        line += " textSupported=\"0\" rotationSupported=\"0\" shapeSupported=\"0\" colorsNumberSupported=\"0\"";
    return line + " />\n";
}

// A sequence of the visuals, the n-th on layer n % layers, each starting where
// the one before it on its layer ends.
std::string sequenceText(const std::vector<Kind>& kinds, int layers, int firstZone, const Media& media,
                         const LargeShowSize& size) {
    std::vector<std::string> layerLines(static_cast<size_t>(layers));
    int counts[3] = {0, 0, 0};
    for (size_t n = 0; n < kinds.size(); ++n) {
        // Visuals go round the layers in turn and each pass of the layers moves two cells on: with
        // 8 layers, visuals 0 to 7 start at cell 0 and visuals 8 to 15 at cell 2.
        const int layer = static_cast<int>(n % static_cast<size_t>(layers));
        const int start = static_cast<int>(n / static_cast<size_t>(layers)) * LargeShow::kCellsPerVisual;
        // A separate counter per kind makes each kind walk its own file list from the start,
        // independent of how kinds are mixed.
        int& number = counts[static_cast<int>(kinds[n])];
        layerLines[static_cast<size_t>(layer)] +=
            visualLine(kinds[n], number++, start, firstZone + static_cast<int>(n), media, size);
    }
    std::string text = "<?xml version=\"1.0\" ?>\n<Sequence>\n";
    for (int layer = 0; layer < layers; ++layer)
        text += format("    <Layer index=\"%d\" enabled=\"1\">\n", layer) + layerLines[static_cast<size_t>(layer)] +
                "    </Layer>\n";
    return text + "</Sequence>\n";
}

// The kinds in turn while each has visuals left.
std::vector<Kind> interleaved(int videos, int images, int patterns) {
    std::vector<Kind> kinds;
    // Runs to the largest count so the longest list is not cut short; counts 2, 1, 0 give video,
    // image, video.
    for (int n = 0; n < std::max({videos, images, patterns}); ++n) {
        if (n < videos) kinds.push_back(Kind::Video);
        if (n < images) kinds.push_back(Kind::Image);
        if (n < patterns) kinds.push_back(Kind::Pattern);
    }
    return kinds;
}

// A still picture of its own for each file: a gradient turned by the index.
bool writeImage(const std::string& path, int index) {
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    // Multiples of the shift per channel make each index's colours differ; the mask wraps every
    // channel into 0 to 255.
    const int shift = index * 37;
    for (int y = 0; y < kImageHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kImageWidth; ++x)
            line[x] = qRgb((x * 255 / kImageWidth + shift) & 0xFF, (y * 255 / kImageHeight + 2 * shift) & 0xFF,
                           (255 - x * 255 / kImageWidth + 3 * shift) & 0xFF);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

bool makeMedia(const fs::path& folder, const LargeShowSize& size, const LargeShowSources& sources, Media& media,
               std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Checked before any copy because the modulo below needs at least one source video.
    if (sources.videos.empty()) {
        error = "no video to copy";
        return false;
    }
    for (int n = 0; n < size.videoFiles; ++n) {
        const fs::path source = sources.videos[static_cast<size_t>(n) % sources.videos.size()];
        // Source videos are reused in turn and keep their extension: with 3 sources, video-04 is a
        // copy of the first again.
        const fs::path target = folder / format("video-%02d%s", n + 1, source.extension().string().c_str());
        if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) {
            error = "could not copy " + source.string() + ": " + ec.message();
            return false;
        }
        media.videos.push_back(target.string());
    }
    for (int n = 0; n < size.imageFiles; ++n) {
        const std::string target = (folder / format("picture-%02d.png", n + 1)).string();
        if (!writeImage(target, n)) {
            error = "could not write " + target;
            return false;
        }
        media.images.push_back(target);
    }
    // An unreadable folder yields no entries here and ends as the empty-patterns error below.
    for (const auto& entry : fs::directory_iterator(sources.patternsFolder, ec))
        if (entry.path().extension() == ".ks") media.patterns.push_back(entry.path().filename().string());
    // Sorting gives the same visual-to-pattern assignment on every run, whatever order the
    // directory lists.
    std::sort(media.patterns.begin(), media.patterns.end());
    if (media.patterns.empty()) {
        error = "no pattern in " + sources.patternsFolder;
        return false;
    }
    return true;
}

}  // namespace

LargeShowSources LargeShowSources::fromBuild() {
    LargeShowSources sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(LUMIVANE_SHOW_VIDEOS_DIR, error))
        sources.videos.push_back(entry.path().string());
    // Sorted so the copies video-01, video-02, ... come from the same sources on every run.
    std::sort(sources.videos.begin(), sources.videos.end());
    sources.patternsFolder = LUMIVANE_SHOW_PATTERNS_DIR;
    return sources;
}

LargeShowSize LargeShowSize::scaled(double factor) {
    LargeShowSize size;
    // Each scaled count is rounded to nearest and kept at least one; outputsPerNode,
    // visualsPerSequence and patternSequences keep their full values, so a factor of 0.25 gives
    // 128 nodes, 13 sequences (12.5 rounded) and 250 visuals of each kind.
    auto scale = [factor](int& count) { count = std::max(1, static_cast<int>(std::lround(count * factor))); };
    for (int* count : {&size.nodes, &size.zones, &size.sequences, &size.videoVisuals, &size.imageVisuals,
                       &size.patternVisuals, &size.videoFiles, &size.imageFiles})
        scale(*count);
    return size;
}

namespace LargeShow {

std::string sequenceName(int index) { return format("Sequence %02d", index + 1); }

int lastActiveStartCell(const LargeShowSize& size) {
    // Same start rule as sequenceText: 3000 active visuals put the last one at 2999 / 8 * 2 = cell
    // 748.
    return (std::max(1, size.activeVisuals()) - 1) / kActiveLayers * kCellsPerVisual;
}

std::string projectFolder(const std::string& home) {
    // Ends with a slash so callers can append file names directly.
    return xdgFolder(home, "XDG_DATA_HOME", ".local/share") + "/Zandrel/Lumivane/Projects/" + kProject + "/";
}

std::string write(const std::string& home, const LargeShowSize& size, const LargeShowSources& sources) {
    std::string error;
    Media media;
    // Media come first: the sequence files need the paths it gathers, and nothing else is written
    // if it fails.
    if (!makeMedia(fs::path(home) / "Show media", size, sources, media, error)) return error;
    const fs::path project = projectFolder(home);
    const fs::path sequences = project / "Sequences";
    const std::string settings = xdgFolder(home, "XDG_CONFIG_HOME", ".config") + "/Lumivane/Settings.xml";
    // The chained && stops at the first failed write, leaving that write's message in error.
    bool written =
        writeText(settings, format("<?xml version=\"1.0\" ?>\n<Application>\n    <project>%s</project>\n</Application>\n",
                                   kProject),
                  error) &&
        writeText(project / "Mapping.trn", mappingText(size), error) &&
        writeText(project / "localSettings.xml", deviceSettingsText(size), error) &&
        writeText(project / "Project.xml", projectText(size), error) &&
        writeText(sequences / (std::string(kActiveSequence) + ".sxml"),
                  sequenceText(interleaved(size.videoVisuals, size.imageVisuals, size.patternVisuals), kActiveLayers,
                               0, media, size),
                  error);
    // The three kinds share a sequence's visuals with the remainder going to videos: 100 gives 34
    // videos, 33 images and 33 patterns.
    const int third = size.visualsPerSequence / 3;
    const std::vector<Kind> kinds = size.patternSequences
                                        ? interleaved(0, 0, size.visualsPerSequence)
                                        : interleaved(size.visualsPerSequence - 2 * third, third, third);
    // Each sequence reuses the same kinds but starts at its own zone offset n, and the loop is
    // skipped entirely once an earlier write has failed.
    for (int n = 0; written && n < size.sequences; ++n)
        written = writeText(sequences / (sequenceName(n) + ".sxml"),
                            sequenceText(kinds, kSequenceLayers, n, media, size), error);
    // error is only ever set on failure, so an empty string means every file was written.
    return error;
}

}  // namespace LargeShow
