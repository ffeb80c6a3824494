// A home whose current project's "Project.xml" carries 100,000 attributes on
// its <project> element, with a key-mapping template in the templates folder
// and another project's "Mapping.trn" carrying as many on their roots: read as
// they are, each would take the XML library minutes, at the start, in
// the window's thread. The program starts, refuses each with a log line, opens
// the other project instead, stays up until ONE SIGTERM closes it, and every
// one of the files is as it was, byte for byte.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AnsweringUser.h"
#include "Driving.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "XmlNestingCases.h"
#include "model/Application.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start, and the one it falls back to.
const char* const kProject = "Demo";
const char* const kOther = "Other";
// Within every reader's size limit, so the count alone refuses each file.
constexpr int kAttributes = 100000;

std::string projectFile(const std::string& home) { return projectFolderInHome(home, kProject) + "/Project.xml"; }
std::string mappingFile(const std::string& home) { return projectFolderInHome(home, kOther) + "/Mapping.trn"; }
std::string templateFile(const std::string& home) {
    return (fs::path(projectFolderInHome(home, kProject)).parent_path().parent_path() / "Templates" / "Wide.xml")
        .string();
}

// Each file and the text it holds.
std::vector<std::pair<std::string, std::string>> wideFiles(const std::string& home) {
    return {
        {projectFile(home), "<?xml version=\"1.0\" ?>\n<project" + xmlAttributes(kAttributes) + ">\n</project>\n"},
        {templateFile(home), "<Key_Mappings description=\"Wide\" version=\"1\"" + xmlAttributes(kAttributes) + "/>\n"},
        {mappingFile(home), "<Mapping resolution=\"64,32\"" + xmlAttributes(kAttributes) + "/>\n"},
    };
}

std::string pluginLog() { return readFile(logFileInHome(program().home, "TrellNet.txt")); }

std::string changedFiles(const std::string& home) {
    std::string changed;
    for (const auto& [path, text] : wideFiles(home)) {
        if (readFile(path) != text) changed += " " + path;
        for (const char* copy : {".bak", ".bak2"})
            if (fs::exists(path + copy)) changed += " " + path + copy + " (a copy, though nothing was changed)";
    }
    return changed;
}

// Answers the message about the project not opened, which may come before the
// tests run; it stays for the whole run.
AnsweringUser& user() {
    static AnsweringUser answering;
    return answering;
}

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    user();
    for (const auto& [path, text] : wideFiles(home)) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::ofstream(projectFolderInHome(home, kOther) + "/Project.xml", std::ios::binary) << projectFileText("");
}

std::string checkHomeAfterClose(const std::string& home) {
    const std::string changed = changedFiles(home);
    return changed.empty() ? std::string() : "changed by the program:" + changed;
}

namespace {

TEST_F(EndToEnd, TheProgramRefusesTheFilesOpensAnotherProjectAndClosesOnOneSignal) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    ASSERT_TRUE(application());
    const std::string home = program().home;
    EXPECT_TRUE(waitFor([] { return application()->getCurrentProjectName() == kOther; }))
        << "the project open is " << application()->getCurrentProjectName();
    const std::string tooMany = "' has an element with too many attributes to be read";
    EXPECT_TRUE(waitFor([&] {
        return program().log().find("File '" + templateFile(home) + tooMany) != std::string::npos;
    })) << program().log();
    const std::string log = program().log();
    EXPECT_NE(std::string::npos, log.find("File '" + projectFile(home) + tooMany)) << log;
    EXPECT_NE(std::string::npos, log.find("Project 'Demo' is not opened: its project file cannot be read")) << log;
    EXPECT_TRUE(waitFor([&] {
        return pluginLog().find("Mapping file " + mappingFile(home) +
                                " has an element with more than 256 attributes: not read") != std::string::npos;
    })) << pluginLog();
    EXPECT_EQ("", changedFiles(home));
    EXPECT_TRUE(program().window->isVisible());
    screenshot("many-attributes");

    ASSERT_EQ(0, ::kill(::getpid(), SIGTERM));
    EXPECT_TRUE(waitFor([] { return !program().window->isVisible(); }, 10000)) << "the window is still open";
    EXPECT_NE(std::string::npos, program().log().find("Closing on signal 15")) << program().log();
    EXPECT_EQ("", changedFiles(home));
}

}  // namespace
