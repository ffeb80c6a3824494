// MIDI input from the loopback devices to the events service, and the
// plug-in's entry commands, table and device switching.

#include <string>
#include <vector>

#include "NotebridgeTest.h"

namespace {

// Checks the MIDI plug-in's input side and its service interface through the NotebridgeTest
// fixture. Bytes are injected into a loopback source with play(), which waits for delivery and has
// the events service pass notes and controls to the recording callbacks. Other tests call
// plugin_main with each command, list the loopback devices, and switch devices on and off by name
// while checking which loopback ports are open. MIDI opens lazily on the first table call and
// reopens after StopMIDI, with every device off.
TEST_F(NotebridgeTest, EntryCommandsAndTable) {
    auto entry = reinterpret_cast<PluginMainFunc>(plugins->symbol("notebridge.so", "plugin_main"));
    ASSERT_NE(entry, nullptr);
    ZandrelData host{};
    host.version = kHostVersion;
    EffectCommunicator com{};
    com.hostData = &host;
    struct Case {
        ComCommand command;
        int64_t result;
    };
    const Case cases[] = {{ComGetExtensionTag, kTagService},
                          {ComReadServiceName, kServiceMidi},
                          {ComReadServicePtr, reinterpret_cast<intptr_t>(midi)},
                          {ComEndService, 0}};
    for (const Case& c : cases) {
        com.command = c.command;
        // Presets the result to -7 so that a command leaving it unset fails the check.
        com.result = -7;
        entry(&com);
        EXPECT_EQ(com.result, c.result) << "command " << c.command;
    }
    EXPECT_EQ(midi->head.version, kServiceTableVersion);
    EXPECT_NE(midi->head.communicator, nullptr);
    // The instance stays empty until a table call such as GetNumberOfMIDIDevices opens MIDI.
    EXPECT_EQ(midi->instance, nullptr) << "opened before a table call needed it";
    EXPECT_EQ(midi->reserved0, nullptr);
    EXPECT_EQ(midi->reserved1, nullptr);
    EXPECT_EQ(midi->GetNumberOfMIDIDevices(), 3);
    EXPECT_NE(midi->instance, nullptr);
}

TEST_F(NotebridgeTest, ListsTheDevicesAndReopensAfterStop) {
    ASSERT_EQ(midi->GetNumberOfMIDIDevices(), 3);
    ASSERT_EQ(midi->GetNumberOfMIDIOutputDevices(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(midi->GetMIDIDEviceInputName(i), kSources[i]);
        EXPECT_STREQ(midi->GetMIDIDEviceOutputName(i), kDestinations[i]);
    }
    // Indexes outside 0–2 give null, whether too high or negative.
    EXPECT_EQ(midi->GetMIDIDEviceInputName(3), nullptr);
    EXPECT_EQ(midi->GetMIDIDEviceInputName(-1), nullptr);
    EXPECT_EQ(midi->GetMIDIDEviceOutputName(3), nullptr);
    midi->SetMIDIDeviceState("APC MINI", 1);
    // OpenPorts takes 1 for inputs and 0 for outputs, then the device index.
    EXPECT_EQ(loopback->OpenPorts(1, 0), 1);
    midi->StopMIDI();
    EXPECT_EQ(midi->instance, nullptr);
    EXPECT_EQ(loopback->OpenPorts(1, 0), 0);
    // Asking for the device count after a stop opens MIDI again.
    EXPECT_EQ(midi->GetNumberOfMIDIDevices(), 3) << "reopened";
    EXPECT_EQ(loopback->OpenPorts(1, 0), 0) << "every device starts switched off";
}

TEST_F(NotebridgeTest, OnlySixteenDevicesAreListed) {
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    // Offers twenty devices, of which only the first sixteen are listed, so Device 17 cannot be
    // switched on.
    for (int i = 0; i < 20; ++i) names.push_back("Device " + std::to_string(i));
    for (const std::string& name : names) pointers.push_back(name.c_str());
    loopback->SetDevices(pointers.data(), 20, pointers.data(), 20);
    EXPECT_EQ(midi->GetNumberOfMIDIDevices(), 16);
    EXPECT_EQ(midi->GetNumberOfMIDIOutputDevices(), 16);
    midi->SetMIDIDeviceState("Device 17", 1);
    EXPECT_EQ(loopback->OpenPorts(1, 17), 0);
    midi->SetMIDIDeviceState("device 15", 1);
    EXPECT_EQ(loopback->OpenPorts(1, 15), 1) << "names compare without case";
}

TEST_F(NotebridgeTest, InputReachesTheEventsServiceAsNotesAndControls) {
    struct Case {
        const char* name;
        std::vector<std::string> packets;
        std::vector<Received> expected;
    };
    // The 600 '1' digits make 300 data bytes; with F0 and F7 that is 302, the size the log reports
    // when it drops the message.
    const std::string longSysEx = "F0" + std::string(600, '1') + "F7";  // 300 data bytes
    // Note-off and note-on at velocity 0 both arrive as value 0. Channels count from 0, so B2
    // arrives on channel 2 and BF on channel 15. Real-time bytes are skipped inside a message.
    // Program change, pitch bend, key pressure and channel pressure are not passed on. After F2 or
    // F6 the running status is gone, so "3D 41" that follows is dropped.
    const Case cases[] = {
        {"note and control in one packet", {"90 24 64 B0 07 7F"}, {note(36, 100), control(7, 127)}},
        {"running status", {"90 3C 40 3E 41 B2 01 02 03 04"}, {note(60, 64), note(62, 65), control(1, 2, 2), control(3, 4, 2)}},
        {"real-time bytes inside a message", {"90 F8 3C FE 40 F8"}, {note(60, 64)}},
        {"note-off and note-on at 0", {"80 3C 22 90 3D 00"}, {note(60, 0), note(61, 0)}},
        {"control on channel 16", {"BF 01 02"}, {control(1, 2, 15)}},
        {"messages that are not passed on", {"C0 05 E0 00 40 A0 3C 10 D0 10 90 3C 40"}, {note(60, 64)}},
        {"a message split over packets", {"90", "3C", "40 B0", "07 7F"}, {note(60, 64), control(7, 127)}},
        {"SysEx then a note", {"F0 7E 7F 06 01 F7 90 3C 40"}, {note(60, 64)}},
        {"SysEx over packets", {"F0 7E 7F", "06 01", "F7 90 3C 40"}, {note(60, 64)}},
        {"an over-long SysEx is dropped, not what follows", {longSysEx + "90 3C 40"}, {note(60, 64)}},
        {"an unterminated SysEx ends at a status", {"F0 01 02 90 3C 40"}, {note(60, 64)}},
        {"data before any status", {"3C 40 90 3D 41"}, {note(61, 65)}},
        {"system common messages clear the running status", {"90 3C 40 F2 01 02 3D 41 F6 90 3E 42"}, {note(60, 64), note(62, 66)}},
    };
    listen();
    for (const Case& c : cases) {
        // A fresh port: no running status or SysEx from the case before.
        midi->SetMIDIDeviceState("APC MINI", 0);
        midi->SetMIDIDeviceState("APC MINI", 1);
        EXPECT_EQ(play(0, c.packets), c.expected) << c.name;
    }
    EXPECT_TRUE(logged("SysEx message of 302 bytes was dropped")) << logger->all();
}

TEST_F(NotebridgeTest, InputOfDevicesSwitchedOffOrWithoutReceiverIsDropped) {
    listen();
    midi->SetMIDIDeviceState("APC MINI", 1);
    EXPECT_TRUE(play(1, {"90 3C 40"}).empty()) << "the Pads are off";
    midi->SetMIDIDeviceState("Pads", 1);
    EXPECT_EQ(play(1, {"90 3C 40"}), std::vector<Received>{note(60, 64)});
    midi->SetMIDIDeviceState("Pads", 0);
    EXPECT_TRUE(play(1, {"90 3C 40"}).empty()) << "switched off again";
    // A null event manager leaves the plug-in with no receiver, so even the open APC MINI delivers
    // nothing.
    midi->SetEventManager(nullptr);
    EXPECT_TRUE(play(0, {"90 3C 40"}).empty()) << "no receiver";
}

TEST_F(NotebridgeTest, DevicesSwitchByNameInputsAndOutputsAlike) {
    midi->SetMIDIDeviceState("apc mini", 1);
    EXPECT_EQ(loopback->OpenPorts(1, 0), 1) << "input";
    // Switching a name on opens the output that shares it as well as the input.
    EXPECT_EQ(loopback->OpenPorts(0, 0), 1) << "output of the same name";
    EXPECT_EQ(loopback->OpenPorts(1, 1), 0) << "another device";
    midi->SetMIDIDeviceState("APC MINI", 1);
    // Switching on twice still leaves a single open port.
    EXPECT_EQ(loopback->OpenPorts(1, 0), 1) << "switched on twice";
    midi->SetMIDIDeviceState("APC MINI", 0);
    EXPECT_EQ(loopback->OpenPorts(1, 0), 0);
    EXPECT_EQ(loopback->OpenPorts(0, 0), 0);
    midi->SetMIDIDeviceState("APC MINI", 1);
    EXPECT_EQ(loopback->OpenPorts(0, 0), 1) << "the output reopened";
    // Only an output carries this name, and the state is read from the inputs.
    midi->SetMIDIDeviceState("OutOnly", 0);
    EXPECT_EQ(loopback->OpenPorts(0, 2), 0);
    // A null name is passed and nothing is expected back.
    midi->SetMIDIDeviceState(nullptr, 1);
}

TEST_F(NotebridgeTest, SwitchingADeviceOnFirstOpensWithOnlyThatDevice) {
    // Called before any other table call, it opens MIDI itself and returns 0.
    EXPECT_EQ(midi->SetMIDIDeviceState("Pads", 1), 0);
    EXPECT_NE(midi->instance, nullptr);
    EXPECT_EQ(loopback->OpenPorts(1, 1), 1);
    EXPECT_EQ(loopback->OpenPorts(0, 1), 1);
    EXPECT_EQ(loopback->OpenPorts(1, 0), 0);
}

}  // namespace
