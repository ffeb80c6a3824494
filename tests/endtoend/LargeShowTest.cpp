// The show of a large installation: the full Trell-Net node table with every
// window mapped, 256 zones, 50 sequences and an active sequence of 3,000
// videos, still images and patterns. The program starts with it at a soft
// limit of 1,024 open files (hard 4,096), opens it whole, plays a deck cell
// in performance mode and closes on one SIGTERM with status 0. Then a second
// start (this story run again, in a process of its own) opens the same show
// from what the first one left, and closes the same way.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Driving.h"
#include "LargeShow.h"
#include "Patience.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "model/Zone.h"
#include "preview/VideoSurface.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Set for the second start: the home of the first one, whose show it opens.
const char* const kFirstHomeVariable = "LUMIVANE_LARGE_SHOW_HOME";
const rlim_t kSoftOpenFiles = 1024;
const rlim_t kHardOpenFiles = 4096;
// Bounds of the waits, not expectations: a loaded machine opens the show
// many times slower than an idle one.
const int kOpenLimit = 600000;
const int kPlayLimit = 60000;
const int kSignalTakenUpLimit = 120000;
// The second start gets as long as the whole story may take less the first.
const int kSecondStartSeconds = 1200;

const LargeShowSize kSize;

bool secondStart() { return std::getenv(kFirstHomeVariable) != nullptr; }

// The open-file limits of the program's process, which is this one.
std::string limitOpenFiles() {
    const rlimit limits{kSoftOpenFiles, kHardOpenFiles};
    return ::setrlimit(RLIMIT_NOFILE, &limits) == 0 ? "" : "the open-file limits could not be set";
}

int visualsOf(const Sequence& sequence) {
    int visuals = 0;
    for (int layer = 0; layer < sequence.getLayerCount(); ++layer)
        if (const Layer* held = sequence.getLayer(layer)) visuals += held->getElementsCount();
    return visuals;
}

int showZones(Application& model) {
    int zones = 0;
    for (const auto& entry : model.getZones())
        if (entry.second && entry.second->getName().rfind("Zone ", 0) == 0) ++zones;
    return zones;
}

// What of the show the model holds, empty when all of it.
std::string missingFromModel() {
    auto model = application();
    if (!model) return "no model";
    if (model->getCurrentProjectName() != LargeShow::kProject) return "the project is '" + model->getCurrentProjectName() + "'";
    std::string missing;
    const int sequences = static_cast<int>(model->getSequences().size());
    if (sequences != kSize.sequences + 1) missing += " " + std::to_string(sequences) + " sequences;";
    Sequence* active = model->getProgrammingCue();
    if (!active || active->getName() != LargeShow::kActiveSequence)
        missing += " the active sequence is not '" + std::string(LargeShow::kActiveSequence) + "';";
    else if (visualsOf(*active) != kSize.activeVisuals())
        missing += " the active sequence holds " + std::to_string(visualsOf(*active)) + " visuals;";
    if (showZones(*model) != kSize.zones) missing += " " + std::to_string(showZones(*model)) + " zones;";
    const int devices = static_cast<int>(model->getDeviceIds().size());
    if (devices != kSize.windows()) missing += " " + std::to_string(devices) + " devices;";
    return missing;
}

// The lines of the program's logs that say a file of the show was refused.
std::string refusals() {
    std::string found;
    for (const char* name : {"log.txt", "TrellNet.txt"}) {
        const std::string log = readFile(logFileInHome(program().home, name));
        for (const char* refusal : {"is not opened", "was not loaded", "not read", "could not be read", "too large"}) {
            for (size_t at = log.find(refusal); at != std::string::npos; at = log.find(refusal, at + 1)) {
                const size_t begin = log.rfind('\n', at);
                const size_t end = log.find('\n', at);
                found += "\n  " + std::string(name) + ": " +
                         log.substr(begin == std::string::npos ? 0 : begin + 1,
                                    (end == std::string::npos ? log.size() : end) - (begin == std::string::npos ? 0 : begin + 1));
            }
        }
    }
    return found;
}

