// Damaged and hostile files in the plug-in's hands: a "Mapping.trn" or a
// "Trell-Net.xml" nesting too deeply, with an element of too many attributes,
// or too large is refused with a log line, and a mapping file that could not
// be read is left as it is until the mapping is edited, then kept beside the
// new one.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "NetworkLab.h"
#include "ProjectFolderTest.h"
#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetServer.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "TrellNetTestHelpers.h"
#include "TrellNetInfo.h"
#include "XmlNestingCases.h"

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

// `levels` elements, each inside the one before, inside the root.
std::string nested(const char* root, int levels) {
    std::string text = std::string("<") + root + ">";
    text.reserve((size_t)levels * 7 + 32);
    for (int k = 0; k < levels; ++k) text += "<n>";
    for (int k = 0; k < levels; ++k) text += "</n>";
    return text + "</" + root + ">\n";
}

// A file shared along with a project: 1.4 MB of nested elements.
const std::string& deepMapping() {
    static const std::string text = nested("Mapping", 200000);
    return text;
}

const char* const kReadable =
    "<Mapping name=\"Untitled\" version=\"1.0\" resolution=\"64,32\" filtermode=\"normal\" >\n"
    "\t<Element>\n\t\t<VideoMapping>\n\t\t\t<center>0x02000,0x01000</center>\n\t\t\t<size>0x02000,0x02000</size>\n"
    "\t\t</VideoMapping>\n\t\t<Trell-Net id=\"77\" manufacturer=\"34\">\n\t\t\t<output>0</output>\n"
    "\t\t\t<segment>0</segment>\n\t\t\t<size>16,8</size>\n\t\t</Trell-Net>\n\t</Element>\n</Mapping>\n";

void ignoreGlobals(void*, const TrellMappingGlobals&) {}
void countDevice(void* c, const TrellDeviceSetUp&) { ++*static_cast<int*>(c); }

// Each refused mapping file, written as <stem>N.trn, is refused, never saved
// over and logged with why; each of the others is read.
template <class Case>
void expectMappingsRefusedAndRead(const std::string& folder, const std::string& home, const std::string& readPath,
                                  const std::vector<Case>& refused, const std::vector<Case>& read,
                                  const std::string& stem, const std::string& why) {
    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    ASSERT_NE(nullptr, t) << plugin.error();
    t->Start();
    for (size_t k = 0; k < refused.size(); ++k) {
        SCOPED_TRACE(refused[k].name);
        const std::string file = folder + "/" + stem + std::to_string(k) + ".trn";
        writeText(file, refused[k].text);
        EXPECT_EQ(-1, t->LoadMapping(file.c_str()));
        EXPECT_EQ(0, t->SaveMapping(file.c_str()));
        EXPECT_TRUE(refused[k].text == readText(file)) << "the refused file was changed";
    }
    for (const Case& c : read) {
        SCOPED_TRACE(c.name);
        writeText(readPath, c.text);
        EXPECT_EQ(0, t->LoadMapping(readPath.c_str()));
    }
    t->Stop();
    const std::string pluginLog = readText(logFileInHome(home, "TrellNet.txt"));
    for (size_t k = 0; k < refused.size(); ++k)
        EXPECT_NE(std::string::npos,
                  pluginLog.find("Mapping file " + folder + "/" + stem + std::to_string(k) + ".trn " + why))
            << refused[k].name << "\n" << pluginLog.substr(0, 4000);
}

using TrellNetDamagedFiles = ProjectFolderTest;

}  // namespace

