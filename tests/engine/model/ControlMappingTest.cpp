/*
 * Exercises the control-mapping model. It covers the three kinds of mapping part (key, MIDI and
 * DMX), which have their own mapped, clear, equality and availability rules. It also covers
 * ControlMapping, which holds one part of each kind and picks one by MappingType. The groups under
 * test are index-based cell and bank groups and a component-keyed group that creates entries on
 * access. Events and templates must store independent copies. Availability is checked against an
 * Application passed in, or through the ServiceManager singleton, which must be reset around the
 * test that uses it so other tests see no model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "TempHome.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingEvent.h"
#include "model/ControlMappingId.h"
#include "model/ControlMappingsGroup.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/DeckCellControlMappings.h"
#include "model/KeyMappingTemplate.h"

namespace {
// Short aliases for the modifier bit flags so the case tables stay on one line.
const int Shift = MappingKey::ShiftModifier;
const int Control = MappingKey::ControlModifier;
const int Alt = MappingKey::AltModifier;
const int Meta = MappingKey::MetaModifier;
const int Keypad = MappingKey::KeypadModifier;
const int KeyA = 0x41;
const int KeyC = 0x43;
} // namespace

// A key part counts as mapped when either the key or the modifiers differ from -1. The default
// constructor and clear both leave -1 in each.
TEST(MappingKeyTest, MappedUnlessBothPartsAreUnset) {
    EXPECT_TRUE(MappingKey(65, -1).mapped());
    EXPECT_TRUE(MappingKey(-1, 0).mapped());
    EXPECT_FALSE(MappingKey(-1, -1).mapped());
    EXPECT_FALSE(MappingKey().mapped());
    MappingKey key(65, 0);
    key.clear();
    EXPECT_FALSE(key.mapped());
}

// Control is refused with C, V, X, Y and Z but allowed with A. A lone modifier key or space is
// refused, and so is a modifiers value of -1. Each case uses a fresh group so no earlier mapping
// interferes.
TEST(ControlMappingsGroupTest, KeyCombinationRule) {
    struct Case {
        const char* name;
        int key, modifiers;
        bool allowed;
    } cases[] = {
        {"C with Control", KeyC, Control, false},
        {"C with Alt", KeyC, Alt, true},
        {"C with Shift", KeyC, Shift, true},
        {"C with Control and Shift", KeyC, Control | Shift, false},
        {"V with Control", 0x56, Control, false},
        {"X with Control", 0x58, Control, false},
        {"Y with Control", 0x59, Control, false},
        {"Z with Control", 0x5A, Control, false},
        {"A with Control", KeyA, Control, true},
        {"A alone", KeyA, 0, true},
        {"A with Meta", KeyA, Meta, true},
        {"A with Keypad", KeyA, Keypad, true},
        {"modifiers -1", KeyA, -1, false},
        {"Shift key", MappingKey::KeyShift, 0, false},
        {"Control key", MappingKey::KeyControl, 0, false},
        {"Meta key", MappingKey::KeyMeta, 0, false},
        {"Alt key", MappingKey::KeyAlt, 0, false},
        {"Space", MappingKey::KeySpace, 0, false},
    };
    for (const Case& c : cases) {
        DeckCellControlMappings group;
        EXPECT_EQ(group.isKeyMappingCombinationAllowed(c.key, c.modifiers), c.allowed) << c.name;
    }
    DeckCellControlMappings group;
    // After index 4 takes plain A, the same combination is refused in this group. The lookup
    // matches the modifiers exactly, so A with Alt finds nothing and gives -1.
    group.getControlMapping(4).setMappingKey(MappingKey(KeyA, 0));
    EXPECT_FALSE(group.isKeyMappingCombinationAllowed(KeyA, 0)) << "taken in the group";
    EXPECT_TRUE(group.isKeyMappingCombinationAllowed(KeyA, Alt));
    EXPECT_EQ(group.findMappedForKey(KeyA, 0), 4);
    EXPECT_EQ(group.findMappedForKey(KeyA, Alt), -1);
}

// Index 36 is one past the group's entries. Access returns a scratch entry that is cleared each
// time, so a write to it is lost and no lookup ever reports it.
TEST(ControlMappingsGroupTest, IndexOutsideTheGroupNeverTouchesIt) {
    DeckCellControlMappings group;
    group.getControlMapping(36).setMappingKey(MappingKey(KeyA, 0));
    EXPECT_FALSE(group.getControlMapping(36).mapped()) << "the scratch entry is cleared on every access";
    EXPECT_EQ(group.findMappedForKey(KeyA, 0), -1);
}

// Assignment copies the entries. The DMX lookup matches on the channel index only, so a query with
// value 255 and universe 7 still finds index 35.
TEST(ControlMappingsGroupTest, CopyAndClear) {
    DeckCellControlMappings a;
    a.getControlMapping(35).setMappingDmx(MappingDmx(12, 0, 0));
    DeckCellControlMappings b;
    b = a;
    EXPECT_EQ(b.findMappedForDmx(MappingDmx(12, 255, 7)), 35);
    b.clear();
    EXPECT_EQ(b.findMappedForDmx(MappingDmx(12, 0, 0)), -1);
    EXPECT_EQ(a.findMappedForDmx(MappingDmx(12, 0, 0)), 35) << "copies are separate";
}

// Availability looks across the whole application. Some combinations are refused outright, such as
// Shift as the only modifier, the arrow codes named in the table and Control C. A key is also
// refused once any deck's bank mappings or the component mappings hold it.
TEST(MappingKeyTest, AvailabilityRule) {
    Application application;
    struct Case {
        const char* name;
        int key, modifiers;
        bool available;
    } cases[] = {
        {"Shift alone as modifier", 65, Shift, false},
        {"down arrow", 0x01000014, 0, false},
        {"left arrow", 0x01000012, 0, false},
        {"plain A", 65, 0, true},
        {"Control C", KeyC, Control, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MappingKey(c.key, c.modifiers).availableIn(application), c.available) << c.name;
    }

    application.getDeckB().getDeckBankControlMappings()->getControlMapping(3).setMappingKey(MappingKey(65, 0));
    EXPECT_FALSE(MappingKey(65, 0).availableIn(application)) << "taken by deck B's banks";
    EXPECT_TRUE(MappingKey(66, 0).availableIn(application));

    application.getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(66, 0));
    EXPECT_FALSE(MappingKey(66, 0).availableIn(application)) << "taken by a component";
}

// Equality is checked from the stored side: a stored omni channel matches any incoming channel,
// but a stored channel 9 does not match an omni query. The value is never compared, the control
// kind must match, and a part of another kind is never equal.
TEST(MappingMidiTest, EqualityIsOneSided) {
    MappingMidi storedOmni(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0);
    MappingMidi incoming9(MIDI_CONTROL_NOTE, static_cast<MidiChannel>(9), 36, 100);
    MappingMidi stored9(MIDI_CONTROL_NOTE, static_cast<MidiChannel>(9), 36, 5);
    MappingMidi queryOmni(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0);
    MappingMidi controller9(MIDI_CONTROL_CONTROLLER, static_cast<MidiChannel>(9), 36, 0);
    struct Case {
        const char* name;
        // The right side is the base type, so the table also covers comparing against a key part.
        // These references bind to the locals above, which must outlive the table.
        const MappingMidi& left;
        const MappingControl& right;
        bool equal;
    } cases[] = {
        {"omni stored, channel 9 incoming", storedOmni, incoming9, true},
        {"channel 9 stored, omni query", stored9, queryOmni, false},
        {"value never counts", stored9, incoming9, true},
        {"controller against note", controller9, incoming9, false},
        {"note against controller", incoming9, controller9, false},
        {"another kind of part", stored9, MappingKey(36, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
    }
}

// Cleared and default parts share the same state: omni channel, note control, and -1 for both
// index and value.
TEST(MappingMidiTest, UnmappedAndClear) {
    MappingMidi midi;
    EXPECT_FALSE(midi.mapped());
    EXPECT_EQ(midi.getChannel(), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(midi.getValue(), -1);
    midi = MappingMidi(MIDI_CONTROL_CONTROLLER, static_cast<MidiChannel>(2), 7, 64);
    EXPECT_TRUE(midi.mapped());
    midi.clear();
    EXPECT_EQ(midi.getChannel(), MIDI_CHANNEL_OMNI);
    EXPECT_EQ(midi.getControl(), MIDI_CONTROL_NOTE);
    EXPECT_EQ(midi.getControlIndex(), -1);
    EXPECT_EQ(midi.getValue(), -1);
}

// This follows the one-sided equality. An omni number stored on a deck A cell blocks the same
// number on channel 9. A number stored on channel 9 blocks channel 9 but leaves an omni query
// free.
TEST(MappingMidiTest, AvailabilityRule) {
    Application application;
    EXPECT_FALSE(MappingMidi().availableIn(application)) << "an unmapped part is never available";
    MappingMidi onNine(MIDI_CONTROL_NOTE, static_cast<MidiChannel>(9), 36, 0);
    EXPECT_TRUE(onNine.availableIn(application));

    application.getDeckA().getDeckCellControlMappings()->getControlMapping(0).setMappingMidi(
        MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0));
    EXPECT_FALSE(onNine.availableIn(application)) << "an omni part takes the number on every channel";

    Application other;
    other.getControlMappableComponentMappings().getControlMapping(CMC_BPM).setMappingMidi(onNine);
    EXPECT_FALSE(onNine.availableIn(other));
    EXPECT_TRUE(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 36, 0).availableIn(other))
        << "an omni query is free when the number is only stored on a definite channel";
}

// clear resets the index and the value but keeps the universe. Equality and availability look only
// at the channel index, so universe 5 collides with a mapping stored on universe 0.
TEST(MappingDmxTest, ClearKeepsUniverseAndEqualityIgnoresIt) {
    MappingDmx dmx(12, 200, 3);
    dmx.clear();
    EXPECT_EQ(dmx.getControlIndex(), -1);
    EXPECT_EQ(dmx.getValue(), -1);
    EXPECT_EQ(dmx.getUniverse(), 3);
    EXPECT_TRUE(MappingDmx(12, 0, 0) == MappingDmx(12, 9, 5));
    EXPECT_FALSE(MappingDmx(12, 0, 0) == MappingDmx(13, 0, 0));

    Application application;
    EXPECT_FALSE(MappingDmx().availableIn(application));
    EXPECT_TRUE(MappingDmx(12, 0, 5).availableIn(application));
    application.getDeckB().getDeckCellControlMappings()->getControlMapping(9).setMappingDmx(MappingDmx(12, 0, 0));
    EXPECT_FALSE(MappingDmx(12, 0, 5).availableIn(application)) << "one channel number is one control";
}

// An unknown type such as 7 reads back the DMX part but is ignored by setMapping. A part that does
// not match the named type throws std::bad_cast. set copies all parts, so clearing the copy leaves
// the source mapped.
TEST(ControlMappingTest, PartsByType) {
    ControlMapping mapping;
    EXPECT_FALSE(mapping.mapped());
    EXPECT_EQ(&mapping.getMapping(static_cast<MappingType>(7)), &mapping.getMappingDmx());
    EXPECT_EQ(&mapping.getMapping(MAPPING_TYPE_KEY), &mapping.getMappingKey());
    EXPECT_EQ(&mapping.getMapping(MAPPING_TYPE_MIDI), &mapping.getMappingMidi());

    mapping.setMapping(static_cast<MappingType>(7), MappingDmx(4, 0, 0));
    EXPECT_FALSE(mapping.mapped()) << "an unknown type changes nothing";
    mapping.setMapping(MAPPING_TYPE_DMX, MappingDmx(4, 0, 0));
    EXPECT_EQ(mapping.getMappingDmx().getControlIndex(), 4);
    EXPECT_TRUE(mapping.mapped());
    EXPECT_THROW(mapping.setMapping(MAPPING_TYPE_KEY, MappingDmx(4, 0, 0)), std::bad_cast);

    ControlMapping copy;
    copy.set(mapping);
    EXPECT_EQ(copy.getMappingDmx().getControlIndex(), 4);
    copy.clear();
    EXPECT_FALSE(copy.mapped());
    EXPECT_TRUE(mapping.mapped());
}

// The group starts empty, and each getControlMapping call creates an entry, which is why the copy
// holds three. When two components share key 66, the lookup returns CMC_FREEZE, as the message's
// "lowest component" expects.
TEST(ControlMappableComponentMappingsTest, LookupsAndCreationOnAccess) {
    ControlMappableComponentMappings mappings;
    EXPECT_TRUE(mappings.getControlMappings().empty());
    mappings.getControlMapping(CMC_BLACKOUT).setMappingKey(MappingKey(66, 0));
    mappings.getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(66, 0));
    EXPECT_EQ(mappings.findMappedControlMappableComponentForKey(66, 0), CMC_FREEZE) << "lowest component";
    EXPECT_EQ(mappings.findMappedControlMappableComponentForKey(67, 0), CMC_NONE);
    mappings.getControlMapping(CMC_BPM).setMappingDmx(MappingDmx(3, 0, 0));
    EXPECT_EQ(mappings.findMappedControlMappableComponentForDmx(MappingDmx(3, 1, 9)), CMC_BPM);

    ControlMappableComponentMappings copy = mappings;
    mappings.clearControlMappings();
    EXPECT_TRUE(mappings.getControlMappings().empty());
    EXPECT_EQ(copy.getControlMappings().size(), 3u);
}

// Components 2 to 51 are fifty values, and skipping the ignore list leaves 48, with neither deck
// tabs entry present. Reading through getControlMapping creates the entries, so the application's
// group also ends at 48, all unmapped.
TEST(ControlMappingEventTest, FilledThroughGetControlMappingHoldsEveryComponent) {
    Application application;
    ControlMappingEvent event(ComponentControlMappings);
    const std::vector<int>& ignore = application.getPerformanceIgnoreList();
    for (int c = 2; c <= 51; ++c) {
        if (std::find(ignore.begin(), ignore.end(), c) != ignore.end()) {
            continue;
        }
        auto component = static_cast<ControlMappableComponent>(c);
        event.addControlMapping(component,
                                application.getControlMappableComponentMappings().getControlMapping(component));
    }
    EXPECT_EQ(event.getControlMappings().size(), 48u);
    EXPECT_EQ(event.getControlMappings().count(CMC_DECK_A_TABS), 0u);
    EXPECT_EQ(event.getControlMappings().count(CMC_DECK_B_TABS), 0u);
    for (const auto& entry : event.getControlMappings()) {
        EXPECT_FALSE(entry.second.mapped()) << "component " << entry.first;
    }
    EXPECT_EQ(application.getControlMappableComponentMappings().getControlMappings().size(), 48u)
        << "reading leaves entries behind";
}

// The event stores a copy, so clearing the local mapping after adding it changes nothing. Adding
// index 4 twice keeps the later mapping, DMX channel 2.
TEST(DeckCellControlMappingEventTest, StoresCopiesByIndex) {
    DeckCellControlMappingEvent empty;
    EXPECT_EQ(empty.getSignal(), NoSignal);
    DeckCellControlMappingEvent event(CellControlMappings, DECK_B);
    EXPECT_EQ(event.getComponentId(), DECK_B);
    ControlMapping mapping(MappingKey(65, 0));
    event.addDeckCellControlMapping(3, mapping);
    mapping.clear();
    event.addDeckCellControlMapping(4, ControlMapping(MappingDmx(1, 0, 0)));
    event.addDeckCellControlMapping(4, ControlMapping(MappingDmx(2, 0, 0)));
    ASSERT_EQ(event.getDeckCellControlMappings().size(), 2u);
    EXPECT_EQ(event.getDeckCellControlMappings().at(3).getMappingKey().getKey(), 65);
    EXPECT_EQ(event.getDeckCellControlMappings().at(4).getMappingDmx().getControlIndex(), 2);
}

// The clone must carry the name, description and version as well as the component, per-deck cell
// and per-deck bank mappings. A deck group set on the clone is copied in and does not reach the
// original.
TEST(KeyMappingTemplateTest, CloneCopiesEverything) {
    KeyMappingTemplate original("Launchpad", "Grid controller", 3);
    original.getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(70, 0));
    original.getDeckControlMappings(DECK_B).getControlMapping(35).setMappingDmx(MappingDmx(9, 0, 0));
    original.getBankControlMappings(DECK_A).getControlMapping(15).setMappingKey(MappingKey(71, 0));
    std::unique_ptr<KeyMappingTemplate> copy(original.clone());
    EXPECT_EQ(copy->getName(), "Launchpad");
    EXPECT_EQ(copy->getDescription(), "Grid controller");
    EXPECT_EQ(copy->getVersion(), 3);
    EXPECT_EQ(copy->getControlMappableComponentMappings().findMappedControlMappableComponentForKey(70, 0),
              CMC_FREEZE);
    EXPECT_EQ(copy->getDeckControlMappings(DECK_B).findMappedForDmx(MappingDmx(9, 0, 0)), 35);
    EXPECT_EQ(copy->getDeckControlMappings(DECK_A).findMappedForDmx(MappingDmx(9, 0, 0)), -1);
    EXPECT_EQ(copy->getBankControlMappings(DECK_A).findMappedForKey(71, 0), 15);

    DeckCellControlMappings cells;
    cells.getControlMapping(0).setMappingKey(MappingKey(72, 0));
    copy->setDeckControlMappings(DECK_A, cells);
    EXPECT_EQ(copy->getDeckControlMappings(DECK_A).findMappedForKey(72, 0), 0);
    EXPECT_EQ(original.getDeckControlMappings(DECK_A).findMappedForKey(72, 0), -1);
}

// A default id holds an empty group, so the cell index is -1 and the component is CMC_NONE.
TEST(ControlMappingIdTest, DefaultHasEmptyGroup) {
    ControlMappingId id;
    EXPECT_EQ(id.getCellIndex(), -1);
    EXPECT_EQ(id.getComponent(), CMC_NONE);
    ControlMappingId cell(ControlMappingIdGroup(7, DECK_B, CMC_CELL), MAPPING_TYPE_MIDI);
    EXPECT_TRUE(cell.isCell());
    EXPECT_EQ(cell.getType(), MAPPING_TYPE_MIDI);
    EXPECT_EQ(cell.getDeckID(), DECK_B);
}

// available() takes no application and asks the ServiceManager singleton, so with no model every
// part is unavailable. The model is set inside the TempHome scope and reset before that scope
// ends, so later tests start from the same empty state as at entry.
TEST(MappingAvailabilityTest, AnswersFromTheServiceManagersModel) {
    ServiceManager& services = ServiceManager::Instance();
    services.reset();
    EXPECT_FALSE(MappingKey(65, 0).available()) << "no model, nothing is available";
    EXPECT_FALSE(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 1, 0).available());
    EXPECT_FALSE(MappingDmx(1, 0, 0).available());
    {
        TempHome home;
        auto application = std::make_shared<Application>();
        services.initServices(application);
        EXPECT_TRUE(MappingKey(65, 0).available());
        EXPECT_TRUE(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_OMNI, 1, 0).available());
        EXPECT_TRUE(MappingDmx(1, 0, 0).available());
        application->getDeckA().getDeckCellControlMappings()->getControlMapping(0).setMappingDmx(MappingDmx(1, 0, 0));
        EXPECT_FALSE(MappingDmx(1, 0, 0).available());
        services.reset();
        Trace::Instance().setLogger(nullptr);
    }
}
