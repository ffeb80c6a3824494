// The mapping file "Mapping.trn" and the preferences file "Trell-Net.xml": the
// exact text written, reading it back, values out of range, failed writes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "NetworkLab.h"
#include "ProjectFolderTest.h"
#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetServer.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "TrellNetTestHelpers.h"

namespace {

// Checks the Trell-Net mapping file and preferences file through three routes: the server's own
// SaveMapping and LoadMapping with callbacks, the recording callbacks that collect each parsed
// record into a Loaded, and the plug-in's function table from the built shared library.
// buildGolden builds a mapping through the server's entry points, and kGolden is the exact text
// SaveMapping must write for it; several tests compare saved files to kGolden byte for byte. Each
// test works in the fixture's path and folder, and uses log to check what the server reported.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The plug-in's own loader callbacks, with the server as the context.
void globalsInto(void* c, const TrellMappingGlobals& g) { static_cast<TrellServer*>(c)->setMappingGlobals(g); }
// These forward each record to the server's XML entry points, so a file loaded through them fills
// the same tables as a mapping built by hand; tests pass nullptr for templates, and a server
// loaded that way ends with none.
void deviceInto(void* c, const TrellDeviceSetUp& s) { static_cast<TrellServer*>(c)->addDeviceFromXML(s); }
void interfaceInto(void* c, const TrellInterfaceSetUp& s) { static_cast<TrellServer*>(c)->addInterfaceFromXML(s); }

// Keeps every callback's record in call order, with no server in between, so a test sees exactly
// what the parser produced.
struct Loaded {
    std::vector<TrellMappingGlobals> globals;
    std::vector<TrellDeviceSetUp> devices;
    std::vector<TrellInterfaceSetUp> interfaces;
    std::vector<TrellTemplateSetUp> templates;
};
void recordGlobals(void* c, const TrellMappingGlobals& g) { static_cast<Loaded*>(c)->globals.push_back(g); }
void recordDevice(void* c, const TrellDeviceSetUp& s) { static_cast<Loaded*>(c)->devices.push_back(s); }
void recordInterface(void* c, const TrellInterfaceSetUp& s) { static_cast<Loaded*>(c)->interfaces.push_back(s); }
void recordTemplate(void* c, const TrellTemplateSetUp& s) { static_cast<Loaded*>(c)->templates.push_back(s); }

// LoadMapping takes the callbacks in the order globals, devices, templates, interfaces, which
// differs from the field order of Loaded; the result is 0 on success and -1 on the failures tested
// below.
int loadAll(const std::string& path, Loaded& out) {
    return LoadMapping(recordGlobals, recordDevice, recordTemplate, recordInterface, path.c_str(), &out);
}

// In decimal this is 842543410, the formatid value kGolden expects.
constexpr uint32_t k2812 = 0x32383132;  // "2812" as the node sends it

// Every other field stays zero; template_id -1 means no template, which SaveMapping writes as a
// Template element with position 0,0. Centre and size use the mapping's units of 256 per pixel of
// the resolution, as AutoMap's grid below shows.
TrellDeviceSetUp placement(int32_t device, int32_t maker, int32_t output, int32_t cx, int32_t cy, int32_t w,
                           int32_t h) {
    TrellDeviceSetUp s{};
    s.device_id = device;
    s.manufacturer_id = maker;
    s.output = output;
    s.center_x = cx, s.center_y = cy, s.width = w, s.height = h;
    s.template_id = -1;
    return s;
}

// Nodes come before elements; centres and sizes are written in hexadecimal with at least five
// digits, and a negative centre is written as its 32-bit pattern, so -256 becomes 0xffffff00. The
// device id stored as a negative int32_t is written unsigned as 3000000000.
const char* const kGolden =
    "<Mapping name=\"Untitled\" version=\"1.0\" resolution=\"320,240\" filtermode=\"bilinear\" >\n"
    "\t<Node>\n"
    "\t\t<Trell-Net id=\"4001\" manufacturer=\"7\"></Trell-Net>\n"
    "\t\t<num_outputs>2</num_outputs>\n"
    "\t\t<type>3</type>\n"
    "\t\t<version>1,2</version>\n"
    "\t\t<numformats>1</numformats>\n"
    "\t\t<groupsize>4</groupsize>\n"
    "\t\t<Format>\n"
    "\t\t\t<formatid>842543410</formatid>\n"
    "\t\t\t<formatstring>2182</formatstring>\n"
    "\t\t\t<formatdescription>3 wires W2812 familly 5V 800Khz</formatdescription>\n"
    "\t\t</Format>\n"
    "\t\t<Output>\n"
    "\t\t\t<index>0</index>\n"
    "\t\t\t<size>100,1</size>\n"
    "\t\t\t<formatid>842543410</formatid>\n"
    "\t\t\t<formatstring>2182</formatstring>\n"
    "\t\t</Output>\n"
    "\t\t<Output>\n"
    "\t\t\t<index>1</index>\n"
    "\t\t\t<size>50,1</size>\n"
    "\t\t\t<formatid>842543410</formatid>\n"
    "\t\t\t<formatstring>2182</formatstring>\n"
    "\t\t</Output>\n"
    "\t</Node>\n"
    "\t<Element>\n"
    "\t\t<VideoMapping>\n"
    "\t\t\t<center>0x00200,0x00100</center>\n"
    "\t\t\t<size>0x01000,0x00100</size>\n"
    "\t\t\t<rotation>90</rotation>\n"
    "\t\t\t<horizontalflip>true</horizontalflip>\n"
    "\t\t\t<verticalflip>false</verticalflip>\n"
    "\t\t\t<filtermode>bilinear</filtermode>\n"
    "\t\t</VideoMapping>\n"
    "\t\t<Trell-Net id=\"4001\" manufacturer=\"7\">\n"
    "\t\t\t<output>0</output>\n"
    "\t\t\t<segment>0</segment>\n"
    "\t\t\t<size>100,1</size>\n"
    "\t\t</Trell-Net>\n"
    "\t\t<Template id=\"-1\">\n"
    "\t\t\t<position>0,0</position>\n"
    "\t\t</Template>\n"
    "\t</Element>\n"
    "\t<Element>\n"
    "\t\t<VideoMapping>\n"
    "\t\t\t<center>0xffffff00,0x00800</center>\n"
    "\t\t\t<size>0x02000,0x01000</size>\n"
    "\t\t\t<rotation>0</rotation>\n"
    "\t\t\t<horizontalflip>false</horizontalflip>\n"
    "\t\t\t<verticalflip>true</verticalflip>\n"
    "\t\t\t<filtermode>bilinear</filtermode>\n"
    "\t\t</VideoMapping>\n"
    "\t\t<Trell-Net id=\"3000000000\" manufacturer=\"9\">\n"
    "\t\t\t<output>0</output>\n"
    "\t\t\t<segment>0</segment>\n"
    "\t\t\t<size>10,20</size>\n"
    "\t\t</Trell-Net>\n"
    "\t\t<Template id=\"-1\">\n"
    "\t\t\t<position>0,0</position>\n"
    "\t\t</Template>\n"
    "\t</Element>\n"
    "</Mapping>\n";

class TrellNetMappingFile : public ProjectFolderTest {
protected:
    // The mapping of the golden file, built through the server's own entry points.
    void buildGolden(TrellServer& server) {
        // Resolution 320x240 with filter mode 1, written as filtermode="bilinear"; node 4001 of
        // maker 7 has two outputs of 100 and 50 LEDs, both in the 2812 format.
        server.setMappingGlobals({320, 240, 1});
        TrellInterfaceSetUp node{};
        node.device_id = 4001;
        node.manufacturer_id = 7;
        node.num_outputs = 2;
        node.major = 1, node.minor = 2, node.interface_type = 3;
        node.num_formats = 1, node.group_size = 4;
        node.format_ids[0] = k2812;
        node.outputs[0] = {100, 1, k2812, 0, 0, 0, {}};
        node.outputs[1] = {50, 1, k2812, 0, 0, 0, {}};
        server.addInterfaceFromXML(node);
        // The first device sits on output 0 of node 4001; the second names a device with no node,
        // so it stands as an output of its own, and the reloaded server counts 3 outputs.
        TrellDeviceSetUp first = placement(4001, 7, 0, 0x200, 0x100, 0x1000, 0x100);
        first.rotation = 90;
        first.horizontal_flip = 1;
        first.pixel_width = 100, first.pixel_height = 1;
        server.addDeviceFromXML(first);
        // (int32_t)3000000000u is -1294967296, and the file must still show 3000000000.
        TrellDeviceSetUp plain = placement((int32_t)3000000000u, 9, 0, -256, 0x800, 0x2000, 0x1000);
        plain.vertical_flip = 1;
        plain.pixel_width = 10, plain.pixel_height = 20;
        server.addDeviceFromXML(plain);
    }

};

}  // namespace

