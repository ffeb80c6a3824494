/*
 * Checks NotebridgeImpl against a Notebridge table whose entries are plain functions over globals.
 * The device count and names come from gDeviceCount and gNames, while name queries, device state
 * switches and loaded file paths are recorded. SetUp resets the globals and fills in the entries
 * of the table that the fixture's wrapper already points at. Feedback folder tests install a
 * FeedbackFolderService in the ServiceManager and make a temporary folder; TearDown clears the
 * service and removes that folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HardwareEventsTestSupport.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "services/NotebridgeImpl.h"

namespace {

int gDeviceCount = 0;
std::vector<const char*> gNames;
std::vector<int> gNameQueries;
std::vector<std::pair<std::string, int>> gStates;
std::vector<std::string> gLoaded;

int deviceCount() { return gDeviceCount; }
const char* deviceName(int index) {
    gNameQueries.push_back(index);
    // Indices outside gNames answer nullptr, as a device without a name would.
    return index >= 0 && index < static_cast<int>(gNames.size()) ? gNames[index] : nullptr;
}
int setState(const char* name, int on) {
    gStates.emplace_back(name, on);
    return 0;
}
void loadFile(const char* path) { gLoaded.push_back(path); }

// The real file-system service, with the MIDI feedback folder moved to a test folder.
class FeedbackFolderService : public FileSystemServiceImpl {
public:
    explicit FeedbackFolderService(std::string folder) : folder(std::move(folder)) {}
    // Returns the folder exactly as given, so a test can pass it with or without a trailing
    // separator.
    std::string getMidiFeedbackPathStr() override { return folder; }

private:
    std::string folder;
};

class NotebridgeTest : public HardwareEventsTest {
protected:
    void SetUp() override {
        HardwareEventsTest::SetUp();
        gDeviceCount = 0;
        gNames.clear();
        gNameQueries.clear();
        gStates.clear();
        gLoaded.clear();
        table.GetNumberOfMIDIDevices = &deviceCount;
        table.GetMIDIDEviceInputName = &deviceName;
        table.SetMIDIDeviceState = &setState;
        table.LoadFeedbackDefinitionFile = &loadFile;
    }
    void TearDown() override {
        // Clears the installed service so that no later test sees a folder that is about to be
        // removed. The error_code form of remove_all keeps cleanup from throwing.
        T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(nullptr);
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
        HardwareEventsTest::TearDown();
    }
    std::string makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-feedback-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the pattern buffer must be writable.
        folder = mkdtemp(pattern.data());
        return folder;
    }

    Notebridge table{};
    NotebridgeImpl wrapper{&table};
    std::string folder;
};

TEST_F(NotebridgeTest, ListsTheNamedInputsAndLogsTheCount) {
    struct Case {
        const char* name;
        int count;
        std::vector<const char*> names;
        std::vector<std::string> expected;
        std::vector<int> queried;
    };
    // This name is dropped from the list although it is still queried, while the name after it is
    // kept.
    static const char overlong[] =
        "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
        "01234567890123456789012345678901234567890123456789012345678";  // 259 characters
    // The queried column shows that null and overlong names are still asked for. A negative count
    // asks for nothing, and 40 devices ask only for indices 0 to 15.
    const Case cases[] = {
        {"two devices", 2, {"APC MINI", "Launchpad"}, {"APC MINI", "Launchpad"}, {0, 1}},
        {"null names are skipped", 3, {"A", nullptr, "C"}, {"A", "C"}, {0, 1, 2}},
        {"no MIDI system", 0, {}, {}, {}},
        {"negative count lists nothing", -4, {"A"}, {}, {}},
        {"empty name is a name", 1, {""}, {""}, {0}},
        {"overlong name is skipped", 2, {overlong, "B"}, {"B"}, {0, 1}},
        {"more than sixteen are cut", 40, std::vector<const char*>(40, "X"), std::vector<std::string>(16, "X"),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        gDeviceCount = c.count;
        gNames = c.names;
        gNameQueries.clear();
        // A fresh logger per case makes logs[0] this case's first line, which reports the raw
        // count, such as -4 or 40.
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        EXPECT_EQ(wrapper.getMIDIDeviceNames(), c.expected) << c.name;
        EXPECT_EQ(gNameQueries, c.queried) << c.name;
        std::vector<std::string> logs = logger->userLogs();
        ASSERT_FALSE(logs.empty()) << c.name;
        EXPECT_EQ(logs[0], "Found " + std::to_string(c.count) + " MIDI devices\n") << c.name;
    }
}

TEST_F(NotebridgeTest, SwitchesDevicesByNameInOrder) {
    // Each name becomes one SetMIDIDeviceState call in list order, 1 to enable and 0 to disable.
    // The empty list adds no call.
    wrapper.enableDevices({"APC MINI", "Launchpad"});
    wrapper.disableDevices({"Launchpad"});
    wrapper.setMIDIDeviceState({"nanoKEY"}, true);
    wrapper.setMIDIDeviceState({"nanoKEY", "APC MINI"}, false);
    wrapper.enableDevices({});
    std::vector<std::pair<std::string, int>> expected = {{"APC MINI", 1}, {"Launchpad", 1}, {"Launchpad", 0},
                                                         {"nanoKEY", 1},  {"nanoKEY", 0},   {"APC MINI", 0}};
    EXPECT_EQ(gStates, expected);
}

TEST_F(NotebridgeTest, LoadsEveryXmlFileOfTheFeedbackFolder) {
    // Only the two .xml files directly in the folder may load: the .txt, the .xml.bak and the
    // nested file are left out. Both spellings of the folder must give paths with a single
    // separator.
    std::string path = makeFolder();
    for (const char* name : {"apc40.xml", "apcmini.xml", "readme.txt", "launchpad.xml.bak"})
        std::ofstream(path + "/" + name) << "<x/>";
    std::filesystem::create_directory(path + "/nested");
    std::ofstream(path + "/nested/inner.xml") << "<x/>";
    // The folder as the program gives it, with its separator, and without one.
    for (const std::string& given : {path + "/", path}) {
        gLoaded.clear();
        T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(
            std::make_shared<FeedbackFolderService>(given));
        wrapper.loadFeedbackDefinitionFiles();
        std::vector<std::string> loaded = gLoaded;
        // Sorted because directory listing order is not fixed.
        std::sort(loaded.begin(), loaded.end());
        EXPECT_EQ(loaded, (std::vector<std::string>{path + "/apc40.xml", path + "/apcmini.xml"})) << given;
    }
}

TEST_F(NotebridgeTest, NoFileSystemServiceLoadsNothingAndSaysSo) {
    // No file system service is installed here, so there is no folder to read and one user error
    // is logged.
    wrapper.loadFeedbackDefinitionFiles();
    EXPECT_TRUE(gLoaded.empty());
    EXPECT_EQ(logger->userErrors().size(), 1u);
}

TEST_F(NotebridgeTest, MissingTableOrEntriesDoNothingAndLogOnce) {
    struct Case {
        const char* name;
        bool nullTable;
    };
    for (const Case& c : {Case{"null table", true}, Case{"null entries", false}}) {
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        Notebridge empty{};
        // Whether the table is null or only its entries are, every call does nothing, and the four
        // calls together log a single user error.
        NotebridgeImpl missing(c.nullTable ? nullptr : &empty);
        EXPECT_TRUE(missing.getMIDIDeviceNames().empty()) << c.name;
        missing.enableDevices({"A"});
        missing.disableDevices({"A"});
        missing.loadFeedbackDefinitionFiles();
        EXPECT_EQ(logger->userErrors().size(), 1u) << c.name;
    }
}

}  // namespace
