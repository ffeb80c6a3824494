/*
 * Checks the application settings file through the persistence service. Each test either sets
 * values on the fixture's application model, persists them and compares the written XML, or writes
 * XML by hand, loads it and checks which values the model ends up with. The fixture supplies
 * application, service, logger, fileSystem and the file helpers. Several tests load more than once
 * into the same model, so each case depends on loadApplication replacing or keeping the earlier
 * values exactly as asserted.
 */
#include "PersistenceFixture.h"
#include "XmlNestingCases.h"

class SettingsFileTest : public PersistenceTest {
protected:
    // The body goes in verbatim between the declaration and the Application root tags, so an empty
    // body gives a root with no children. Callers add their own trailing newline.
    void writeSettings(const std::string& body) {
        writeFile(settingsFile(), "<?xml version=\"1.0\" ?>\n<Application>\n" + body + "</Application>\n");
    }
};

// The expected text fixes element order, four-space indentation and the attribute spelling
// xPositon exactly as written. It also fixes booleans as 1 and 0, '&' escaped as &amp;, and
// setMidiChannel(true, 5) split into channel="1" and channel_value="5".
TEST_F(SettingsFileTest, WritesTheGoldenFile) {
    application->setCurrentProjectName("Stage Show");
    application->setSnapToGrid(true);
    application->setShowGrid(true);
    application->setMicOn(false);
    application->setOutputFPS(60);
    application->setHideAllTooltips(false);
    application->setDeployedResourcesVersion(3);
    application->setDeployedKeyMappingResourcesVersion(2);
    application->setUniverse(1);
    application->setSubnet(2);
    ApplicationGeometry geometry;
    geometry.setXPosition(10);
    geometry.setYPosition(20);
    geometry.setWidth(1280);
    geometry.setHeight(800);
    application->setApplicationGeometry(geometry);
    application->setDisabledDevices({"Pad A", "Keys & Co"});
    application->setMidiChannel(true, 5);

    service->persistApplication();

    EXPECT_EQ(readFile(settingsFile()),
              "<?xml version=\"1.0\" ?>\n"
              "<Application>\n"
              "    <project>Stage Show</project>\n"
              "    <snap_to_grid>1</snap_to_grid>\n"
              "    <show_grid>1</show_grid>\n"
              "    <mic_on>0</mic_on>\n"
              "    <fps>60</fps>\n"
              "    <hide_tooltips>0</hide_tooltips>\n"
              "    <deployedResourcesVersion>3</deployedResourcesVersion>\n"
              "    <deployedControlMappingResourcesVersion>2</deployedControlMappingResourcesVersion>\n"
              "    <universe>1</universe>\n"
              "    <subnet>2</subnet>\n"
              "    <applicationGeometry xPositon=\"10\" yPositon=\"20\" width=\"1280\" height=\"800\" />\n"
              "    <disabled_midi_devices>\n"
              "        <midi_device name=\"Pad A\" />\n"
              "        <midi_device name=\"Keys &amp; Co\" />\n"
              "    </disabled_midi_devices>\n"
              "    <midi_channels channel=\"1\" channel_value=\"5\" />\n"
              "</Application>\n");
}