// The first server is destroyed before the second reads the file. The reloaded mapping is then
// saved to Copy.trn, so the text must survive a full trip through the server's tables.
TEST_F(TrellNetMappingFile, WritesTheExactTextAndReadsItBackUnchanged) {
    {
        TrellServer server("");
        buildGolden(server);
        ASSERT_EQ(0, SaveMapping(&server, path.c_str()));
        EXPECT_EQ(kGolden, readText(path));
    }
    TrellServer again("");
    // filterMode 1 is what "bilinear" reads back as, matching the value set in buildGolden.
    ASSERT_EQ(0, LoadMapping(globalsInto, deviceInto, nullptr, interfaceInto, path.c_str(), &again));
    EXPECT_EQ(1, again.getNumInterfaces());
    EXPECT_EQ(3, again.getNumOutputs()) << "two outputs of the node and the plain device";
    EXPECT_EQ(320, again.mappingWidth());
    EXPECT_EQ(1, again.filterMode());
    const std::string copy = folder + "/Copy.trn";
    ASSERT_EQ(0, SaveMapping(&again, copy.c_str()));
    EXPECT_EQ(kGolden, readText(copy)) << "a file read and written again is unchanged";
}

// Each case pairs an output count with the grid AutoMap must choose: 6 outputs give 3 rows of 2, 7
// give one row of 7, and 0 outputs give 1 row of 0 columns.
TEST_F(TrellNetMappingFile, AutoMapLaysTheOutputsOnAGridInUniqueIdOrder) {
    struct Case {
        int outputs, rows, columns;
    } cases[] = {{0, 1, 0}, {3, 1, 3}, {6, 3, 2}, {7, 1, 7}, {12, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputs) + " outputs");
        TrellServer server("");
        server.setMappingGlobals({240, 120, 0});
        // Added out of order; the manufacturer id weighs more than the device id
        // in the unique id, so the two orders differ.
        for (int k = 0; k < c.outputs; ++k) {
            // With 3 outputs: k=0 is device 100 maker 2, k=1 is device 102 maker 1, k=2 is device
            // 101 maker 2. Sorted by unique id that is k=1, k=0, k=2. The shared placement and
            // rotation 30 must be replaced by AutoMap.
            TrellDeviceSetUp s = placement(100 + (k * 5) % c.outputs, k % 2 ? 1 : 2, 0, 512, 512, 256, 256);
            s.rotation = 30;
            server.addDeviceFromXML(s);
        }
        ASSERT_EQ(c.outputs, server.getNumOutputs());
        int rows = -1, columns = -1;
        AutoMap(&server, &rows, &columns);
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.columns, columns);

        // The expected order is rebuilt here: the k-th smallest unique id must be getSortIndex(k),
        // and that output must fill grid cell k, row by row.
        std::vector<std::pair<uint64_t, int>> byUniqueId;
        for (int k = 0; k < c.outputs; ++k) byUniqueId.emplace_back(server.getOutputUniqueID(k), k);
        std::sort(byUniqueId.begin(), byUniqueId.end());
        // With 6 outputs, sorted output 3 is row 1, column 1: left 30720, right 61440, top 10240,
        // bottom 20480.
        const int64_t W = 240 * 256, H = 120 * 256;
        for (int k = 0; k < c.outputs; ++k) {
            const int output = byUniqueId[(size_t)k].second;
            EXPECT_EQ(output, server.getSortIndex(k)) << "sort index " << k;
            const int row = k / c.columns, column = k % c.columns;
            const int left = (int)(W * column / c.columns), right = (int)(W * (column + 1) / c.columns);
            const int top = (int)(H * row / c.rows), bottom = (int)(H * (row + 1) / c.rows);
            int node = -1, window = -1;
            ASSERT_TRUE(server.getDeviceIndex(output, node, window));
            const TrellSamplingWindow& w = server.device(node)->windows_[window];
            // The corners run clockwise from top-left: top-left, top-right, bottom-right,
            // bottom-left.
            EXPECT_EQ((std::vector<int>{left, top, right, top, right, bottom, left, bottom}),
                      (std::vector<int>{w.x0, w.y0, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3}))
                << "output " << output << " in cell " << row << "," << column;
            TrellDeviceSetUp placed{};
            // The centre is the cell's left edge plus half its width with integer division, so odd
            // cell sizes round toward the left and top.
            ASSERT_EQ(0, server.setDeviceOutputPosition(output, placed));
            EXPECT_EQ(right - left, placed.width);
            EXPECT_EQ(bottom - top, placed.height);
            EXPECT_EQ(left + (right - left) / 2, placed.center_x);
            EXPECT_EQ(top + (bottom - top) / 2, placed.center_y);
            EXPECT_EQ(0, placed.rotation) << "a grid cell is not turned";
        }
        // One past the last output has no sort index; with 0 outputs this is index 0.
        EXPECT_EQ(-1, server.getSortIndex(c.outputs));
    }
}