bool previewLit(const char* name) {
    auto* surface = widget<VideoSurface>(name);
    if (!surface) return false;
    const QImage shown = surface->getPicture().toImage();
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
            if (qGray(shown.pixel(x, y)) > 16) return true;
    return false;
}

// Starts this story again as the second start, on the first one's home, and
// answers how it ended (empty when with status 0).
std::string runSecondStart(const std::string& firstHome) {
    setenv(kFirstHomeVariable, firstHome.c_str(), 1);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) return "the second start failed to start";
    int status = 0;
    const auto bound = patience::scaled(std::chrono::seconds(kSecondStartSeconds));
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return "the second start did not end within " + std::to_string(bound.count()) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return "the second start of the same show ended with " +
           (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    if (const std::string limited = limitOpenFiles(); !limited.empty()) {
        std::fprintf(stderr, "FAILED: %s\n", limited.c_str());
        std::exit(1);
    }
    std::string written;
    if (const char* first = std::getenv(kFirstHomeVariable)) {
        // What the first start left: its settings and project, saved at its close.
        std::error_code error;
        for (const char* folder : {".config", ".local/share"}) {
            fs::create_directories(fs::path(home) / folder, error);
            fs::copy(fs::path(first) / folder, fs::path(home) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
            if (error) written = "the first start's " + std::string(folder) + " could not be copied: " + error.message();
        }
    } else {
        written = LargeShow::write(home, kSize, LargeShowSources::fromBuild());
    }
    if (!written.empty()) {
        std::fprintf(stderr, "FAILED: the large show was not laid out: %s\n", written.c_str());
        std::exit(1);
    }
}

std::string checkHomeAfterClose(const std::string& home) { return secondStart() ? "" : runSecondStart(home); }

namespace {

TEST_F(EndToEnd, TheLargeShowOpensWhole) {
    rlimit limits{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limits));
    EXPECT_EQ(limits.rlim_max, kHardOpenFiles);
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }, kOpenLimit));
    // A refused file ends the wait: what it holds would never come.
    EXPECT_TRUE(waitFor([] { return missingFromModel().empty() || !refusals().empty(); }, kOpenLimit) &&
                missingFromModel().empty())
        << (secondStart() ? "second start: " : "") << "the model lacks" << missingFromModel() << refusals();
    EXPECT_EQ("", refusals());
    screenshot(secondStart() ? "large-show-again" : "large-show");
}

TEST_F(EndToEnd, PerformanceModePlaysADeckCellOfTheShow) {
    if (secondStart()) GTEST_SKIP() << "the first start plays";
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    auto* deckA = widget<DeckWidget>("pfDeckABanks");
    ASSERT_TRUE(deckA) << "the form has no deck A";
    const std::string sequence = LargeShow::sequenceName(0);
    int number = 0;
    ASSERT_TRUE(waitFor([&] { return (number = cellHolding(deckA, 1, sequence)) > 0; }, kPlayLimit))
        << "deck A's first bank holds:" << cellNames(deckA, 1);
    PFSequenceWidget* cell = deckA->getCell(1, number);
    ASSERT_TRUE(cell && cell->isVisible());
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return cell->isSelected() && previewLit("pfDeckAPreview"); }, kPlayLimit))
        << "deck A does not play " << sequence;
    EXPECT_TRUE(waitFor([] { return previewLit("pfOutputPreview"); }, kPlayLimit)) << "the output shows nothing";
    screenshot("large-show-deck");
}

TEST_F(EndToEnd, OneCloseSignalClosesTheShow) {
    ASSERT_EQ(0, ::kill(::getpid(), SIGTERM));
    ASSERT_TRUE(waitFor([] { return program().signalTakenUp(); }, kSignalTakenUpLimit))
        << "SIGTERM was not taken up:\n" << program().log();
    EXPECT_TRUE(waitFor([] { return !program().window->isVisible(); }, kSignalTakenUpLimit)) << "the window is still open";
}

}  // namespace
