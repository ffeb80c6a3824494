// A project brought along with a damaged LED mapping: its "Mapping.trn" is
// 1.4 MB of nested elements. The program starts with it as the current
// project and stays up, leaves the file as it is through every save, and
// when the user places the node the new mapping is written and the unread
// file kept beside it. The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Driving.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "services/TrellNetServiceWrapper.h"
#include "model/Application.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start.
const char* const kProject = "Demo";

std::string deepMapping() {
    std::string text = "<Mapping resolution=\"64,32\">";
    for (int k = 0; k < 200000; ++k) text += "<n>";
    for (int k = 0; k < 200000; ++k) text += "</n>";
    return text + "</Mapping>\n";
}

std::string mappingFile() { return fileSystem()->getProjectsPathStr() + kProject + "/Mapping.trn"; }

// The LED plug-in's own log, beside the program's.
std::string pluginLog() { return readFile(logFileInHome(program().home, "TrellNet.txt")); }

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    const fs::path project = projectFolderInHome(home, kProject);
    fs::create_directories(project);
    std::ofstream(project / "Mapping.trn", std::ios::binary) << deepMapping();
}

namespace {

TEST_F(EndToEnd, TheProgramStartsWithTheDamagedMappingInItsProject) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    ASSERT_TRUE(application());
    EXPECT_EQ(kProject, application()->getCurrentProjectName());
    EXPECT_TRUE(waitFor([] { return pluginLog().find("nests elements more than 256 deep") != std::string::npos; }))
        << pluginLog();
    EXPECT_TRUE(readFile(mappingFile()) == deepMapping()) << "the damaged mapping file was changed";
}

TEST_F(EndToEnd, SavesLeaveTheUnreadMappingAsItIs) {
    // A project save (every edit makes one) and the mapping save made at exit.
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveProject);
    auto trellNet = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    ASSERT_TRUE(trellNet);
    EXPECT_EQ(0, trellNet->saveTrellNetMapping());
    EXPECT_TRUE(readFile(mappingFile()) == deepMapping()) << "the damaged mapping file was written over";
    EXPECT_FALSE(fs::exists(mappingFile() + ".bak"));
}

TEST_F(EndToEnd, PlacingTheNodeWritesTheMappingAndKeepsTheUnreadOneBeside) {
    ASSERT_NO_FATAL_FAILURE(placeTheNode());
    const std::string placed = "<Trell-Net id=\"" + std::to_string(kNodeId) + "\"";
    EXPECT_TRUE(waitFor([&] { return readFile(mappingFile()).find(placed) != std::string::npos; }))
        << readFile(mappingFile()).substr(0, 400);
    EXPECT_TRUE(readFile(mappingFile() + ".bak") == deepMapping()) << "the damaged mapping file was not kept";
    screenshot("damaged-mapping");
}

}  // namespace