// Both forms give the same element, since 0x00200 is 512 and 0x00010 is 16. In "0x0000a,3" only
// the first number has the prefix, and the width read is 10.
TEST_F(TrellNetMappingFile, CentresReadTheSameInHexadecimalAndDecimal) {
    const std::string forms[][2] = {{"0x00200,0x00100", "0x00010,0x00020"}, {"512,256", "16,32"}};
    for (const auto& form : forms) {
        writeText(path, "<Mapping resolution=\"64,48\" filtermode=\"normal\" >\n\t<Element>\n\t\t<VideoMapping>\n"
                        "\t\t\t<center>" + form[0] + "</center>\n\t\t\t<size>" + form[1] +
                            "</size>\n\t\t</VideoMapping>\n\t\t<Trell-Net id=\"5\" manufacturer=\"1\">\n"
                            "\t\t\t<size>0x0000a,3</size>\n\t\t</Trell-Net>\n\t</Element>\n</Mapping>\n");
        Loaded l;
        ASSERT_EQ(0, loadAll(path, l)) << form[0];
        ASSERT_EQ(1u, l.devices.size()) << form[0];
        EXPECT_EQ(512, l.devices[0].center_x) << form[0];
        EXPECT_EQ(256, l.devices[0].center_y) << form[0];
        EXPECT_EQ(16, l.devices[0].width) << form[0];
        EXPECT_EQ(32, l.devices[0].height) << form[0];
        EXPECT_EQ(10, l.devices[0].pixel_width) << form[0] << ": a size with an x anywhere is hexadecimal";
    }
}