// A fresh Application reloads the file through its own PersistanceServiceImpl, so every value
// checked can only come from the file. The values differ from the golden test's, including a
// negative x position and channel 16.
TEST_F(SettingsFileTest, RoundTripRestoresEverySetting) {
    application->setCurrentProjectName("Club");
    application->setSnapToGrid(true);
    application->setShowGrid(false);
    application->setMicOn(true);
    application->setOutputFPS(75);
    application->setHideAllTooltips(true);
    application->setDeployedResourcesVersion(7);
    application->setDeployedKeyMappingResourcesVersion(4);
    application->setUniverse(3);
    application->setSubnet(9);
    ApplicationGeometry geometry;
    geometry.setXPosition(-5);
    geometry.setYPosition(30);
    geometry.setWidth(1024);
    geometry.setHeight(768);
    application->setApplicationGeometry(geometry);
    application->setDisabledDevices({"One", "Two"});
    application->setMidiChannel(true, 16);
    service->persistApplication();

    auto loaded = std::make_shared<Application>("/bin/Lumivane");
    PersistanceServiceImpl(loaded).loadApplication();
    EXPECT_EQ(loaded->getCurrentProjectName(), "Club");
    EXPECT_TRUE(loaded->getSnapToGrid());
    EXPECT_FALSE(loaded->getShowGrid());
    EXPECT_TRUE(loaded->isMicOn());
    EXPECT_EQ(loaded->getOutputFPS(), 75);
    EXPECT_TRUE(loaded->getHideAllTooltips());
    EXPECT_EQ(loaded->getDeployedResourcesVersion(), 7);
    EXPECT_EQ(loaded->getDeployedKeyMappingResourcesVersion(), 4);
    EXPECT_EQ(loaded->getUniverse(), 3);
    EXPECT_EQ(loaded->getSubnet(), 9);
    EXPECT_EQ(loaded->getApplicationGeometry().getXPosition(), -5);
    EXPECT_EQ(loaded->getApplicationGeometry().getYPosition(), 30);
    EXPECT_EQ(loaded->getApplicationGeometry().getWidth(), 1024);
    EXPECT_EQ(loaded->getApplicationGeometry().getHeight(), 768);
    EXPECT_EQ(loaded->getDisabledDevices(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(loaded->isMidiChannel());
    EXPECT_EQ(loaded->getMidiChannelValue(), 16);
    // Neither path is among the saved elements, yet after a load both must equal the fileSystem's
    // patterns and videos paths.
    EXPECT_EQ(loaded->getPatternsPath(), fileSystem->getPatternsPathStr());
    EXPECT_EQ(loaded->getVideosPath(), fileSystem->getVideosPathStr());
}

// 40 and 80 are kept as read. 81 and -3 fall back to 40, as do a missing element, a non-number and
// a value too large for an int. A missing element therefore does not leave the model's earlier 55
// in place.
TEST_F(SettingsFileTest, FrameRateOutsideItsRangeReadsAsForty) {
    struct Case {
        const char* element;
        int expected;
    } cases[] = {{"<fps>40</fps>", 40}, {"<fps>41</fps>", 41}, {"<fps>80</fps>", 80}, {"<fps>81</fps>", 40},
                 {"<fps>-3</fps>", 40}, {"", 40},           {"<fps>x</fps>", 40},  {"<fps>99999999999</fps>", 40}};
    for (const Case& c : cases) {
        writeSettings(std::string(c.element) + "\n");
        // Setting 55 before each load proves the expected value comes from this load, not from the
        // previous case.
        application->setOutputFPS(55);
        service->loadApplication();
        EXPECT_EQ(application->getOutputFPS(), c.expected)
            << "'" << c.element << "': expected " << c.expected << ", got " << application->getOutputFPS();
    }
}

// channel="1" turns the filter on and any other value turns it off. channel_value is clamped to
// 1..16, so 0 reads as 1 and 17 as 16. With no attributes the result is off with value 1.
TEST_F(SettingsFileTest, MidiChannelFilterIsLimited) {
    struct Case {
        const char* attributes;
        bool on;
        int value;
    } cases[] = {{"channel=\"1\" channel_value=\"5\"", true, 5},  {"channel=\"2\" channel_value=\"5\"", false, 5},
                 {"channel=\"1\" channel_value=\"0\"", true, 1},  {"channel=\"1\" channel_value=\"17\"", true, 16},
                 {"", false, 1}};
    for (const Case& c : cases) {
        // An empty attributes string still yields a well-formed "<midi_channels  />" element.
        writeSettings(std::string("<midi_channels ") + c.attributes + " />\n");
        service->loadApplication();
        EXPECT_EQ(application->isMidiChannel(), c.on) << c.attributes;
        EXPECT_EQ(application->getMidiChannelValue(), c.value) << c.attributes;
    }
}

// A name is taken only when it is non-empty, contains no '/' and does not start with '.'. Any
// other name leaves the model's "Demo" as it was.
TEST_F(SettingsFileTest, ProjectNameIsTakenOnlyWhenUsable) {
    struct Case {
        const char* element;
        const char* expected;
    } cases[] = {
        {"<project>Gig 2024</project>", "Gig 2024"},
        {"<project></project>", "Demo"},
        {"<project>../../etc</project>", "Demo"},
        {"<project>a/b</project>", "Demo"},
        {"<project>.hidden</project>", "Demo"},
        {"<project>..</project>", "Demo"},
    };
    for (const Case& c : cases) {
        // The name is reset before each case so that a rejected name cannot pass by inheriting the
        // previous case's accepted one.
        application->setCurrentProjectName("Demo");
        writeSettings(std::string(c.element) + "\n");
        service->loadApplication();
        EXPECT_EQ(application->getCurrentProjectName(), c.expected) << c.element;
    }
    // The rejected traversal name must be quoted in the log, not dropped silently.
    EXPECT_TRUE(logger->contains("Project name '../../etc'")) << logger->all();
}

// Loading replaces the list rather than appending to it, so "Old" disappears. A midi_device
// without a name attribute is skipped while its neighbours are kept, and an empty element clears
// the list.
TEST_F(SettingsFileTest, DisabledDevicesReplaceTheListAndSkipNamelessEntries) {
    application->setDisabledDevices({"Old"});
    writeSettings("<disabled_midi_devices><midi_device name=\"A\"/><midi_device/><midi_device name=\"B\"/>"
                  "</disabled_midi_devices>\n");
    service->loadApplication();
    EXPECT_EQ(application->getDisabledDevices(), (std::vector<std::string>{"A", "B"}));
    writeSettings("<disabled_midi_devices/>\n");
    service->loadApplication();
    EXPECT_TRUE(application->getDisabledDevices().empty());
}

// An empty file, a truncated root, non-XML text and a declaration with no root all leave the
// defaults untouched. The pre-set 33 survives, so the fallback to 40 applies only to a file that
// parsed.
TEST_F(SettingsFileTest, MissingOrBrokenFileKeepsTheDefaults) {
    for (const char* text : {"", "<Application><fps>60</fps>", "not xml at all", "<?xml version=\"1.0\" ?>"}) {
        auto fresh = std::make_shared<Application>("/bin/Lumivane");
        fresh->setOutputFPS(33);
        // The empty text comes first in the list, so no settings file has been written yet when it
        // runs.
        if (*text) writeFile(settingsFile(), text);
        PersistanceServiceImpl(fresh).loadApplication();
        EXPECT_EQ(fresh->getCurrentProjectName(), "Demo") << text;
        EXPECT_EQ(fresh->getOutputFPS(), 33) << text;
        EXPECT_EQ(fresh->getPatternsPath(), fileSystem->getPatternsPathStr()) << text;
    }
}

// Each value is judged on its own. A universe holding a child element and an empty snap_to_grid
// keep the model's values, while "7 apples" reads as 7. In the geometry, a bad x and an
// overflowing width become 0, height 600 is taken, and the geometry is not marked as set.
TEST_F(SettingsFileTest, WrongTypesKeepTheModelValues) {
    application->setUniverse(4);
    application->setSnapToGrid(true);
    writeSettings("<universe><x/></universe>\n<snap_to_grid></snap_to_grid>\n<subnet>7 apples</subnet>\n"
                  "<applicationGeometry xPositon=\"a\" width=\"99999999999\" height=\"600\"/>\n");
    service->loadApplication();
    EXPECT_EQ(application->getUniverse(), 4);
    EXPECT_TRUE(application->getSnapToGrid());
    EXPECT_EQ(application->getSubnet(), 7);
    EXPECT_EQ(application->getApplicationGeometry().getXPosition(), 0);
    EXPECT_EQ(application->getApplicationGeometry().getWidth(), 0);
    EXPECT_EQ(application->getApplicationGeometry().getHeight(), 600);
    EXPECT_FALSE(application->getApplicationGeometry().applicationGeometrySet());
}

TEST_F(SettingsFileTest, AnUnreadFileStaysUntilAChosenSettingChangesAndIsThenKeptBeside) {
    // The first deep-nesting disguise from XmlNestingCases is a second kind of file that cannot be
    // read, next to the truncated one.
    const std::string deep = deepXmlDisguises("Application").front().text;
    const char* const unreadFiles[] = {"<Application><fps>60</fps>", deep.c_str()};
    for (const char* unread : unreadFiles) {
        SCOPED_TRACE(std::string(unread).substr(0, 40));
        // Backups from the previous iteration are removed so they cannot satisfy this iteration's
        // existence checks.
        for (const char* kept : {".bak", ".bak2"}) std::filesystem::remove(settingsFile() + kept);
        writeFile(settingsFile(), unread);
        auto fresh = std::make_shared<Application>("/bin/Lumivane");
        // One service object handles the load and all three saves, because the decision to leave
        // the file alone follows from what that load found.
        PersistanceServiceImpl loading(fresh);
        logger->clear();
        loading.loadApplication();
        EXPECT_TRUE(logger->logged("could not be read: it stays as it is until a setting is changed")) << logger->all();
        // What the program records by itself at start and at exit.
        fresh->setDeployedResourcesVersion(9);
        fresh->setDeployedKeyMappingResourcesVersion(9);
        fresh->setApplicationGeometry(ApplicationGeometry(10, 20, 1200, 700));
        // A save after only these automatically recorded values leaves the unread file byte for
        // byte and makes no backup.
        loading.persistApplication();
        EXPECT_EQ(readFile(settingsFile()), unread);
        EXPECT_FALSE(exists(settingsFile() + ".bak"));
        // The user changes a setting: the new file is written, the unread one kept.
        fresh->setShowGrid(!fresh->getShowGrid());
        loading.persistApplication();
        EXPECT_EQ(readFile(settingsFile() + ".bak"), unread);
        EXPECT_NE(readFile(settingsFile()).find("<deployedResourcesVersion>9</deployedResourcesVersion>"),
                  std::string::npos);
        EXPECT_TRUE(logger->contains("kept as '" + settingsFile() + ".bak'")) << logger->all();
        // From then on the file is the program's: saved over, no second copy.
        fresh->setShowGrid(!fresh->getShowGrid());
        loading.persistApplication();
        EXPECT_FALSE(exists(settingsFile() + ".bak2"));
        EXPECT_EQ(readFile(settingsFile() + ".bak"), unread);
    }
}
