// A project whose active sequence plays a pattern script that never returns
// from render(). The programming output plays it until the script is stuck
// on its engine thread; then the program is asked to close by SIGTERM, as a
// session's end or a service manager asks. The script is stopped because the
// program is closing, not by its time limit (20 s, which nothing here lowers),
// and the program ends cleanly: status 0, no threads or processes left.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QPushButton>

#include "Driving.h"
#include "RunningProgram.h"
#include "TempHome.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start.
const char* const kProject = "Demo";
const char* const kSequence = "Stuck";
const char* const kPattern = "stuck-pattern.ks";
const char* const kStuckLine = "The stuck pattern loops now";
const char* const kClosingLine = "The script was stopped: the program is closing.";
const char* const kTimedOutLine = "Probably it timed out";
// The close is timed from the program's taking the signal up, which a loaded
// machine may delay; this only bounds the wait.
const int kSignalTakenUpLimit = 120000;

// Returns from a frame at time 0, which more than the output may ask for, and
// from no later one: only the playing output gets it stuck.
const std::string kStuckScript = std::string("void render() { ClearPort(); if (GetTime() > 0) { Print(\"") +
                                 kStuckLine + "\"); while (true) {} } }\n";

// The pattern over the whole bottom layer, 1024 cells (over two minutes) long.
const char* const kSequenceFile =
    "<?xml version=\"1.0\" ?>\n"
    "<Sequence>\n"
    "    <Layer index=\"0\" enabled=\"1\">\n"
    "        <Element name=\"stuck-pattern.ks\" start=\"0\" duration=\"1024\" type=\"1\" color=\"0\" playMode=\"0\""
    " playTimes=\"1\" layerOccupied=\"0\" copyMode=\"1\" transparency=\"128\" maskMode=\"0\" maskFilterType=\"0\""
    " maskCenter=\"0\" maskWidth=\"0\" maskSlope=\"0\" textSupported=\"0\" rotationSupported=\"0\""
    " shapeSupported=\"0\" colorsNumberSupported=\"0\" />\n"
    "    </Layer>\n"
    "</Sequence>\n";

std::string scriptLog(const std::string& home) { return readFile(logFileInHome(home, "trell-script.log")); }
std::string scriptLog() { return scriptLog(program().home); }

// What the script plug-in's log says against the close, empty when it is right.
std::string wrongScriptLog(const std::string& log) {
    if (log.find(kStuckLine) == std::string::npos) return "the script never got stuck";
    if (log.find(kTimedOutLine) != std::string::npos) return "the script ran into its time limit";
    if (log.find(kClosingLine) == std::string::npos) return "the script was not stopped for the close";
    return "";
}

}  // namespace

// The program runs from a tree of links to the built one whose patterns
// folder holds only the stuck script, so that no other run of the built
// program sees it.
std::string programTreeInHome(const std::string& home, const std::string& builtProgram) {
    const fs::path built = fs::path(builtProgram).parent_path().parent_path();
    const fs::path tree = fs::path(home) / "program";
    std::error_code error;
    fs::create_directories(tree / "bin", error);
    fs::create_directories(tree / "share" / "lumivane" / "Patterns", error);
    fs::create_symlink(builtProgram, tree / "bin" / fs::path(builtProgram).filename(), error);
    if (!error) fs::create_directory_symlink(built / "lib", tree / "lib", error);
    for (const fs::path& folder : {fs::path("share"), fs::path("share") / "lumivane"}) {
        for (const auto& entry : fs::directory_iterator(built / folder, error)) {
            const fs::path name = entry.path().filename();
            if (fs::exists(tree / folder / name)) continue;
            fs::create_symlink(entry.path(), tree / folder / name, error);
            if (error) break;
        }
        if (error) break;
    }
    std::ofstream(tree / "share" / "lumivane" / "Patterns" / kPattern, std::ios::binary) << kStuckScript;
    return error ? std::string() : (tree / "bin" / fs::path(builtProgram).filename()).string();
}

void prepareHomeBeforeStart(const std::string& home) {
    const fs::path project = projectFolderInHome(home, kProject);
    fs::create_directories(project / "Sequences");
    std::ofstream(project / "Project.xml", std::ios::binary) << projectFileText(kSequence);
    std::ofstream(project / "Sequences" / (std::string(kSequence) + ".sxml"), std::ios::binary) << kSequenceFile;
}

std::string checkHomeAfterClose(const std::string& home) {
    const std::string wrong = wrongScriptLog(scriptLog(home));
    return wrong.empty() ? wrong : "after the close: " + wrong;
}

namespace {

TEST_F(EndToEnd, ACloseSignalStopsAPatternScriptStuckInTheOutput) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(loopProgrammingOutput(kSequence));
    ASSERT_TRUE(waitFor([] { return scriptLog().find(kStuckLine) != std::string::npos; }, 30000))
        << "the output did not play the script into its endless loop:\n"
        << scriptLog() << program().log();
    screenshot("stuck-pattern");

    ASSERT_EQ(0, ::kill(::getpid(), SIGTERM));
    ASSERT_TRUE(waitFor([] { return program().signalTakenUp(); }, kSignalTakenUpLimit))
        << "SIGTERM was not taken up:\n" << program().log();
    // Well within the script's time limit: only the close can end it now.
    EXPECT_TRUE(waitFor([] { return scriptLog().find(kClosingLine) != std::string::npos; }, 10000))
        << "the script was not stopped for the close:\n"
        << scriptLog();
    EXPECT_EQ("", wrongScriptLog(scriptLog())) << scriptLog();
    EXPECT_TRUE(waitFor([] { return !program().window->isVisible(); }, 10000)) << "the window is still open";
    EXPECT_NE(std::string::npos, program().log().find("Closing on signal 15")) << program().log();
}

}  // namespace