// Templates enter only through addTemplateFromXML. The saved text writes the template's device
// record before its VideoMapping, with interspace and centre in hexadecimal and counts and pixel
// size in decimal. memcmp over the whole struct works because t started zero-filled.
TEST_F(TrellNetMappingFile, TemplatesAreWrittenAndReadButNotLoadedIntoTheServer) {
    TrellServer server("");
    TrellTemplateSetUp t{};
    t.template_id = 3, t.device_id = 77, t.manufacturer_id = 2, t.count_x = 4, t.count_y = 2;
    t.interspace_x = 0x300, t.interspace_y = 0x10, t.pixel_width = 8, t.pixel_height = 8;
    t.center_x = 0x400, t.center_y = 0x500, t.width = 0x100, t.height = 0x80;
    server.addTemplateFromXML(t);
    ASSERT_EQ(0, SaveMapping(&server, path.c_str()));
    const std::string text = readText(path);
    EXPECT_NE(std::string::npos,
              text.find("\t<Template id=\"3\">\n\t\t<device id=\"77\" manufacturer=\"2\">\n\t\t\t<num>4,2</num>\n"
                        "\t\t\t<interspace>0x00300,0x00010</interspace>\n\t\t\t<size>8,8</size>\n\t\t</device>\n"
                        "\t\t<VideoMapping>\n\t\t\t<center>0x00400,0x00500</center>\n"))
        << text;
    Loaded l;
    ASSERT_EQ(0, loadAll(path, l));
    ASSERT_EQ(1u, l.templates.size());
    EXPECT_EQ(0, memcmp(&t, &l.templates[0], sizeof t)) << "every template field comes back";
    TrellServer other("");
    ASSERT_EQ(0, LoadMapping(globalsInto, deviceInto, nullptr, interfaceInto, path.c_str(), &other));
    EXPECT_EQ(0, other.getNumTemplates());
}

// An untouched server writes the default resolution 256,196 with normal filtering and still closes
// the root.
TEST_F(TrellNetMappingFile, AnEmptyServerWritesTheDefaultRootAndTheClosingLine) {
    TrellServer server("");
    ASSERT_EQ(0, SaveMapping(&server, path.c_str()));
    EXPECT_EQ("<Mapping name=\"Untitled\" version=\"1.0\" resolution=\"256,196\" filtermode=\"normal\" >\n</Mapping>\n",
              readText(path));
}

// One file holds each kind of bad value: a resolution both too small and too large, an unknown
// filter mode, a node with id 0, a node claiming 77 outputs and 40 formats, outputs with a bad
// index or no format id, and elements that are unplaced or name output 77.
TEST_F(TrellNetMappingFile, OutOfRangeValuesAreClampedOrIgnoredAndTheRestLoads) {
    std::string formats;
    // The format ids run from 1 to 40, so after the cap at 32 the last one kept is 32.
    for (int k = 0; k < 40; ++k) formats += "\t\t<Format><formatid>" + std::to_string(k + 1) + "</formatid></Format>\n";
    writeText(path,
              "<Mapping resolution=\"0,999999\" filtermode=\"odd\" >\n"
              "\t<Node>\n\t\t<Trell-Net id=\"0\" manufacturer=\"1\"></Trell-Net>\n\t\t<num_outputs>1</num_outputs>\n"
              "\t\t<Output><index>0</index><size>5,1</size><formatid>1</formatid></Output>\n\t</Node>\n"
              "\t<Node>\n\t\t<Trell-Net id=\"12\" manufacturer=\"1\"></Trell-Net>\n\t\t<num_outputs>77</num_outputs>\n"
              "\t\t<numformats>40</numformats>\n\t\t<version>1,2</version>\n" +
                  formats +
                  "\t\t<Output><index>40</index><size>5,1</size><formatid>1</formatid></Output>\n"
                  "\t\t<Output><index>3</index><size>6,2</size><formatid>9</formatid></Output>\n"
                  "\t\t<Output><index>4</index><size>6,2</size></Output>\n\t</Node>\n"
                  "\t<Element><VideoMapping><center>0,0</center><size>0,0</size></VideoMapping>"
                  "<Trell-Net id=\"13\"></Trell-Net></Element>\n"
                  "\t<Element><VideoMapping><center>1,1</center><size>2,2</size></VideoMapping>"
                  "<Trell-Net id=\"14\"><output>77</output></Trell-Net></Element>\n"
                  "\t<Element><VideoMapping><center>1,1</center><size>2,2</size></VideoMapping>"
                  "<Trell-Net id=\"15\"><output>1</output></Trell-Net></Element>\n"
                  "</Mapping>\n");
    Loaded l;
    ASSERT_EQ(0, loadAll(path, l));
    ASSERT_EQ(1u, l.globals.size());
    EXPECT_EQ(1, l.globals[0].width) << "a resolution below 1 is raised";
    EXPECT_EQ(kTrellMaxMappingSize, l.globals[0].height) << "a huge resolution is capped";
    EXPECT_EQ(0, l.globals[0].filter_mode);
    // Node 12 keeps its version 1,2. Its output 3 loads with format 9 even though 9 is not among
    // its listed formats.
    ASSERT_EQ(1u, l.interfaces.size()) << "the node with id 0 is skipped";
    const TrellInterfaceSetUp& n = l.interfaces[0];
    EXPECT_EQ(12u, n.device_id);
    EXPECT_EQ(32u, n.num_outputs);
    EXPECT_EQ(32u, n.num_formats);
    EXPECT_EQ(32u, n.format_ids[31]);
    EXPECT_EQ(1u, n.major);
    EXPECT_EQ(2u, n.minor);
    EXPECT_EQ(6u, n.outputs[3].width);
    EXPECT_EQ(9u, n.outputs[3].format_id);
    EXPECT_EQ(0u, n.outputs[4].width) << "an output without its format id is skipped";
    // Element 13 has a zero size and element 14 names output 77; only element 15, on output 1, is
    // loaded.
    ASSERT_EQ(1u, l.devices.size()) << "unplaced and out-of-range elements are not loaded";
    EXPECT_EQ(15, l.devices[0].device_id);
    EXPECT_TRUE(log.contains("resolution 0,999999 out of range")) << log.text();
    EXPECT_TRUE(log.contains("numformats 40 is more than 32")) << log.text();
    EXPECT_TRUE(log.contains("output index 40 ignored")) << log.text();
}

