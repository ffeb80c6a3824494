/*
 * Exercises the Application model alone, without bus or services: a fresh model's defaults and
 * built-in effects, the ArtNet catalogue, clamped timing settings, sequence activation and
 * deletion, and mapped devices kept by unique id with their output segments. The remaining tests
 * cover deck lookup, effects, colours and control mappings. Two helpers build heap objects that
 * the tests hand to the model: a named Sequence, and a one-pixel-high Device for a given output
 * and segment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Application.h"
#include "model/IDGenerator.h"
#include "model/SystemVideoFile.h"

namespace {

// The sequence is created with new for addCue, and the tests never delete it themselves.
Sequence* named(const std::string& name) {
    auto* sequence = new Sequence();
    sequence->setName(name);
    return sequence;
}

// The zero-initialised info gets only the output id, segment number and width. These are what the
// segment lookups group and sum by.
Device* segment(long long uniqueId, long long outputId, int segmentNumber, int width) {
    TrellNetInfo info{};
    info.outputId = outputId;
    info.segmentNumber = segmentNumber;
    info.deviceWidth = width;
    info.deviceHeight = 1;
    auto* device = new Device(info);
    device->setUniqueId(uniqueId);
    return device;
}

} // namespace

// The path is kept as given, and the default project name is "Demo".
TEST(ApplicationTest, FreshModelDefaults) {
    Application application("/opt/lumivane/bin/Lumivane");
    EXPECT_STREQ(application.getAppPath(), "/opt/lumivane/bin/Lumivane");
    EXPECT_EQ(application.getOutputFPS(), 40);
    EXPECT_EQ(application.getBeatsPerMinute(), 120);
    EXPECT_EQ(application.getCellsPerBeatIndex(), 1);
    EXPECT_FALSE(application.getSnapToGrid());
    EXPECT_TRUE(application.getShowGrid());
    EXPECT_TRUE(application.getLatchMode());
    EXPECT_TRUE(application.getSequenceCellEditingMode());
    EXPECT_FALSE(application.isMicOn());
    EXPECT_FALSE(application.getSharedMapping());
    EXPECT_FALSE(application.getFreeze());
    EXPECT_FALSE(application.getBlackout());
    EXPECT_FALSE(application.getGlobalEffectEnabled());
    EXPECT_EQ(application.getControlMappingMode(), CONTROL_MAPPING_MODE_NONE);
    EXPECT_EQ(application.getCurrentProjectName(), "Demo");
    EXPECT_EQ(application.getUniverse(), 0);
    EXPECT_EQ(application.getSubnet(), 0);
    EXPECT_FALSE(application.getApplicationGeometry().applicationGeometrySet());
    EXPECT_TRUE(application.getSequences().empty());
    EXPECT_EQ(application.getProgrammingCue(), nullptr);
    EXPECT_TRUE(application.getZones().empty());
    EXPECT_EQ(application.getDeviceMapSize(), 0);

    // A default zone exists even though the zone list above is empty, so it is held apart from
    // that list. It spans 0 to 100 on both axes.
    Zone* zone = application.getDefaultZone();
    EXPECT_EQ(zone->getName(), "Default zone");
    EXPECT_EQ(zone->getTop(), 0);
    EXPECT_EQ(zone->getLeft(), 0);
    EXPECT_EQ(zone->getBottom(), 100);
    EXPECT_EQ(zone->getRight(), 100);
    EXPECT_TRUE(zone->isVisible());
    // Only a positive id is required, not a particular value.
    EXPECT_GT(zone->getId(), 0);

    // The ignore list starts with these three entries in this order.
    EXPECT_EQ(application.getPerformanceIgnoreList(), (std::vector<int>{1, 42, 45}));
    EXPECT_FALSE(application.getDeckA().isActive());
    EXPECT_FALSE(application.getDeckB().isActive());
}

// All three performance effects exist in a fresh model. Brightness/contrast starts enabled, while
// the strobe and the empty selected effect start disabled.
TEST(ApplicationTest, PerformanceEffects) {
    Application application;
    auto bc = application.getPerformanceBrightnessContrast();
    auto strobe = application.getPerformanceStrobe();
    auto selected = application.getPerformanceSelectedEffect();
    ASSERT_TRUE(bc && strobe && selected);
    EXPECT_EQ(bc->getName(), "Brightness Contrast");
    EXPECT_EQ(bc->getParamsCount(), 2);
    EXPECT_TRUE(bc->isEnabled());
    EXPECT_EQ(strobe->getName(), "Stroboscope");
    EXPECT_EQ(strobe->getParamsCount(), 3);
    EXPECT_FALSE(strobe->isEnabled());
    EXPECT_EQ(selected->getName(), "");
    EXPECT_EQ(selected->getParamsCount(), 0);
    EXPECT_FALSE(selected->isEnabled());

    // A new project (its files are written from a fresh model) starts from
    // the effects' own defaults: the output shows the decks as they are, and
    // a strobe switched on flashes white at its usual speed.
    struct Default {
        const VisualEffect* effect;
        int parameter;
        int value;
    };
    // Each entry names an effect, a parameter index and its expected starting value.
    // Brightness/contrast starts at 128 for both of its parameters.
    for (const Default& expected : {Default{bc.get(), 0, 128}, Default{bc.get(), 1, 128}, Default{strobe.get(), 0, 52},
                                    Default{strobe.get(), 1, 0}, Default{strobe.get(), 2, 255}})
        EXPECT_EQ(expected.effect->getParam(expected.parameter), expected.value)
            << expected.effect->getName() << " parameter " << expected.parameter;
}

// The catalogue has 30 manufacturers named "Man i". Each has 10 devices named "Device i j", for
// example "Device 3 7".
TEST(ApplicationTest, ArtNetCatalogue) {
    Application application;
    ASSERT_EQ(application.getManufacturers().size(), 30u);
    ASSERT_EQ(application.getDevicesByManufacturer().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(application.getManufacturers()[i], "Man " + std::to_string(i));
        const auto& devices = application.getDevicesByManufacturer()[i];
        ASSERT_EQ(devices.size(), 10u) << "manufacturer " << i;
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(devices[j], "Device " + std::to_string(i) + " " + std::to_string(j));
        }
    }
}

// The setters clamp their values: beats per minute to 1..999, output FPS to at least 1, and the
// cells-per-beat index to 0..3. For example, 100000 beats per minute becomes 999 and an index of
// -1 becomes 0.
TEST(ApplicationTest, SettingsThatDivideTimeAreClamped) {
    Application application;
    struct Case {
        const char* name;
        void (Application::*set)(int);
        int (Application::*get)() const;
        int given, expected;
    } cases[] = {
        {"bpm 0", &Application::setBeatsPerMinute, &Application::getBeatsPerMinute, 0, 1},
        {"bpm negative", &Application::setBeatsPerMinute, &Application::getBeatsPerMinute, -60, 1},
        {"bpm 128", &Application::setBeatsPerMinute, &Application::getBeatsPerMinute, 128, 128},
        {"bpm huge", &Application::setBeatsPerMinute, &Application::getBeatsPerMinute, 100000, 999},
        {"fps 0", &Application::setOutputFPS, &Application::getOutputFPS, 0, 1},
        {"fps 80", &Application::setOutputFPS, &Application::getOutputFPS, 80, 80},
        {"cells per beat 3", &Application::setCellsPerBeatIndex, &Application::getCellsPerBeatIndex, 3, 3},
        {"cells per beat 4", &Application::setCellsPerBeatIndex, &Application::getCellsPerBeatIndex, 4, 3},
        {"cells per beat -1", &Application::setCellsPerBeatIndex, &Application::getCellsPerBeatIndex, -1, 0},
    };
    for (const Case& c : cases) {
        (application.*c.set)(c.given);
        EXPECT_EQ((application.*c.get)(), c.expected) << c.name;
    }
}

// With no sequences, activation fails and no cue is set. Once sequences exist, an unknown name
// still succeeds and falls back to the first sequence. A null cue is not added.
TEST(ApplicationTest, ActivateSequenceByName) {
    Application application;
    EXPECT_FALSE(application.activateSequenceName("Intro"));
    EXPECT_EQ(application.getProgrammingCue(), nullptr);
    application.addCue(named("Intro"));
    application.addCue(named("Drop"));
    EXPECT_TRUE(application.activateSequenceName("Drop"));
    EXPECT_EQ(application.getProgrammingCue()->getName(), "Drop");
    EXPECT_TRUE(application.activateSequenceName("Missing"));
    EXPECT_EQ(application.getProgrammingCue()->getName(), "Intro") << "falls back to the first";
    EXPECT_EQ(application.getSequenceByName("Missing"), nullptr);
    EXPECT_EQ(application.getCueNames(), (std::vector<std::string>{"Intro", "Drop"}));
    application.addCue(nullptr);
    EXPECT_EQ(application.getSequences().size(), 2u) << "null is refused";
}

// Deleting the active sequence selects the next one, or the previous one when the last is deleted.
// The table shows One going to Two, Two to One and Three to Two.
TEST(ApplicationTest, DeleteActiveSequenceSelectsItsNeighbour) {
    struct Case {
        const char* deleted;
        const char* expectedCue;
    } cases[] = {{"One", "Two"}, {"Two", "One"}, {"Three", "Two"}};
    for (const Case& c : cases) {
        Application application;
        application.addCue(named("One"));
        application.addCue(named("Two"));
        application.addCue(named("Three"));
        application.activateSequenceName(c.deleted);
        Sequence* doomed = application.getProgrammingCue();
        // The doomed sequence is mapped to deck cell (3, 3) so the test can check that the
        // deletion clears that cell.
        application.getDeckCellSequenceMappings().mapSequence(3, 3, doomed);
        EXPECT_TRUE(application.deleteActiveSequence()) << c.deleted;
        ASSERT_NE(application.getProgrammingCue(), nullptr) << c.deleted;
        EXPECT_EQ(application.getProgrammingCue()->getName(), c.expectedCue) << "after deleting " << c.deleted;
        EXPECT_EQ(application.getSequences().size(), 2u);
        EXPECT_EQ(application.getDeckCellSequenceMappings().getMappedSequence(3, 3), nullptr)
            << "the decks keep no pointer to a deleted sequence";
    }
}

// Deletion is refused in three cases: with no sequences, with no programming cue, and with a
// programming cue that is not in the model's list. In each case the list keeps its size.
TEST(ApplicationTest, DeleteActiveSequenceRefusals) {
    Application application;
    EXPECT_FALSE(application.deleteActiveSequence());
    application.addCue(named("One"));
    EXPECT_FALSE(application.deleteActiveSequence()) << "no programming cue";
    Sequence outsider;
    // `outsider` lives on the stack and is never added, so only a refusal leaves the model
    // consistent here.
    application.setProgrammingCue(&outsider);
    EXPECT_FALSE(application.deleteActiveSequence()) << "cue not in the list";
    EXPECT_EQ(application.getSequences().size(), 1u);
    application.activateSequenceName("One");
    EXPECT_TRUE(application.deleteActiveSequence());
    EXPECT_EQ(application.getProgrammingCue(), nullptr) << "nothing left to program";
}

// Only sequences that contain an element with zone 55 are marked updated. "Other" stays untouched.
TEST(ApplicationTest, SequencesUsingZoneAreMarkedUpdated) {
    Application application;
    Sequence* user = named("User");
    user->addLayer(new Layer(0));
    auto* element = new SystemVideoFile("clip.mov");
    element->getVisualSettings().setZoneId(55);
    user->getLayer(0)->addElement(element);
    application.addCue(user);
    application.addCue(named("Other"));
    application.setSequencesUsingZoneUpdated(55);
    EXPECT_TRUE(user->isUpdated());
    EXPECT_FALSE(application.getSequenceByName("Other")->isUpdated());
}

// Devices are keyed by unique id. A second device with id 10 is ignored, and null is ignored too.
// Ids come back ascending (5 before 10) whatever the insertion order, and an index out of range
// gives null.
TEST(ApplicationTest, MappedDevicesById) {
    Application application;
    Device* first = segment(10, 500, 0, 4);
    application.addMappedDevice(first);
    application.addMappedDevice(segment(10, 600, 0, 8));
    EXPECT_EQ(application.getDeviceMapSize(), 1);
    EXPECT_EQ(application.getMappedDevice(10), first) << "the first device stays";
    application.addMappedDevice(nullptr);
    application.addMappedDevice(segment(5, 700, 0, 1));
    EXPECT_EQ(application.getDeviceIds(), (std::vector<long long>{5, 10}));
    EXPECT_EQ(application.getMappedDeviceAt(0)->getUniqueId(), 5);
    EXPECT_EQ(application.getMappedDeviceAt(2), nullptr);
    EXPECT_EQ(application.getMappedDeviceAt(-1), nullptr);

    Device* replacement = segment(10, 900, 0, 2);
    // A device with a known id replaces the stored one. A device with an unknown id is not taken,
    // so the test keeps ownership of it through the unique_ptr.
    application.updateMappedDevice(replacement);
    EXPECT_EQ(application.getMappedDevice(10), replacement);
    std::unique_ptr<Device> stranger(segment(77, 1, 0, 1));
    application.updateMappedDevice(stranger.get());
    EXPECT_EQ(application.getMappedDevice(77), nullptr) << "the caller keeps an unknown device";

    application.removeMappedDevice(10);
    // Removing an id that is not present changes nothing, so the count drops only by the removal
    // of device 10.
    application.removeMappedDevice(12345);
    EXPECT_EQ(application.getDeviceMapSize(), 1);
    application.clearMappedDevices();
    EXPECT_EQ(application.getDeviceMapSize(), 0);
}

// Output 4401 has segments 0, 1 and 2 with widths 10, 20 and 5, so segment 2 starts at 10 + 20 =
// 30. An unknown id gives -1. Output 4402 has only segment 1, so it has no first segment.
TEST(ApplicationTest, Segments) {
    Application application;
    application.addMappedDevice(segment(1, 4401, 0, 10));
    application.addMappedDevice(segment(2, 4401, 1, 20));
    application.addMappedDevice(segment(3, 4401, 2, 5));
    application.addMappedDevice(segment(4, 4402, 1, 99));
    EXPECT_EQ(application.getSegmentStart(3), 30);
    EXPECT_EQ(application.getSegmentStart(1), 0);
    EXPECT_EQ(application.getSegmentStart(42), -1);
    EXPECT_EQ(application.getNextSegment(1)->getUniqueId(), 2);
    EXPECT_EQ(application.getPreviousSegment(3)->getUniqueId(), 2);
    EXPECT_EQ(application.getFirstSegment(3)->getUniqueId(), 1);
    EXPECT_EQ(application.getNextSegment(3), nullptr);
    EXPECT_EQ(application.getPreviousSegment(1), nullptr);
    EXPECT_EQ(application.getFirstSegment(4), nullptr) << "its output has no segment 0";
    EXPECT_EQ(application.getNextSegment(42), nullptr);
}

// Any deck id other than DECK_A, such as 7, resolves to deck B.
TEST(ApplicationTest, DeckLookup) {
    Application application;
    EXPECT_EQ(&application.getDeck(DECK_A), &application.getDeckA());
    EXPECT_EQ(&application.getDeck(DECK_B), &application.getDeckB());
    EXPECT_EQ(&application.getDeck(static_cast<DeckID>(7)), &application.getDeckB());
}

// The selected effect is one shared object. Setting an effect copies the name and values into it
// and enables it. Setting null disables it and zeroes its values and names but keeps its name and
// parameter count, which changes what earlier holders see.
TEST(ApplicationTest, SelectedEffect) {
    Application application;
    VisualEffect chosen("Kaleidoscope", 3);
    chosen.setParam(0, 10);
    chosen.setParam(1, 20);
    chosen.setParam(2, 30);
    chosen.setParamName(0, "Segments");
    application.setPerformanceSelectedEffect(&chosen);
    auto selected = application.getPerformanceSelectedEffect();
    EXPECT_TRUE(selected->isEnabled());
    EXPECT_EQ(selected->getName(), "Kaleidoscope");
    EXPECT_EQ(selected->getParam(2), 30);

    application.setPerformanceSelectedEffect(nullptr);
    EXPECT_FALSE(selected->isEnabled()) << "the shared object itself changes";
    EXPECT_EQ(selected->getName(), "Kaleidoscope");
    EXPECT_EQ(selected->getParamsCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(selected->getParam(i), 0) << "parameter " << i;
        EXPECT_EQ(selected->getParamName(i), "") << "parameter " << i;
    }

    VisualEffect strobe("Stroboscope", 3);
    strobe.setParam(0, 7);
    application.setPerformanceStrobe(&strobe);
    EXPECT_EQ(application.getPerformanceStrobe()->getParam(0), 7);
}

// Effects can be looked up by name or by index, and both give null when nothing matches. A null
// colour is not stored. An out-of-range colour index returns white instead of failing.
TEST(ApplicationTest, EffectsAndColours) {
    Application application;
    application.addEffect(new VisualEffect("Old Movie", 2));
    application.addEffect(new VisualEffect("Cube", 1));
    EXPECT_EQ(application.getEffect("Cube")->getParamsCount(), 1);
    EXPECT_EQ(application.getEffect("Missing"), nullptr);
    EXPECT_EQ(application.getEffect(0)->getName(), "Old Movie");
    EXPECT_EQ(application.getEffect(2), nullptr);
    EXPECT_EQ(application.getEffect(-1), nullptr);

    application.addColor(new led::RGBColor(255, 0, 0));
    application.addColor(nullptr);
    ASSERT_EQ(application.getColors().size(), 1u);
    EXPECT_EQ(application.getColor(0).getRed(), 255);
    for (int index : {-1, 1, 1000}) {
        const led::RGBColor& fallback = application.getColor(index);
        EXPECT_EQ(fallback.getRed(), 255) << "index " << index;
        EXPECT_EQ(fallback.getGreen(), 255) << "index " << index;
        EXPECT_EQ(fallback.getBlue(), 255) << "index " << index;
    }
}

// The model stores its own copy of the mappings, so clearing the caller's object afterwards leaves
// key (70, 0) mapped to freeze.
TEST(ApplicationTest, ComponentMappingsAreReplacedByACopy) {
    Application application;
    ControlMappableComponentMappings mappings;
    mappings.getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(70, 0));
    application.setControlMappableComponentMappings(mappings);
    mappings.clearControlMappings();
    EXPECT_EQ(application.getControlMappableComponentMappings().findMappedControlMappableComponentForKey(70, 0),
              CMC_FREEZE);
}

// emplace on a key that is already present leaves the existing entry alone, so "Pad" keeps its
// first description.
TEST(ApplicationTest, KeyMappingTemplatesKeepThePresentOne) {
    Application application;
    auto& templates = application.getKeyMappingTemplates();
    templates.emplace("Pad", std::make_unique<KeyMappingTemplate>("Pad", "first", 1));
    templates.emplace("Pad", std::make_unique<KeyMappingTemplate>("Pad", "second", 2));
    EXPECT_EQ(templates.at("Pad")->getDescription(), "first");
}