TEST_F(TrellNetDamagedFiles, MappingFilesBeyondTheHostsLimitsAreRefusedUntouched) {
    struct Case {
        const char* name;
        std::string text;     // empty: a sparse file just over the size limit
        int result;           // of LoadMapping
        const char* logged;   // part of the log line, null: nothing expected
    };
    const Case cases[] = {
        {"1.4 MB of nested elements", deepMapping(), -1, "nests elements more than 256 deep: not read"},
        {"one level past the limit", nested("Mapping", 256), -1, "nests elements more than 256 deep"},
        {"nesting at the limit", nested("Mapping", 255), 0, nullptr},
        {"one byte over the size limit", "", -1, nullptr},
        {"at the size limit", "<Mapping>" + std::string(kTrellMaxMappingFileSize - 20, ' ') + "</Mapping>\n", 0,
         nullptr},
    };
    const std::string tooLarge = "larger than " + std::to_string(kTrellMaxMappingFileSize) + " bytes: not read";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (c.text.empty()) {
            writeText(path, "<Mapping>");
            ASSERT_EQ(0, truncate(path.c_str(), kTrellMaxMappingFileSize + 1));
        } else {
            writeText(path, c.text);
        }
        const std::string before = c.text.empty() ? std::string() : readText(path);
        int devices = 0;
        EXPECT_EQ(c.result, LoadMapping(ignoreGlobals, countDevice, nullptr, nullptr, path.c_str(), &devices));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }
        EXPECT_EQ(c.text.empty(), log.contains(tooLarge)) << log.text();
        if (!c.text.empty()) {
            EXPECT_TRUE(before == readText(path)) << "the file is read, never changed";
        }
    }
}

TEST_F(TrellNetDamagedFiles, PreferencesNestingTooDeeplyLeaveTheDefaults) {
    writeText(folder + "/Trell-Net.xml",
              "<Preferences><SelectedInterface index=\"2\"/><Logging verbose=\"2\"/>" + nested("x", 300) +
                  "</Preferences>\n");
    TrellServer server(folder.c_str());
    EXPECT_EQ(0, server.verbose());
    for (int i = 0; i < kTrellMaxInterfaces; ++i) EXPECT_EQ(0, server.interfaceAt(i).selected) << i;
    EXPECT_TRUE(log.contains("Preferences " + folder + "/Trell-Net.xml nests elements more than 256 deep"))
        << log.text();
}

// The preferences keep their own, smaller limit: the program never writes them.
TEST_F(TrellNetDamagedFiles, PreferencesOverTheirSizeLimitLeaveTheDefaultsAndStayUntouched) {
    const std::string preferences = folder + "/Trell-Net.xml";
    const std::string head = "<Preferences><Logging verbose=\"2\"/>", tail = "</Preferences>\n";
    for (long size : {kTrellMaxPreferencesFileSize + 1, kTrellMaxPreferencesFileSize}) {
        SCOPED_TRACE(size);
        log.clear();
        const std::string text = head + std::string(size - head.size() - tail.size(), ' ') + tail;
        writeText(preferences, text);
        TrellServer server(folder.c_str());
        const bool over = size > kTrellMaxPreferencesFileSize;
        EXPECT_EQ(over ? 0 : 2, server.verbose());
        EXPECT_EQ(over, log.contains(preferences + ": unreadable or larger than " +
                                     std::to_string(kTrellMaxPreferencesFileSize) + " bytes: not read"))
            << log.text();
        EXPECT_TRUE(text == readText(preferences)) << "the file is read, never changed";
    }
}

TEST_F(TrellNetDamagedFiles, DisguisedDeepFilesAreRefusedAndShallowOnesFullOfMarksRead) {
    const std::vector<XmlNestingCase> deep = deepXmlDisguises("Mapping");
    expectMappingsRefusedAndRead(folder, home.path(), path, deep, shallowXmlWithManyMarks("Mapping"), "Deep",
                                 "nests elements more than 256 deep: not read");

    // The plug-in's preferences file is read by the same check.
    writeText(folder + "/Trell-Net.xml", deep.front().text);
    TrellServer server(folder.c_str());
    EXPECT_TRUE(log.contains("Preferences " + folder + "/Trell-Net.xml nests elements more than 256 deep")) << log.text();
}

TEST_F(TrellNetDamagedFiles, FilesWithAnElementOfTooManyAttributesAreRefusedUntouched) {
    expectMappingsRefusedAndRead(folder, home.path(), path, manyXmlAttributes("Mapping"),
                                 fewXmlAttributesManyMarks("Mapping"), "Wide",
                                 "has an element with more than 256 attributes: not read");

    // The plug-in's preferences file is read by the same scan.
    const std::string preferences = folder + "/Trell-Net.xml";
    const std::string text = "<Preferences><SelectedInterface index=\"2\"" + xmlAttributes(300) +
                             "/><Logging verbose=\"2\"/></Preferences>\n";
    writeText(preferences, text);
    TrellServer server(folder.c_str());
    EXPECT_EQ(0, server.verbose());
    for (int i = 0; i < kTrellMaxInterfaces; ++i) EXPECT_EQ(0, server.interfaceAt(i).selected) << i;
    EXPECT_TRUE(
        log.contains("Preferences " + preferences + " has an element with more than 256 attributes: not read"))
        << log.text();
    EXPECT_TRUE(text == readText(preferences)) << "the refused file was changed";
}