// Three failures return -1: a missing file, a document cut off before its end, and a root other
// than Mapping. l.globals stays empty across all three, so none of them reaches the globals
// callback.
TEST_F(TrellNetMappingFile, UnreadableFilesAndADocumentWithoutRootReturnMinusOneAndLoadNothing) {
    Loaded l;
    EXPECT_EQ(-1, loadAll(folder + "/missing.trn", l));
    writeText(path, "<Mapping resolution=\"3,3\">\n\t<Node>\n");
    EXPECT_EQ(-1, loadAll(path, l));
    writeText(path, "<Other/>\n");
    EXPECT_EQ(-1, loadAll(path, l)) << "a document of something else is not a mapping that was read";
    EXPECT_TRUE(l.globals.empty());
}

TEST_F(TrellNetMappingFile, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
    TrellServer server("");
    buildGolden(server);
    EXPECT_EQ(-1, SaveMapping(&server, (folder + "/no/such/folder/Mapping.trn").c_str()));
    // The target is a folder: the rename fails after the text was written.
    const std::string blocked = folder + "/Blocked.trn";
    mkdir(blocked.c_str(), 0755);
    writeText(blocked + "/inside", "x");
    // Blocked.trn is a folder with a file in it, so the saved text cannot take its place; the
    // failure must be logged under SaveMapping's name.
    EXPECT_EQ(-1, SaveMapping(&server, blocked.c_str()));
    EXPECT_TRUE(log.contains("SaveMapping")) << log.text();
    int leftovers = 0;
    // Counts the names in folder that contain "Blocked.trn" followed by any character, which is
    // where a file written beside the target would show. grep -c prints 0 when nothing matches; an
    // unreadable answer sets -1, so the check fails.
    if (FILE* p = popen(("ls " + folder + " | grep -c 'Blocked.trn.'").c_str(), "r")) {
        if (fscanf(p, "%d", &leftovers) != 1) leftovers = -1;
        pclose(p);
    }
    EXPECT_EQ(0, leftovers);
    // A good file stays as it was when a later write fails.
    ASSERT_EQ(0, SaveMapping(&server, path.c_str()));
    EXPECT_EQ(kGolden, readText(path));
}

// Each case writes Trell-Net.xml and builds a server from folder. Index 9 is selected and 10 is
// not, and -1 selects nothing. With two SelectedInterface elements only the first counts. A
// verbose value that is not a number, a wrong root or a cut-off document leave nothing selected
// and level 0.
TEST_F(TrellNetMappingFile, PreferencesSelectAnInterfaceAndSetTheLogLevel) {
    struct Case {
        const char* text;
        int selected;  // -1: none
        int verbose;
    };
    const Case cases[] = {
        {"<Preferences><SelectedInterface index=\"9\"/><Logging verbose=\"2\"/></Preferences>", 9, 2},
        {"<Preferences><SelectedInterface index=\"10\"/><Logging verbose=\"1\"/></Preferences>", -1, 1},
        {"<Preferences><SelectedInterface index=\"-1\"/></Preferences>", -1, 0},
        {"<Preferences><SelectedInterface index=\"2\"/><SelectedInterface index=\"3\"/></Preferences>", 2, 0},
        {"<Preferences><Logging verbose=\"x\"/></Preferences>", -1, 0},
        {"<Other><Logging verbose=\"2\"/></Other>", -1, 0},
        {"<Preferences><Logging verbose=\"2\"", -1, 0},
    };
    for (const Case& c : cases) {
        writeText(folder + "/Trell-Net.xml", c.text);
        TrellServer server(folder.c_str());
        int selected = -1;
        // This keeps the last selected slot, so a server that selected two slots would report the
        // higher one and fail the duplicate case.
        for (int i = 0; i < kTrellMaxInterfaces; ++i)
            if (server.interfaceAt(i).selected) selected = i;
        EXPECT_EQ(c.selected, selected) << c.text;
        EXPECT_EQ(c.verbose, server.verbose()) << c.text;
    }
}

