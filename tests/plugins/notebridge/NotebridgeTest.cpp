/*
 * Implements the shared fixture. SetUp loads the events service and the MIDI plug-in into a
 * sandbox, gives the loopback three sources and three destinations, and fetches both services.
 * Helpers then inject input (play), drain output (sent) and write definition files into a private
 * temporary folder. Callbacks registered by listen() collect events into one global list under a
 * mutex. play() swaps that list out, so each call answers only what arrived since the last.
 * TearDown stops the events service before unloading the libraries and removes the folder.
 */
#include "NotebridgeTest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/HostFunctions.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"

// Index i of each array is device i: APC MINI and Pads have both directions, Keys is only an
// input, and OutOnly is only an output.
const char* const kSources[3] = {"APC MINI", "Pads", "Keys"};
const char* const kDestinations[3] = {"APC MINI", "Pads", "OutOnly"};

namespace {

// Guards gReceived, which the callback fills and SetUp and play empty.
std::mutex gReceivedMutex;
std::vector<Received> gReceived;

void record(const controller_event& event, void*) {
    std::lock_guard<std::mutex> guard(gReceivedMutex);
    // Keeps the event's fields as ints so that results compare field by field with note() and
    // control().
    gReceived.push_back({event.type, static_cast<int>(event.index), event.value, static_cast<int>(event.channel)});
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << (r.type == kControllerEventNote ? "note " : r.type == kControllerEventControl ? "control " : "type ")
               << r.index << " value " << r.value << " channel " << r.channel;
}

Received note(int index, int value, int channel) { return {kControllerEventNote, index, value, channel}; }
Received control(int index, int value, int channel) { return {kControllerEventControl, index, value, channel}; }

// Blanks are removed first, so "9 0" and "90" both give 0x90. An odd last digit is ignored, and a
// non-hex pair makes std::stoi throw.
std::vector<uint8_t> bytes(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string hex(const std::vector<uint8_t>& data) {
    std::string out;
    char part[4];
    for (uint8_t b : data) {
        // A blank goes before each byte except the first, and part fits the blank, two digits and
        // the terminator.
        std::snprintf(part, sizeof part, "%s%02X", out.empty() ? "" : " ", b);
        out += part;
    }
    return out;
}

void NotebridgeTest::SetUp() {
    // The logger is set before any library loads, so their first log lines are recorded.
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    SetApplicationLogCallback(&LogCallback);
    {
        std::lock_guard<std::mutex> guard(gReceivedMutex);
        // Clears events from an earlier test in the same process.
        gReceived.clear();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "notebridge-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Each test has its own folder, and the trailing slash lets writeFile join names directly.
    folder = pattern + "/";
    plugins = std::make_unique<PluginSandbox>(std::vector<std::string>{"events.so", "notebridge.so"});
    ASSERT_TRUE(plugins->ok()) << "not loaded: " << plugins->missing;
    auto control = reinterpret_cast<MidiLoopbackFunc>(plugins->symbol("notebridge.so", "notebridge_loopback"));
    ASSERT_NE(control, nullptr);
    loopback = control();
    // Checks that the loopback interface matches the version these tests were built for.
    ASSERT_EQ(loopback->version, kMidiLoopbackVersion);
    // The devices are set and the loopback is turned on before either service is fetched or MIDI
    // is opened.
    loopback->SetDevices(kSources, 3, kDestinations, 3);
    loopback->Use(1);
    events = static_cast<EventsService*>(plugins->service(kServiceEvents));
    midi = static_cast<Notebridge*>(plugins->service(kServiceMidi));
    ASSERT_NE(events, nullptr) << "'EVNT' not bound";
    ASSERT_NE(midi, nullptr) << "'MIDI' not bound";
}

void NotebridgeTest::TearDown() {
    // The program's order: the events service stops MIDI, then the libraries go.
    if (events && events->Stop) events->Stop();
    plugins.reset();
    SetApplicationLogCallback(nullptr);
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    std::error_code ignored;
    // The folder stays empty if SetUp stopped before creating it, and errors on removal are
    // ignored.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void NotebridgeTest::listen() {
    // Registers the same recorder for both note and control input, so all received events end up
    // in one list, in order.
    ASSERT_EQ(events->SetMIDICallback(&record, kControllerEventNote, 0, 0, 255, 255), 0);
    ASSERT_EQ(events->SetMIDICallback(&record, kControllerEventControl, 1, 0, 255, 255), 0);
}

std::vector<Received> NotebridgeTest::play(int source, const std::vector<std::string>& packets) {
    for (const std::string& packet : packets) {
        const std::vector<uint8_t> data = bytes(packet);
        EXPECT_EQ(loopback->Inject(source, data.data(), static_cast<int>(data.size())), 0) << packet;
    }
    // Any nonzero answer means the injected bytes did not reach the plug-in in time, and the test
    // fails here instead of comparing short results.
    EXPECT_EQ(loopback->Flush(5000), 0) << "input not delivered";
    events->ProcessEvents();
    std::lock_guard<std::mutex> guard(gReceivedMutex);
    std::vector<Received> out;
    // Swapping hands over the events and leaves the list empty for the next play.
    out.swap(gReceived);
    return out;
}

std::vector<uint8_t> NotebridgeTest::sent(int destination) {
    // TakeSent writes at most 64 KiB here and answers the count, to which the vector is then cut.
    std::vector<uint8_t> out(1 << 16);
    out.resize(loopback->TakeSent(destination, out.data(), static_cast<int>(out.size())));
    return out;
}

std::string NotebridgeTest::writeFile(const std::string& name, const std::string& text) {
    const std::string path = folder + name;
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(path) << text;
    return path;
}

std::string definition(const std::string& names, const std::string& greeting, const std::string& conditions) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n<MIDI_Feedback midi_name=\"" << names << "\">\n";
    // An empty greeting leaves out the sys_ex_message element altogether.
    if (!greeting.empty()) out << "  <sys_ex_message>" << greeting << "</sys_ex_message>\n";
    out << "  <note_conditions>\n" << conditions << "  </note_conditions>\n</MIDI_Feedback>\n";
    return out.str();
}
