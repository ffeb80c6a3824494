// Controller LED feedback from feedback definition files: greetings, pad
// velocities, switching the pads off, and what the loader refuses.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NotebridgeTest.h"
#include "FileContents.h"
#include "XmlNestingCases.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"

namespace {

// Exercises the MIDI plug-in's controller feedback from start to finish. Each test writes a
// definition file with the fixture's definition() helper and loads it with
// LoadFeedbackDefinitionFile. It then switches a loopback device on with SetMIDIDeviceState and
// reads back, with sent(), the bytes the plug-in wrote to that device's output. Cell states reach
// the plug-in either through the events service or directly through UpdateCellState, and
// UpdateFeedback sends whatever is still pending. Because sent() drains the destination, each call
// sees only the bytes since the previous one, so tests call it once to throw away the greeting
// before checking pad messages.
const char* const kApcMiniGreeting = "0xF0 0x47 0x00 0x28 0x60 0x00 0x04 0x00 0x01 0x01 0x01 0xF7";
// Every condition covers all 128 notes, and their order matters: the third, with no play state,
// comes before the paused one, so a paused cell that is on gets velocity 1, not 2. The second is
// written as "stateoff", and the load log reports it as StateOff, so state names are read without
// regard to case.
const char* const kApcMiniConditions =
    "    <condition index=\"0-127\" feedback_value=\"0\" state=\"StateOff\" content=\"ContentEmpty\"/>\n"
    "    <condition index=\"0-127\" feedback_value=\"5\" state=\"stateoff\" content=\"ContentOccupied\"/>\n"
    "    <condition index=\"0-127\" feedback_value=\"1\" state=\"StateOn\" content=\"ContentOccupied\"/>\n"
    "    <condition index=\"0-127\" feedback_value=\"2\" state=\"StateOn\" play_state=\"PlayStatePause\" "
    "content=\"ContentOccupied\"/>\n";

// The braces zero every field not set here, so events built by this helper differ only in note and
// channel.
controller_event noteEvent(int note, int channel = 0) {
    controller_event event{};
    event.index = note;
    event.type = kControllerEventNote;
    event.channel = channel;
    return event;
}

// Formats a note-on the way hex() prints sent bytes; for example, noteOn(36, 1) gives "90 24 01",
// status 0x90 being note-on on the first channel. The 16-byte buffer holds the eight characters
// plus the terminator.
std::string noteOn(int note, int velocity) {
    char text[16];
    std::snprintf(text, sizeof text, "90 %02X %02X", note, velocity);
    return text;
}

class FeedbackTest : public NotebridgeTest {
protected:
    // Loads an APC MINI definition and switches the APC MINI on, which selects it.
    void selectApcMini() {
        midi->LoadFeedbackDefinitionFile(
            writeFile("apc.xml", definition("APC MINI", kApcMiniGreeting, kApcMiniConditions)).c_str());
        midi->SetMIDIDeviceState("APC MINI", 1);
    }
    // Stops MIDI, which also frees the feedback devices, and forgets what went out.
    void restart() {
        midi->StopMIDI();
        // Drains all three destinations of the fixture, which also throws away the 128 note-offs
        // that stopping sends, so the next case starts from empty output.
        for (int d = 0; d < 3; ++d) sent(d);
        // Clearing the log keeps logged() from matching a line left by the case before.
        logger->clear();
    }
};

TEST_F(FeedbackTest, AFileGreetsItsControllerAndLightsItsPads) {
    // Makes the events service the receiver, which the events->UpdateCellState calls below go
    // through.
    listen();
    selectApcMini();
    // The greeting's 0x tokens become raw bytes, and switching the device on sends them to its
    // output.
    EXPECT_EQ(hex(sent(0)), "F0 47 00 28 60 00 04 00 01 01 01 F7");
    EXPECT_TRUE(logged("Loading MIDI feedback for " + folder + "apc.xml")) << logger->all();
    // Attributes the condition does not give are reported as Undefined.
    EXPECT_TRUE(logged("Added note condition index 0 - 127 feedback_value 5 state StateOff play_state "
                       "PlayStateUndefined content ContentOccupied content_type ContentTypeUndefined"))
        << logger->all();
    EXPECT_TRUE(logged("Init Feedback for APC MINI")) << logger->all();
    // The plug-in hands its texts over as it words them; the host ends one that lacks a line end.
    const std::vector<std::string> texts = logger->pluginLines();
    // The loading text is matched with its own line end and the init text without one, because the
    // plug-in words them that way.
    for (const std::string& text : {std::string("Init Feedback for APC MINI"), "Loading MIDI feedback for " + folder + "apc.xml\n"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "[" << text << "]\n" << logger->all();

    // The program's feedback reaches the plug-in through the events service.
    events->UpdateCellState(StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined, noteEvent(36));
    // Note 36 that is on, playing and occupied skips the two StateOff conditions and takes the
    // third, velocity 1. It goes out without any UpdateFeedback call.
    EXPECT_EQ(hex(sent(0)), noteOn(36, 1));
    midi->UpdateFeedback();
    // Nothing changed since the last send, so the flush produces no bytes.
    EXPECT_TRUE(sent(0).empty()) << "only what changed goes out";
    // The condition for any play state comes first and so answers for a paused cell too.
    events->UpdateCellState(StateOn, PlayStatePause, ContentOccupied, ContentTypeUndefined, noteEvent(127));
    EXPECT_EQ(hex(sent(0)), noteOn(127, 1)) << "the last note too";
    events->UpdateCellState(StateOff, PlayStateUndefined, ContentEmpty, ContentTypeUndefined, noteEvent(36));
    // Off and empty matches the first condition, so velocity 0.
    EXPECT_EQ(hex(sent(0)), noteOn(36, 0));
    events->UpdateCellState(StateUndefined, PlayStateUndefined, ContentUndefined, ContentTypeUndefined,
                            noteEvent(127));
    // With every field undefined, note 127 keeps its stored on, paused and occupied state and
    // again matches the third condition, velocity 1.
    EXPECT_EQ(hex(sent(0)), noteOn(127, 1)) << "undefined values keep what is stored";
    // Destination 1 is Pads, which has no feedback file.
    EXPECT_TRUE(sent(1).empty()) << "another controller";
}

TEST_F(FeedbackTest, StoppingMidiSwitchesEveryPadOff) {
    selectApcMini();
    // Drains the greeting so that only the note-offs from stopping remain.
    sent(0);
    midi->StopMIDI();
    std::string expected;
    // Builds "90 00 00 90 01 00 … 90 7F 00", a blank between messages and none in front.
    for (int n = 0; n < 128; ++n) expected += (n ? " " : "") + noteOn(n, 0);
    EXPECT_EQ(hex(sent(0)), expected);
}

TEST_F(FeedbackTest, OnlyWellFormedGreetingsAreSent) {
    struct Case {
        const char* name;
        std::string greeting;
        std::string sent;  // empty: nothing
        bool logs;
    };
    // The F0, 127 data bytes and F7 make 129 bytes in all.
    std::string tooLong = "0xF0";
    for (int i = 0; i < 127; ++i) tooLong += " 0x01";
    tooLong += " 0xF7";
    // A greeting is sent only if every token starts with a lowercase 0x, every data byte is below
    // 0x80, and the greeting ends exactly at F7. A token wider than a byte keeps its low byte, so
    // 0x1234 gives 34. An empty greeting leaves the element out of the file, so there is nothing
    // to refuse and nothing is logged.
    const Case cases[] = {
        {"tokens between commas", "0xF0, 0x47, 0x7F, 0xF7", "F0 47 7F F7", false},
        {"a long token gives its low byte", "0xF0 0x47 0x1234 0xF7", "F0 47 34 F7", false},
        {"capital X gives nothing", "0XF0 0X47 0XF7", "", true},
        {"8-bit data", "0xF0 0x80 0xF7", "", true},
        {"no end", "0xF0 0x47", "", true},
        {"more after the end", "0xF0 0x47 0xF7 0x01", "", true},
        {"129 bytes", tooLong, "", true},
        {"no greeting", "", "", false},
    };
    for (const Case& c : cases) {
        // Each case reloads under the same file name, so stopping first keeps the previous case's
        // greeting and log lines out of this one.
        restart();
        midi->LoadFeedbackDefinitionFile(
            writeFile("greeting.xml", definition("APC MINI", c.greeting, kApcMiniConditions)).c_str());
        midi->SetMIDIDeviceState("APC MINI", 1);
        EXPECT_EQ(hex(sent(0)), c.sent) << c.name;
        EXPECT_EQ(logged("none is sent"), c.logs) << c.name << "\n" << logger->all();
    }
}

TEST_F(FeedbackTest, NamesAreTrimmedAndBounded) {
    // Gives two names separated by commas, with a blank before Pads and a trailing comma; the
    // file's greeting must reach Pads as well.
    midi->LoadFeedbackDefinitionFile(
        writeFile("two.xml", definition("APC MINI, Pads ,", "0xF0 0x01 0xF7", kApcMiniConditions)).c_str());
    midi->SetMIDIDeviceState("Pads", 1);
    EXPECT_EQ(hex(sent(1)), "F0 01 F7") << "the blank after the comma is not part of the name";

    const std::string long63(63, 'a');
    // Stopping comes before replacing the loopback devices, so the new single device is what MIDI
    // opens next.
    midi->StopMIDI();
    const char* const names[] = {long63.c_str()};
    loopback->SetDevices(names, 1, names, 1);
    midi->LoadFeedbackDefinitionFile(
        writeFile("long.xml", definition(long63 + "bbbb", "0xF0 0x02 0xF7", kApcMiniConditions)).c_str());
    midi->SetMIDIDeviceState(long63.c_str(), 1);
    EXPECT_EQ(hex(sent(0)), "F0 02 F7") << "the name is cut to 63 characters";
}

TEST_F(FeedbackTest, ConditionsTakeOnlyNotesAndVelocitiesThatExist) {
    // Only notes 36–38 get a velocity, and out-of-range velocities are pulled into 0–127: -5 gives
    // 0 and 300 gives 127. A reversed range, a range past 127, a negative or non-numeric index, a
    // non-numeric velocity and a missing index each drop their condition, so notes 35 and 39–41
    // send nothing.
    const std::string conditions =
        "<condition index=\"36\" feedback_value=\"9\" state=\"StateOn\"/>\n"
        "<condition index=\"37\" feedback_value=\"-5\" state=\"StateOn\"/>\n"
        "<condition index=\"38\" feedback_value=\"300\" state=\"StateOn\"/>\n"
        "<condition index=\"40-36\" feedback_value=\"8\" state=\"StateOn\"/>\n"
        "<condition index=\"39-200\" feedback_value=\"7\" state=\"StateOn\"/>\n"
        "<condition index=\"-1\" feedback_value=\"7\" state=\"StateOn\"/>\n"
        "<condition index=\"abc\" feedback_value=\"6\" state=\"StateOn\"/>\n"
        "<condition index=\"41\" feedback_value=\"ten\" state=\"StateOn\"/>\n"
        "<condition feedback_value=\"6\" state=\"StateOn\"/>\n";
    midi->LoadFeedbackDefinitionFile(writeFile("c.xml", definition("APC MINI", "", conditions)).c_str());
    midi->SetMIDIDeviceState("APC MINI", 1);
    // Cell states here go straight to the plug-in, event first, rather than through the events
    // service, so the bytes stay pending until UpdateFeedback.
    for (int n = 35; n <= 41; ++n) midi->UpdateCellState(noteEvent(n), StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
    midi->UpdateFeedback();
    // The pending notes come out in ascending note order, and the velocity 0 of note 37 still
    // sends a message.
    EXPECT_EQ(hex(sent(0)), noteOn(36, 9) + " " + noteOn(37, 0) + " " + noteOn(38, 127));
    // Each condition that was dropped is logged along with the line it came from.
    EXPECT_TRUE(logged("condition on line")) << logger->all();
}

TEST_F(FeedbackTest, AFileThatCannotBeReadTakesNoSlot) {
    // Stopping before SetDevices makes Dev15 the only device once MIDI reopens.
    midi->StopMIDI();
    const char* const names[] = {"Dev15"};
    loopback->SetDevices(names, 1, names, 1);
    // The three bad files are XML that never closes, a different root element, and a path with no
    // file.
    const std::string broken[] = {
        writeFile("broken.xml", "<MIDI_Feedback midi_name=\"Dev15\"><note_conditions>"),
        writeFile("other.xml", "<Key_Mappings/>"),
        folder + "missing.xml",
    };
    for (const std::string& path : broken) midi->LoadFeedbackDefinitionFile(path.c_str());
    EXPECT_TRUE(logged("not loaded")) << logger->all();
    // Seventeen good files, Dev0 to Dev16, are loaded; each greeting's second byte is i % 10, so
    // Dev15's is 05.
    for (int i = 0; i < 17; ++i) {
        const std::string name = "Dev" + std::to_string(i);
        midi->LoadFeedbackDefinitionFile(
            writeFile(name + ".xml", definition(name, "0xF0 0x0" + std::to_string(i % 10) + " 0xF7", "")).c_str());
    }
    // If the three bad files had taken slots, Dev15 would be past the sixteenth and its greeting
    // would not appear below.
    EXPECT_FALSE(logged("Dev16.xml")) << "the seventeenth file is ignored without a log line";
    midi->SetMIDIDeviceState("Dev15", 1);
    EXPECT_EQ(hex(sent(0)), "F0 05 F7") << "the sixteenth good file was loaded";
}

TEST_F(FeedbackTest, FilesBeyondTheReadersLimitsAreRefusedUntouched) {
    midi->StopMIDI();
    const char* const names[] = {"Dev15"};
    loopback->SetDevices(names, 1, names, 1);
    // Larger files are refused for their size before any reading.
    const std::vector<XmlRefusedCase> cases = xmlCasesBeyondLimits("MIDI_Feedback", 1u << 20);
    for (size_t k = 0; k < cases.size(); ++k) {
        const XmlRefusedCase& c = cases[k];
        SCOPED_TRACE(c.name);
        logger->clear();
        // Each case gets its own file name so that the log line names exactly that path.
        const std::string path = writeFile("wide" + std::to_string(k) + ".xml", c.text);
        midi->LoadFeedbackDefinitionFile(path.c_str());
        EXPECT_TRUE(logged("MIDI feedback file " + path + " not loaded: " + c.reason)) << logger->all();
        // Reading the file back confirms that the refusal left its contents unchanged.
        EXPECT_TRUE(readFile(path) == c.text) << "the refused file was changed";
    }
    // None took a slot: sixteen good files still do.
    for (int i = 0; i < 16; ++i) {
        const std::string name = "Dev" + std::to_string(i);
        midi->LoadFeedbackDefinitionFile(
            writeFile(name + ".xml", definition(name, "0xF0 0x0" + std::to_string(i % 10) + " 0xF7", "")).c_str());
    }
    midi->SetMIDIDeviceState("Dev15", 1);
    EXPECT_EQ(hex(sent(0)), "F0 05 F7") << "the sixteenth good file was loaded";
}

TEST_F(FeedbackTest, OutsideTextReachesTheLogAsItIs) {
    // Both the file name and the device name contain printf conversions. The log must show the
    // path unchanged, so the text is not used as a format.
    const std::string path = writeFile("100%s%n%d.xml", definition("APC %n%s MINI", "", kApcMiniConditions));
    midi->LoadFeedbackDefinitionFile(path.c_str());
    EXPECT_TRUE(logged("Loading MIDI feedback for " + path)) << logger->all();
}

TEST_F(FeedbackTest, FeedbackForUnknownControlsIsRefused) {
    selectApcMini();
    // Drains the greeting so that a non-empty sent(0) below means the case's feedback was taken.
    sent(0);
    struct Case {
        const char* name;
        int type;
        int index;
        int channel;
        int state;
        bool taken;
    };
    // Only note events with a note in 0–127 and a channel from 0 to 16 or kMidiChannelAny, and a
    // known state, are taken. Taken notes that are on and occupied match the third condition and
    // send velocity 1. DMX events, notes 128 and -1, channels 17 and -1, and state 3 send nothing.
    const Case cases[] = {
        {"a note", kControllerEventNote, 60, 0, StateOn, true},
        {"any channel", kControllerEventNote, 61, kMidiChannelAny, StateOn, true},
        {"a DMX channel", kControllerEventDmx, 62, 0, StateOn, false},
        {"note 128", kControllerEventNote, 128, 0, StateOn, false},
        {"note -1", kControllerEventNote, -1, 0, StateOn, false},
        {"channel 17", kControllerEventNote, 63, 17, StateOn, false},
        {"channel -1", kControllerEventNote, 64, -1, StateOn, false},
        {"state 3", kControllerEventNote, 65, 0, 3, false},
    };
    for (const Case& c : cases) {
        controller_event event = noteEvent(c.index, c.channel);
        event.type = c.type;
        // State 3 is cast into CellState so that a value outside the enumerators reaches the
        // plug-in.
        midi->UpdateCellState(event, static_cast<CellState>(c.state), PlayStateRun, ContentOccupied,
                              ContentTypeUndefined);
        midi->UpdateFeedback();
        EXPECT_EQ(!sent(0).empty(), c.taken) << c.name;
    }
    // At least one refusal leaves a "refused" line in the log.
    EXPECT_TRUE(logged("refused")) << logger->all();
}

// The library finds its feedback folder from its own file, wherever the
// program runs: here a private installation tree with our definition file.
TEST(NotebridgeInstallationTest, RelativeDefinitionFilesComeFromTheInstalledFolder) {
    // Sets up the same logging as the fixture, since this test does not use it.
    auto logger = std::make_shared<RecordingLogger>();
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    SetApplicationLogCallback(&LogCallback);
    std::string pattern = (std::filesystem::temp_directory_path() / "notebridge-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    // Builds a private tree with the plug-in under lib/lumivane/plugins and the definition file
    // under share/lumivane/MidiFeedback.
    const std::filesystem::path plugins = root / "lib/lumivane/plugins";
    const std::filesystem::path feedback = root / "share/lumivane/MidiFeedback";
    std::filesystem::create_directories(plugins);
    std::filesystem::create_directories(feedback);
    std::filesystem::copy_file(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "notebridge.so", plugins / "notebridge.so");
    std::filesystem::copy_file(NOTEBRIDGE_FEEDBACK_FILE, feedback / "GenericPadController.xml");
    const std::filesystem::path working = std::filesystem::current_path();
    // Moves to the temporary folder, where the relative file name does not exist, so only the
    // installed folder can supply it.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    {
        // The registry loads the plug-ins from the copied folder, given with a trailing slash.
        std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry((plugins.string() + "/").c_str()));
        registry->startServices();
        auto* midi = static_cast<Notebridge*>(registry->getService(kServiceMidi));
        ASSERT_NE(midi, nullptr);
        // RTLD_NOLOAD gives a handle only if the registry already loaded this copy. dlclose drops
        // that extra reference while the registry keeps the library loaded for the loopback
        // pointer.
        void* library = dlopen((plugins / "notebridge.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr);
        MidiLoopbackControl* loopback = reinterpret_cast<MidiLoopbackFunc>(dlsym(library, "notebridge_loopback"))();
        dlclose(library);
        const char* const names[] = {"Generic Pad Controller"};
        loopback->SetDevices(names, 1, names, 1);
        loopback->Use(1);
        midi->LoadFeedbackDefinitionFile("GenericPadController.xml");
        midi->SetMIDIDeviceState("Generic Pad Controller", 1);
        midi->UpdateCellState(noteEvent(36), StateOn, PlayStateRun, ContentOccupied, ContentTypeUndefined);
        midi->UpdateFeedback();
        std::vector<uint8_t> out(64);
        out.resize(loopback->TakeSent(0, out.data(), 64));
        // The installed file's greeting goes out first, then note 36 with velocity 1, on the only
        // device.
        EXPECT_EQ(hex(out), "F0 7E 7F 06 01 F7 " + noteOn(36, 1)) << logger->all();
        // The log names the full path inside the installed feedback folder, which shows where the
        // relative name was resolved.
        EXPECT_TRUE(logger->contains("Loading MIDI feedback for " + (feedback / "GenericPadController.xml").string()))
            << logger->all();
        // MIDI is stopped while the registry still holds the plug-in.
        midi->StopMIDI();
    }
    // Restores the working directory before deleting the tree that the process had moved out of.
    std::filesystem::current_path(working);
    SetApplicationLogCallback(nullptr);
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