TEST_F(TrellNetDamagedFiles, AnUnreadableMappingIsWrittenOverOnlyAfterAnEditAndThenKeptBeside) {
    TrellNetPluginLoader plugin(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so");
    TrellNetService* t = plugin.table();
    ASSERT_NE(nullptr, t) << plugin.error();
    t->Start();
    // The server knows one placed output from an earlier project.
    const std::string earlier = folder + "/Earlier.trn";
    writeText(earlier, kReadable);
    ASSERT_EQ(0, t->LoadMapping(earlier.c_str()));
    ASSERT_EQ(1, t->GetNumOutputs());

    struct Damage {
        const char* name;
        std::string text;
    };
    const Damage damages[] = {{"nested too deeply", deepMapping()},
                              {"cut off", std::string(kReadable).substr(0, 200)},
                              {"not a mapping", "<Other/>\n"}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        unlink((path + ".bak").c_str());
        writeText(path, d.text);
        EXPECT_EQ(-1, t->LoadMapping(path.c_str()));
        // Saves that follow every project save and the one at exit.
        EXPECT_EQ(0, t->SaveMapping(path.c_str()));
        EXPECT_EQ(0, t->SaveMapping(path.c_str()));
        EXPECT_EQ(d.text, readText(path)) << "an unread mapping is not replaced by what the server has";
        EXPECT_FALSE(exists(path + ".bak"));
        // Another file is written as ever.
        const std::string other = folder + "/Other.trn";
        EXPECT_EQ(0, t->SaveMapping(other.c_str()));
        EXPECT_NE(std::string::npos, readText(other).find("<Trell-Net id=\"77\""));
    }

    // The user moves the output: the new mapping is written, the unread file kept.
    const std::string damaged = readText(path);
    TrellNetInfo info{};
    ASSERT_EQ(0, t->ReadTrellNetInfo(0, &info));
    info.centerX += 256;
    ASSERT_EQ(0, t->UpdateTrellNetInfo(0, &info));
    ASSERT_EQ(0, t->SaveMapping(path.c_str()));
    EXPECT_EQ(damaged, readText(path + ".bak"));
    EXPECT_NE(std::string::npos, readText(path).find("<center>0x02100,0x01000</center>")) << readText(path);
    // From then on the file is the server's own: saved over, no second copy.
    info.centerX += 256;
    ASSERT_EQ(0, t->UpdateTrellNetInfo(0, &info));
    ASSERT_EQ(0, t->SaveMapping(path.c_str()));
    EXPECT_NE(std::string::npos, readText(path).find("<center>0x02200,0x01000</center>"));
    EXPECT_FALSE(exists(path + ".bak2"));

    // An earlier kept copy is never written over: the next free name is taken.
    writeText(path, "<Mapping");
    EXPECT_EQ(-1, t->LoadMapping(path.c_str()));
    ASSERT_EQ(0, t->UpdateTrellNetInfo(0, &info));
    ASSERT_EQ(0, t->SaveMapping(path.c_str()));
    EXPECT_EQ(damaged, readText(path + ".bak"));
    EXPECT_EQ("<Mapping", readText(path + ".bak2"));

    // A missing file is no one's work: the first save writes it.
    const std::string fresh = folder + "/Fresh.trn";
    EXPECT_EQ(-1, t->LoadMapping(fresh.c_str()));
    EXPECT_EQ(0, t->SaveMapping(fresh.c_str()));
    EXPECT_TRUE(exists(fresh));
    t->Stop();
    // The plug-in's own log tells what became of the file.
    const std::string pluginLog = readText(logFileInHome(home.path(), "TrellNet.txt"));
    EXPECT_NE(std::string::npos, pluginLog.find(path + " could not be read: it stays as it is until the mapping is edited"))
        << pluginLog;
    EXPECT_NE(std::string::npos, pluginLog.find(path + " kept as " + path + ".bak2")) << pluginLog;
}