// The table's LoadMapping returns -1 before Start and for a missing file after it. kGolden then
// loads as 320x240 with 3 outputs, and saving must write kGolden back exactly.
TEST_F(TrellNetMappingFile, ThePluginTableReadsAndWritesTheFile) {
    writeText(path, kGolden);
    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    ASSERT_NE(nullptr, t) << plugin.error();
    EXPECT_EQ(-1, t->LoadMapping(path.c_str())) << "no server before Start";
    t->Start();
    EXPECT_EQ(-1, t->LoadMapping((folder + "/missing.trn").c_str()));
    ASSERT_EQ(0, t->LoadMapping(path.c_str()));
    EXPECT_EQ(320, t->GetOutputWidth());
    EXPECT_EQ(240, t->GetOutputHeight());
    EXPECT_EQ(3, t->GetNumOutputs());
    const std::string copy = folder + "/Saved.trn";
    ASSERT_EQ(0, t->SaveMapping(copy.c_str()));
    EXPECT_EQ(kGolden, readText(copy));
    EXPECT_EQ(-1, t->SaveMapping((folder + "/missing/Saved.trn").c_str())) << "a failed write is not a success";
    t->Stop();
}

// Corners are the centre minus and plus half the size. With half-width 500, the first case gives
// left INT_MAX-510 and a right edge 490 past INT_MAX, held at INT_MAX. The second holds top at
// INT_MIN. In the third, half of INT_MAX is 1073741823, so left and top are INT_MAX/2+1.
TEST_F(TrellNetMappingFile, PlacementCornersBeyondTheIntRangeArePinned) {
    // A placement from a file or another server may put a corner past the int
    // range; it ends at the range's end instead of wrapping to the other side.
    struct Case {
        const char* name;
        TrellDeviceSetUp setup;
        std::vector<int> corners;  // x0, y0, x1, y1, x2, y2, x3, y3
    } cases[] = {
        {"right edge past INT_MAX", placement(1, 7, 0, INT_MAX - 10, 0, 1000, 0),
         {INT_MAX - 510, 0, INT_MAX, 0, INT_MAX, 0, INT_MAX - 510, 0}},
        {"top edge past INT_MIN", placement(2, 7, 0, 0, INT_MIN + 10, 0, 1000),
         {0, INT_MIN, 0, INT_MIN, 0, INT_MIN + 510, 0, INT_MIN + 510}},
        {"widest placement at the far corner", placement(3, 7, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
         {INT_MAX / 2 + 1, INT_MAX / 2 + 1, INT_MAX, INT_MAX / 2 + 1, INT_MAX, INT_MAX, INT_MAX / 2 + 1, INT_MAX}},
    };
    // These devices have no node, so each is its own output with one window, and device(k) is the
    // k-th one added.
    TrellServer server("");
    server.setMappingGlobals({320, 240, 0});
    for (const Case& c : cases) server.addDeviceFromXML(c.setup);
    ASSERT_EQ(3, server.getNumOutputs());
    for (int k = 0; k < 3; ++k) {
        const TrellSamplingWindow& w = server.device(k)->windows_[0];
        EXPECT_EQ(cases[k].corners, (std::vector<int>{w.x0, w.y0, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3}))
            << cases[k].name;
    }
}

// The mapping is bounded by the server's tables, not by the file: the full
// node table with every window placed and every number at its longest, read
// from its shortest text through the plug-in, is saved within the size the
// reader takes and read back whole; so is the same mapping with the most
// templates another server can hand over.
TEST_F(TrellNetMappingFile, TheFullNodeTableAtItsLongestIsSavedWithinTheLimitAndReadBack) {
    // -2147483648 is the longest decimal text of a 32-bit int, so every field written from it is
    // at its widest. Node ids from 4000000000 take ten digits and exceed the int range.
    const std::string least = "-2147483648";
    std::string text = "<Mapping resolution=\"16384,16384\">";
    for (int node = 0; node < kTrellMaxDevices; ++node) {
        const std::string id = std::to_string(4000000000u + node);
        text += "<Node><Trell-Net id=\"" + id + "\" manufacturer=\"" + least + "\"/><num_outputs>31</num_outputs>" +
                "<type>" + least + "</type><version>" + least + "," + least + "</version><numformats>32</numformats>" +
                "<groupsize>65535</groupsize>";
        for (int f = 0; f < 32; ++f) text += "<Format><formatid>" + least + "</formatid></Format>";
        for (int o = 0; o < 31; ++o)
            text += "<Output><index>" + std::to_string(o) + "</index><size>65535,65535</size><formatid>" + least +
                    "</formatid></Output>";
        text += "</Node>";
        // Windows 0 to 30 each take one output as segment 0; later windows reuse output 0 as
        // segment 1, so every window of every node holds an element.
        for (int w = 0; w < kTrellMaxWindows; ++w)
            text += "<Element><VideoMapping><center>0xfffffff0,0xfffffff0</center><size>0xfffffff0,0xfffffff0</size>"
                    "<rotation>" + least + "</rotation><horizontalflip>true</horizontalflip></VideoMapping>"
                    "<Trell-Net id=\"" + id + "\" manufacturer=\"" + least + "\"><output>" +
                    std::to_string(w < 31 ? w : 0) + "</output><segment>" + std::to_string(w < 31 ? 0 : 1) +
                    "</segment><size>" + least + "," + least + "</size></Trell-Net><Template id=\"" + least +
                    "\"><position>" + least + "," + least + "</position></Template></Element>";
    }
    text += "</Mapping>";
    // The input must fit the reader's limit by itself, or the load below could fail for that
    // reason alone.
    ASSERT_LE((long)text.size(), kTrellMaxMappingFileSize);
    writeText(path, text);

    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    ASSERT_NE(nullptr, t) << plugin.error();
    t->Start();
    // The shortest text must give kTrellMaxDevices times kTrellMaxWindows outputs. The save writes
    // each value in its saved form and must still fit kTrellMaxMappingFileSize. Reloading it and
    // saving again must give the same bytes.
    ASSERT_EQ(0, t->LoadMapping(path.c_str()));
    const int outputs = t->GetNumOutputs();
    EXPECT_EQ(kTrellMaxDevices * kTrellMaxWindows, outputs) << "every window of every node";
    const std::string saved = folder + "/Saved.trn";
    ASSERT_EQ(0, t->SaveMapping(saved.c_str()));
    const long size = (long)readText(saved).size();
    EXPECT_LE(size, kTrellMaxMappingFileSize) << "saved at " << size << " bytes";
    ASSERT_EQ(0, t->LoadMapping(saved.c_str())) << "the saved file is read back";
    EXPECT_EQ(outputs, t->GetNumOutputs());
    const std::string again = folder + "/Again.trn";
    ASSERT_EQ(0, t->SaveMapping(again.c_str()));
    EXPECT_EQ(readText(saved), readText(again)) << "and saved the same again";
    t->Stop();

    // Templates come only from another server; the most of them, at their
    // longest, on top of the same mapping.
    TrellServer server("");
    // A direct server loads the saved file so templates can be added; 1025 are offered and 1024
    // kept, with centres and sizes of -16 that the writer prints in hexadecimal. The recording
    // loader must return all 1024.
    ASSERT_EQ(0, LoadMapping(globalsInto, deviceInto, nullptr, interfaceInto, saved.c_str(), &server));
    TrellTemplateSetUp longest{};
    longest.template_id = longest.device_id = longest.manufacturer_id = INT_MIN;
    longest.count_x = longest.count_y = longest.pixel_width = longest.pixel_height = INT_MIN;
    longest.interspace_x = longest.interspace_y = longest.center_x = longest.center_y = -16;
    longest.width = longest.height = -16;
    longest.rotation = INT_MIN;
    for (int i = 0; i < 1024 + 1; ++i) server.addTemplateFromXML(longest);
    EXPECT_EQ(1024, server.getNumTemplates());
    const std::string withTemplates = folder + "/Templates.trn";
    ASSERT_EQ(0, SaveMapping(&server, withTemplates.c_str()));
    const long largest = (long)readText(withTemplates).size();
    EXPECT_LE(largest, kTrellMaxMappingFileSize) << "saved at " << largest << " bytes";
    Loaded loaded;
    ASSERT_EQ(0, loadAll(withTemplates, loaded));
    EXPECT_EQ(1024u, loaded.templates.size());
}

// Every output of a full node table, through the plug-in's table, names the
// window it is: the right node's id, its output number and its placement; and
// after a change to one node's windows every later output moves along.
TEST_F(TrellNetMappingFile, EveryOutputOfAFullTableReadsItsOwnWindowBeforeAndAfterAChange) {
    constexpr uint32_t kFirstId = 7000, kMaker = 3;
    // A node describes 31 outputs at most: its window of output 31 has no LEDs
    // and is no output.
    constexpr int kSilent = 31;
    // Each node declares 31 outputs of 10 LEDs in format 1, and every window of every node gets an
    // element centred at ((node+1)*256, (w+1)*256). A read output's centre therefore shows which
    // node and window it came from.
    std::string text = "<Mapping resolution=\"1024,1024\">\n";
    for (int node = 0; node < kTrellMaxDevices; ++node) {
        text += "<Node><Trell-Net id=\"" + std::to_string(kFirstId + node) + "\" manufacturer=\"" +
                std::to_string(kMaker) + "\"/><num_outputs>31</num_outputs><numformats>1</numformats>"
                                         "<groupsize>4</groupsize><Format><formatid>1</formatid></Format>";
        for (int o = 0; o < kSilent; ++o)
            text += "<Output><index>" + std::to_string(o) +
                    "</index><size>10,1</size><formatid>1</formatid></Output>";
        text += "</Node>\n";
    }
    for (int node = 0; node < kTrellMaxDevices; ++node)
        for (int w = 0; w < kTrellMaxWindows; ++w)
            text += "<Element><VideoMapping><center>" + std::to_string((node + 1) * 256) + "," +
                    std::to_string((w + 1) * 256) + "</center><size>256,256</size></VideoMapping><Trell-Net id=\"" +
                    std::to_string(kFirstId + node) + "\" manufacturer=\"" + std::to_string(kMaker) + "\"><output>" +
                    std::to_string(w) + "</output></Trell-Net></Element>\n";
    text += "</Mapping>\n";
    writeText(path, text);

    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    ASSERT_NE(nullptr, t) << plugin.error();
    t->Start();
    ASSERT_EQ(0, t->LoadMapping(path.c_str()));

    struct Window {
        int node, output;
    };
    // windowsOf holds how many windows each node keeps. expected() turns it into the output order
    // the plug-in must report, node by node, leaving out window kSilent.
    std::vector<int> windowsOf(kTrellMaxDevices, kTrellMaxWindows);
    auto expected = [&] {
        std::vector<Window> list;
        for (int node = 0; node < kTrellMaxDevices; ++node)
            for (int w = 0; w < windowsOf[node]; ++w)
                if (w != kSilent) list.push_back({node, w});
        return list;
    };
    // Each output must match its node id, output number and its node's window count. Placement is
    // not checked for changedNode. After five wrong outputs the loop stops to keep the report
    // short. Reading one past the list must return -1.
    auto check = [&](const char* when, int changedNode) {
        const std::vector<Window> list = expected();
        ASSERT_EQ((int)list.size(), t->GetNumOutputs()) << when;
        int wrong = 0;
        for (int i = 0; i < (int)list.size() && wrong < 5; ++i) {
            TrellNetInfo info{};
            const bool read = t->ReadTrellNetInfo(i, &info) == 0;
            const Window& w = list[i];
            const bool placed = w.node == changedNode ||
                                (info.centerX == (w.node + 1) * 256 && info.centerY == (w.output + 1) * 256);
            if (read && info.trellNetId == kFirstId + w.node && info.outputNumber == w.output && placed &&
                t->GetNumOfOutputs(i) == windowsOf[w.node])
                continue;
            ++wrong;
            ADD_FAILURE() << when << ": output " << i << " reads node id " << info.trellNetId << " output "
                          << info.outputNumber << ", expected node " << w.node << " output " << w.output;
        }
        TrellNetInfo beyond{};
        EXPECT_EQ(-1, t->ReadTrellNetInfo((int)list.size(), &beyond)) << when;
    };
    check("as loaded", -1);

    // Node 5 keeps 10 windows: the outputs of the nodes after it move up.
    const int firstOfNode5 = 5 * kSilent;
    // 5 * kSilent is node 5's first output, because each earlier node has 31 outputs as loaded.
    t->SetNumOfOutputs(firstOfNode5, 10);
    windowsOf[5] = 10;
    check("after node 5 kept 10 windows", 5);

    // Reads between two changes do not hold the list of before the second.
    t->SetNumOfOutputs(firstOfNode5, kTrellMaxWindows);
    windowsOf[5] = kTrellMaxWindows;
    check("after node 5 has all its windows again", 5);
    t->Stop();

    // The node records name the interfaces, with the list kept or not.
    TrellServer server("");
    // A direct server loaded from the same file must list the nodes as interfaces in order of id,
    // whether or not the output index is kept, and must refuse the index kTrellMaxDevices.
    ASSERT_EQ(0, LoadMapping(globalsInto, deviceInto, nullptr, interfaceInto, path.c_str(), &server));
    for (bool kept : {true, false}) {
        server.keepOutputIndex(kept);
        ASSERT_EQ(kTrellMaxDevices, server.getNumInterfaces()) << "kept " << kept;
        for (int iface = 0; iface <= kTrellMaxDevices; ++iface) {
            uint32_t maker = 0, id = 0, outputs = 0, major = 0, minor = 0, type = 0;
            const int read = server.getInterfaceOutputDescription(iface, maker, id, outputs, major, minor, type);
            if (iface == kTrellMaxDevices) {
                EXPECT_NE(0, read) << "beyond the list, kept " << kept;
                continue;
            }
            ASSERT_EQ(0, read) << "kept " << kept;
            ASSERT_EQ(kFirstId + iface, id) << "interface " << iface << ", kept " << kept;
        }
    }
}
