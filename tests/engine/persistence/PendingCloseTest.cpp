// A close asked for while a project opens stops the open between elements
// (zones, sequence files, visuals), and nothing of the half-opened project is
// written afterwards.

#include "PersistenceFixture.h"

#include <map>
#include <optional>

#include "core/PendingClose.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "model/Zone.h"

namespace {

// The zone service of the test model, asking for the close as the zone of a
// given name is added: the signal that comes in the middle of an open.
class ClosingZoneService : public ZoneServiceImpl {
public:
    ClosingZoneService(const std::shared_ptr<Application>& application, std::string closeAt)
        : ZoneServiceImpl(application), closeAt(std::move(closeAt)) {}
    void addZone(Zone* zone) override {
        const bool close = zone && zone->getName() == closeAt;
        ZoneServiceImpl::addZone(zone);
        if (close) PendingClose::request();
    }

private:
    std::string closeAt;
};

// Forwards to the recording logger; asks for the close at the line naming a
// visual: the loader logs a visual it leaves out, which puts the request
// between two visuals of one layer.
class ClosingLogger final : public LoggerServiceWrapper {
public:
    ClosingLogger(std::shared_ptr<RecordingLogger> recorder, std::string closeAt)
        : recorder(std::move(recorder)), closeAt(std::move(closeAt)) {}
    void pluginLogger(const char* text) override { recorder->pluginLogger(text); }
    void Dump(const wchar_t*, va_list) override {}
    void Dump(const char*, va_list) override {}
    void UserLog(const wchar_t*, va_list) override {}
    void UserLog(const char* format, va_list arguments) override { recorder->UserLog(format, arguments); }
    void UserError(const wchar_t*, va_list) override {}
    void UserError(const char* format, va_list arguments) override {
        va_list copy;
        va_copy(copy, arguments);
        char text[1024];
        std::vsnprintf(text, sizeof text, format, copy);
        va_end(copy);
        recorder->UserError(format, arguments);
        if (!closeAt.empty() && std::string(text).find(closeAt) != std::string::npos) PendingClose::request();
    }

private:
    std::shared_ptr<RecordingLogger> recorder;
    std::string closeAt;
};

const int kZones = 200;
const int kVisuals = 2000;

std::string zonesText() {
    std::string text = "    <zones>\n";
    for (int i = 0; i < kZones; ++i)
        text += "        <zone name=\"zone " + std::to_string(i) + "\" top=\"0\" left=\"0\" bottom=\"10\" right=\"10\" />\n";
    return text + "    </zones>\n";
}

// One layer of visuals, one cell each; the visual at index bad is out of
// range (the loader logs it by name and leaves it out), as is the last one,
// named "after": logged only when the load runs to the end.
std::string sequenceText(int bad) {
    std::string text = "<?xml version=\"1.0\" ?>\n<Sequence>\n    <Layer index=\"0\" enabled=\"1\">\n";
    for (int i = 0; i < kVisuals; ++i) {
        const bool outOfRange = i == bad || i == kVisuals - 1;
        const std::string name = i == bad ? "close here" : i == kVisuals - 1 ? "after" : "clip.png";
        text += "        <Element name=\"" + name + "\" start=\"" + std::to_string(outOfRange ? -1 : i) +
                "\" duration=\"1\" type=\"2\" />\n";
    }
    return text + "    </Layer>\n</Sequence>\n";
}

}  // namespace

class PendingCloseTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        PendingClose::clear();
        application->setCurrentProjectName("Large");
        writeFile(projectFolder() + "Project.xml", "<?xml version=\"1.0\" ?>\n<project>\n"
                                                   "    <active_sequence_name>A</active_sequence_name>\n" +
                                                       zonesText() + "</project>\n");
        writeFile(projectFolder() + "localSettings.xml", "<device_settings><custom_device_names /></device_settings>\n");
        for (const char* name : {"A", "B"}) writeFile(sequencesFolder() + name + ".sxml", sequenceText(100));
    }
    void TearDown() override {
        PendingClose::clear();
        PersistenceTest::TearDown();
    }

    // A fresh model and service, as at a new start.
    void freshStart() {
        PendingClose::clear();
        logger->clear();
        application = std::make_shared<Application>("/bin/Lumivane");
        application->setCurrentProjectName("Large");
        service = std::make_shared<PersistanceServiceImpl>(application);
    }

    // Opens the project as the program does, inside work a close may stop,
    // or else as the close itself would read it.
    void open(const std::string& closeAtZone, const std::string& closeAtLine, bool stoppable = true) {
        T_StaticSingleton<ServiceManager>::Instance().setZoneService(
            std::make_shared<ClosingZoneService>(application, closeAtZone));
        T_StaticSingleton<Trace>::Instance().setLogger(std::make_shared<ClosingLogger>(logger, closeAtLine));
        std::optional<PendingClose::Stoppable> opening;
        if (stoppable) opening.emplace();
        service->loadCurrentProject();
    }

    // The home's files with their contents.
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> contents;
        for (const std::string& path : filesUnder(home.path()))
            if (std::filesystem::is_regular_file(path)) contents[path] = readFile(path);
        return contents;
    }

    // Everything that writes the user's files, as the close and the edits after
    // a stopped open would call it.
    void writeEverything() {
        Sequence* sequence = new Sequence();
        sequence->setName("Drawn");
        sequence->addLayer(new Layer(0));
        application->addCue(sequence);
        application->setProgrammingCue(sequence);
        service->persistSequence();
        service->persistsCurrentProject();
        service->persistApplication();
        service->saveSequenceThumbnail(sequence);
        service->createProjectFiles(projectsFolder() + "Another/");
    }
};

