// A show of three thousand videos of twenty files, started with a hard limit
// of 1,024 open files. Its active sequence plays in the programming output:
// each playing element holds its file only while it plays, so the files open
// stay few. Files the show names that are missing get one line each in
// "log.txt" with the number of visuals naming them. The window still answers,
// and the program closes on one SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Driving.h"
#include "OpenDescriptors.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "TestVideo.h"
#include "TextCount.h"
#include "core/OpenFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const kProject = "Demo";
const char* const kSequence = "Many videos";
constexpr int kFiles = 20;
constexpr int kLayers = 8;
constexpr int kVideosPerLayer = 375;
// Besides the videos: visuals naming a video and a pattern script that are not there.
constexpr int kMissingVideoVisuals = 120;
constexpr int kMissingPatternVisuals = 16;
constexpr rlim_t kLimit = 1024;
const int kSignalTakenUpLimit = 120000;

std::string mediaFolder(const std::string& home) { return home + "/media/"; }
std::string clipPath(const std::string& home, int i) { return mediaFolder(home) + "clip-" + std::to_string(i) + ".mp4"; }
std::string missingClip(const std::string& home) { return mediaFolder(home) + "gone.mp4"; }
const char* const kMissingPattern = "absent-pattern.ks";

std::string elementXml(int type, const std::string& name, int start, int cells) {
    return "        <Element name=\"" + name + "\" start=\"" + std::to_string(start) + "\" duration=\"" +
           std::to_string(cells) + "\" type=\"" + std::to_string(type) +
           "\" color=\"0\" playMode=\"0\" playTimes=\"1\" layerOccupied=\"0\" copyMode=\"1\" transparency=\"128\""
           " maskMode=\"0\" maskFilterType=\"0\" maskCenter=\"0\" maskWidth=\"0\" maskSlope=\"0\" textSupported=\"0\""
           " rotationSupported=\"0\" shapeSupported=\"0\" colorsNumberSupported=\"0\" />\n";
}

// Eight layers of four-cell videos one after another, then the visuals of
// the missing files.
std::string sequenceText(const std::string& home) {
    std::string text = "<?xml version=\"1.0\" ?>\n<Sequence>\n";
    for (int layer = 0; layer < kLayers; ++layer) {
        text += "    <Layer index=\"" + std::to_string(layer) + "\" enabled=\"1\">\n";
        int cell = 0;
        for (int i = 0; i < kVideosPerLayer; ++i, cell += 4)
            text += elementXml(2, clipPath(home, (layer * kVideosPerLayer + i) % kFiles), cell, 4);
        for (int i = layer; i < kMissingVideoVisuals; i += kLayers, cell += 4)
            text += elementXml(2, missingClip(home), cell, 4);
        for (int i = layer; i < kMissingPatternVisuals; i += kLayers, cell += 4)
            text += elementXml(1, kMissingPattern, cell, 4);
        text += "    </Layer>\n";
    }
    return text + "</Sequence>\n";
}

// Descriptors of this process open on the show's media.
int mediaFilesOpen() { return descriptorsOpenUnder(mediaFolder(program().home)); }

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    // The program raised its soft limit at start; the hard one is lowered
    // here, as a system with a low limit has it.
    // Where the hard limit is lower, only a privileged process may raise it;
    // otherwise the story says that it cannot run here.
    rlimit limit{kLimit, kLimit};
    setrlimit(RLIMIT_NOFILE, &limit);
    fs::create_directories(mediaFolder(home));
    TestVideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frameCount = 20;
    for (int i = 0; i < kFiles; ++i)
        writeTestVideo(clipPath(home, i), spec, [i](int frame, int, int) { return uint8_t(40 + 5 * i + frame); });
    const fs::path project = projectFolderInHome(home, kProject);
    fs::create_directories(project / "Sequences");
    std::ofstream(project / "Project.xml", std::ios::binary) << projectFileText(kSequence);
    std::ofstream(project / "Sequences" / (std::string(kSequence) + ".sxml"), std::ios::binary) << sequenceText(home);
}

namespace {

TEST_F(EndToEnd, ThousandsOfVideosPlayWithinALowLimitOfOpenFiles) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < kLimit)
        GTEST_SKIP() << "the story needs a hard limit of " << kLimit << " open files; it is " << limit.rlim_max
                     << " here and cannot be raised";
    ASSERT_EQ(limit.rlim_max, kLimit) << "the story needs a hard limit of " << kLimit << " open files";
    EXPECT_EQ(limit.rlim_cur, kLimit);
    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(fs::exists(clipPath(program().home, i))) << "clip " << i;

    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(loopProgrammingOutput(kSequence));
    int most = 0;
    ASSERT_TRUE(waitFor([&most] {
        most = std::max(most, mediaFilesOpen());
        return most > 0;
    }, 60000)) << "the output never opened a video:\n" << program().log();
    // A while of playing: elements change every quarter of a second.
    waitFor([&most] {
        most = std::max(most, mediaFilesOpen());
        return false;
    }, 3000);
    EXPECT_LE(most, 2 * kLayers) << "more videos open than layers playing";
    const long open = OpenFiles::countOpen();
    EXPECT_LT(open, static_cast<long>(kLimit) - OpenFiles::reserveFor(kLimit)) << open << " files open";
    screenshot("many-videos");

    const std::string log = program().log();
    const std::string missingLine =
        "The file " + missingClip(program().home) + " is missing (named by " + std::to_string(kMissingVideoVisuals) +
        " visuals)";
    EXPECT_EQ(occurrences(log, missingLine), 1u) << log;
    EXPECT_EQ(occurrences(log, missingClip(program().home)), 1u) << "one line for the missing video:\n" << log;
    const std::string patternLine = std::string("The pattern script ") + kMissingPattern + " is missing (named by " +
                                    std::to_string(kMissingPatternVisuals) + " visuals)";
    EXPECT_EQ(occurrences(log, patternLine), 1u) << log;
    EXPECT_EQ(log.find("too many files are open"), std::string::npos) << log;

    // The window answers: a mode switch goes through and back.
    EXPECT_TRUE(enterMode("actionMappingMode", 0));
    EXPECT_TRUE(enterMode("actionProgrammingMode", 1));

    ASSERT_EQ(0, ::kill(::getpid(), SIGTERM));
    ASSERT_TRUE(waitFor([] { return program().signalTakenUp(); }, kSignalTakenUpLimit))
        << "SIGTERM was not taken up:\n" << program().log();
    EXPECT_TRUE(waitFor([] { return !program().window->isVisible(); }, 30000)) << "the window is still open";
}

}  // namespace
