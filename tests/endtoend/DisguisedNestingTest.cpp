// A home whose "Settings.xml" and current project's "Mapping.trn" each nest
// 200000 levels deep behind an unknown "<?" tag, which TinyXML ends at its
// first '>' (a reading that skipped to "?>" saw no nesting at all). The
// program starts with both, refuses each with a log line, stays up through
// saves, and after its close both files are as they were, byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Driving.h"
#include "RepeatedText.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "services/TrellNetServiceWrapper.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start.
const char* const kProject = "Demo";

const std::string& disguisedDeepFile() {
    static const std::string text = "<?q ><Mapping resolution=\"64,32\">" + repeated("<n>", 200000) + "?>" +
                                    repeated("</n>", 200000) + "</Mapping>";
    return text;
}

std::string settingsFile(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return (config && config[0] ? config : home + "/.config") + "/Lumivane/Settings.xml";
}

std::string mappingFile(const std::string& home) { return projectFolderInHome(home, kProject) + "/Mapping.trn"; }

std::string pluginLog() { return readFile(logFileInHome(program().home, "TrellNet.txt")); }

// Neither file may change while the program runs or when it closes.
std::string changedFiles(const std::string& home) {
    std::string changed;
    for (const std::string& path : {settingsFile(home), mappingFile(home)})
        if (readFile(path) != disguisedDeepFile()) changed += " " + path;
    for (const char* copy : {".bak", ".bak2"})
        for (const std::string& path : {settingsFile(home), mappingFile(home)})
            if (fs::exists(path + copy)) changed += " " + path + copy + " (a copy, though nothing was changed)";
    return changed;
}

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    for (const std::string& path : {settingsFile(home), mappingFile(home)}) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << disguisedDeepFile();
    }
}

std::string checkHomeAfterClose(const std::string& home) {
    const std::string changed = changedFiles(home);
    return changed.empty() ? std::string() : "changed by the program:" + changed;
}

namespace {

TEST_F(EndToEnd, TheProgramStartsAndRefusesBothFilesWithALogLine) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    ASSERT_TRUE(application());
    EXPECT_EQ(kProject, application()->getCurrentProjectName());
    const std::string mapping = mappingFile(program().home);
    EXPECT_TRUE(waitFor([&] {
        return pluginLog().find("Mapping file " + mapping + " nests elements more than 256 deep: not read") !=
               std::string::npos;
    })) << pluginLog();
    const std::string settings = settingsFile(program().home);
    EXPECT_NE(std::string::npos, program().log().find("File '" + settings + "' nests too deeply to be read"))
        << program().log();
    EXPECT_EQ("", changedFiles(program().home));
}

TEST_F(EndToEnd, SavesLeaveBothFilesAsTheyAre) {
    // A project save (every edit makes one), the mapping save made at exit
    // and a settings save (the window's place, recorded at exit).
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveProject);
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveApplication);
    auto trellNet = T_StaticSingleton<ServiceManager>::Instance().getTrellNetService();
    ASSERT_TRUE(trellNet);
    EXPECT_EQ(0, trellNet->saveTrellNetMapping());
    EXPECT_EQ("", changedFiles(program().home));
    EXPECT_TRUE(program().window->isVisible());
    screenshot("disguised-nesting");
}

}  // namespace