TEST_F(PendingCloseTest, AClosePendingDuringAnOpenStopsItBetweenElements) {
    struct Case {
        const char* what;
        const char* closeAtZone;
        const char* closeAtLine;
        size_t zones;        // zones read
        size_t sequences;    // sequences in the model
    } cases[] = {
        {"a close at the 11th zone", "zone 10", "", 11, 0},
        {"a close at the 101st visual of the first sequence", "", "close here", kZones, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        open(c.closeAtZone, c.closeAtLine);
        EXPECT_EQ(application->getZones().size(), c.zones);
        EXPECT_EQ(application->getSequences().size(), c.sequences);
        // Half a sequence is dropped, not kept as one that could not be read.
        EXPECT_FALSE(application->getUnreadableSequences().holds("A"));
        EXPECT_FALSE(application->getUnreadableSequences().holds("B"));
        EXPECT_FALSE(logger->contains("'after'")) << "the load went on past the close:\n" << logger->all();
        EXPECT_TRUE(PendingClose::writesHeld());
    }
}

TEST_F(PendingCloseTest, NothingIsWrittenAfterAnOpenWasStopped) {
    const auto before = files();
    open("zone 10", "");
    ASSERT_TRUE(PendingClose::writesHeld());
    writeEverything();
    EXPECT_EQ(files(), before) << "a file of the home was written or changed";
    EXPECT_FALSE(exists(settingsFile()));
    EXPECT_FALSE(exists(projectsFolder() + "Another"));
}

TEST_F(PendingCloseTest, OnlyWorkThatMayBeStoppedStops) {
    struct Case {
        const char* what;
        bool requested;
        bool stoppable;
    } cases[] = {
        {"no close asked for", false, true},
        // The close itself, and work on other threads, run whole.
        {"a close asked for, outside an open", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        if (c.requested) PendingClose::request();
        open("", "", c.stoppable);
        EXPECT_EQ(application->getZones().size(), static_cast<size_t>(kZones));
        ASSERT_EQ(application->getSequences().size(), 2u);
        // Every visual but the two out of range.
        EXPECT_EQ(application->getSequences().front()->getLayer(0)->getElementsCount(), kVisuals - 2);
        EXPECT_TRUE(logger->contains("'after'"));
        EXPECT_FALSE(PendingClose::writesHeld());
    }
    // Writes go on as ever.
    writeEverything();
    EXPECT_TRUE(exists(settingsFile()));
    EXPECT_TRUE(exists(sequencesFolder() + "Drawn.sxml"));
}

// The start's open runs whole or the close saves nothing: a close that comes
// while a stage that never looks for it runs (building the window, filling the
// grid, restoring the layout) finds no work stopped, yet the project, the
// window or both are half built.
TEST_F(PendingCloseTest, ACloseBeforeTheStartsOpenRanWholeWritesNothing) {
    enum Step { StartOpens, SignalArrives, OpenRunsWhole, CloseBegins };
    struct Case {
        const char* what;
        std::vector<Step> steps;  // around a whole read of the project
        bool held;
    } cases[] = {
        {"the signal during a stage that never looks, the open not yet whole",
         {StartOpens, SignalArrives, CloseBegins}, true},
        {"the signal during the last stage, which then ends", {StartOpens, SignalArrives, OpenRunsWhole, CloseBegins}, true},
        {"a close of the window while the start still opens", {StartOpens, CloseBegins, OpenRunsWhole}, true},
        {"the signal before the start began", {SignalArrives, StartOpens, OpenRunsWhole, CloseBegins}, true},
        {"the signal after the open ran whole", {StartOpens, OpenRunsWhole, SignalArrives, CloseBegins}, false},
        {"a close after the open ran whole", {StartOpens, OpenRunsWhole, CloseBegins}, false},
        // A window or controllers built without the program's start.
        {"a close with no start under way", {CloseBegins}, false},
    };
    const auto seeded = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        open("", "", false);
        ASSERT_EQ(application->getSequences().size(), 2u) << "the project was not read whole";
        for (Step step : c.steps) {
            switch (step) {
            case StartOpens:
                PendingClose::openingBegins();
                break;
            case SignalArrives:
                // What the signal handler does.
                PendingClose::closeBegins();
                PendingClose::request();
                break;
            case OpenRunsWhole:
                PendingClose::openedWhole();
                break;
            case CloseBegins:
                PendingClose::closeBegins();
                break;
            }
        }
        EXPECT_EQ(PendingClose::writesHeld(), c.held);
        const auto before = files();
        writeEverything();
        if (c.held) {
            EXPECT_EQ(files(), before) << "a file of the home was written or changed";
            EXPECT_FALSE(exists(settingsFile()));
        } else {
            EXPECT_TRUE(exists(settingsFile()));
            EXPECT_TRUE(exists(sequencesFolder() + "Drawn.sxml"));
        }
        // The next case starts from the seeded files alone.
        for (const auto& [path, contents] : files())
            if (!seeded.count(path)) std::filesystem::remove(path);
        std::filesystem::remove_all(projectsFolder() + "Another");
    }
}
