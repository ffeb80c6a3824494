// Loopback MIDI devices for tests: sources fed by injected packets and
// destinations that keep what is sent to them, delivered on a reader thread
// of the open MIDI like the sequencer's input.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MidiBackend.h"
#include "MidiLoopback.h"

namespace {

// SetDevices clamps each list to this many names.
constexpr int kMaxLoopbackDevices = 32;
constexpr int kMaxPorts = 16;
// What a destination keeps before the oldest bytes go.
constexpr size_t kSentLimit = 1 << 20;

class LoopbackBackend;

// One injected packet: the source index it was injected on and a copy of its bytes.
struct Packet {
    int source;
    std::vector<uint8_t> bytes;
};

// One shared state for every backend and the control table. sent holds one buffer per destination;
// sourcePorts and destinationPorts count open ports per device for OpenPorts. delivering counts
// packets taken off the queue whose read procedure has not returned, so Flush also waits for
// those.
struct Loopback {
    std::mutex mutex;  // guards everything here and the backends' port tables
    std::condition_variable changed;
    bool inUse = false;
    std::vector<std::string> sources, destinations;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<int> sourcePorts, destinationPorts;
    std::deque<Packet> queue;
    int delivering = 0;
    LoopbackBackend* reader = nullptr;
};

// Made on first use and freed by releaseLoopback when the library unloads,
// after MIDI is closed: a static object could be destroyed before a reader
// that still uses it has stopped.
Loopback* gLoopback = nullptr;
// call_once makes the state exactly once, even when the first calls to loopback() race.
std::once_flag gLoopbackMade;

Loopback& loopback() {
    std::call_once(gLoopbackMade, [] { gLoopback = new Loopback; });
    return *gLoopback;
}

class LoopbackBackend : public MidiBackend {
public:
    // The device names are copied here, so a later SetDevices does not change this backend's
    // lists; open therefore checks again against the shared counts.
    LoopbackBackend() {
        Loopback& l = loopback();
        std::lock_guard<std::mutex> guard(l.mutex);
        sources = l.sources;
        destinations = l.destinations;
        std::fill(std::begin(inputSource), std::end(inputSource), -1);
        std::fill(std::begin(outputDestination), std::end(outputDestination), -1);
    }
    // stop() comes first, so no packet is delivered while the ports are being closed.
    ~LoopbackBackend() override {
        stop();
        for (int i = 0; i < kMaxPorts; ++i) {
            closeInput(i);
            closeOutput(i);
        }
    }

    int sourceCount() override { return static_cast<int>(sources.size()); }
    int destinationCount() override { return static_cast<int>(destinations.size()); }
    bool sourceName(int source, std::string& name) override { return nameOf(sources, source, name); }
    bool destinationName(int destination, std::string& name) override {
        return nameOf(destinations, destination, name);
    }

    // The port name is ignored; the loopback has no ports of its own to name.
    int openInput(int source, const char*, int input) override {
        return open(inputSource, input, source, sourceCount(), &Loopback::sourcePorts);
    }
    void closeInput(int input) override { close(inputSource, input, &Loopback::sourcePorts); }
    int openOutput(int destination, const char*, int output) override {
        return open(outputDestination, output, destination, destinationCount(), &Loopback::destinationPorts);
    }
    void closeOutput(int output) override { close(outputDestination, output, &Loopback::destinationPorts); }

    // The destination index is checked against the shared buffers as well, since SetDevices may
    // have replaced them after this output was opened. Example: 1,048,570 bytes kept plus 10 sent
    // gives 1,048,580, and the oldest 4 are erased so that the newest 1,048,576 remain.
    int send(int output, const uint8_t* bytes, int length) override {
        Loopback& l = loopback();
        std::lock_guard<std::mutex> guard(l.mutex);
        if (output < 0 || output >= kMaxPorts || !bytes || length < 0) return -1;
        const int destination = outputDestination[output];
        if (destination < 0 || destination >= static_cast<int>(l.sent.size())) return -1;
        std::vector<uint8_t>& sent = l.sent[destination];
        sent.insert(sent.end(), bytes, bytes + length);
        if (sent.size() > kSentLimit) sent.erase(sent.begin(), sent.end() - kSentLimit);
        return 0;
    }

    // stopping and reader are set under the mutex, so Inject starts queuing for this backend and
    // run's wait sees stopping as false.
    void start(ReadProc newProc, void* newContext) override {
        stop();
        proc = newProc;
        context = newContext;
        {
            Loopback& l = loopback();
            std::lock_guard<std::mutex> guard(l.mutex);
            stopping = false;
            l.reader = this;
        }
        thread = std::thread(&LoopbackBackend::run, this);
    }

    // stopping is set under the mutex so run's wait predicate cannot miss it. The reader and queue
    // are cleared only when this backend is still the registered reader, and the last notify wakes
    // a Flush that is waiting on the emptied queue.
    void stop() override {
        Loopback& l = loopback();
        {
            std::lock_guard<std::mutex> guard(l.mutex);
            stopping = true;
        }
        l.changed.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> guard(l.mutex);
        if (l.reader == this) {
            l.reader = nullptr;
            // Nobody listens any more: what was waiting is lost, as on a real port.
            l.queue.clear();
        }
        l.changed.notify_all();
    }

private:
    static bool nameOf(const std::vector<std::string>& names, int index, std::string& name) {
        if (index < 0 || index >= static_cast<int>(names.size())) return false;
        name = names[index];
        return true;
    }

    // table maps the plug-in's port index to an endpoint, and the member pointer chooses which
    // shared per-device count is increased.
    int open(int* table, int port, int endpoint, int count, std::vector<int> Loopback::*ports) {
        Loopback& l = loopback();
        std::lock_guard<std::mutex> guard(l.mutex);
        if (port < 0 || port >= kMaxPorts || endpoint < 0 || endpoint >= count || table[port] >= 0) return -1;
        if (endpoint >= static_cast<int>((l.*ports).size())) return -1;  // devices replaced since
        table[port] = endpoint;
        ++(l.*ports)[endpoint];
        return 0;
    }

    void close(int* table, int port, std::vector<int> Loopback::*ports) {
        Loopback& l = loopback();
        std::lock_guard<std::mutex> guard(l.mutex);
        if (port < 0 || port >= kMaxPorts || table[port] < 0) return;
        // The count is decreased only while the endpoint still exists in the shared lists.
        if (table[port] < static_cast<int>((l.*ports).size())) --(l.*ports)[table[port]];
        table[port] = -1;
    }

    // The lock is held except while proc runs, so proc can call send or close without deadlocking.
    // A packet whose source no input listens to is still popped, and so it is dropped.
    void run() {
        Loopback& l = loopback();
        std::unique_lock<std::mutex> lock(l.mutex);
        while (true) {
            // stopping is checked before the queue, so packets still waiting when stop is called
            // are not delivered.
            l.changed.wait(lock, [&] { return stopping || !l.queue.empty(); });
            if (stopping) break;
            Packet packet = std::move(l.queue.front());
            l.queue.pop_front();
            int input = -1;
            for (int i = 0; i < kMaxPorts && input < 0; ++i)
                if (inputSource[i] == packet.source) input = i;
            // delivering is raised before unlocking, so Flush cannot see an empty queue and finish
            // while proc is still running.
            ++l.delivering;
            lock.unlock();
            if (input >= 0) proc(context, input, packet.bytes.data(), static_cast<int>(packet.bytes.size()));
            lock.lock();
            --l.delivering;
            // Lets a waiting Flush check its condition again.
            l.changed.notify_all();
        }
    }

    std::vector<std::string> sources, destinations;
    int inputSource[kMaxPorts];
    int outputDestination[kMaxPorts];
    std::thread thread;
    bool stopping = false;  // guarded by the loopback's mutex
    ReadProc proc = nullptr;
    void* context = nullptr;
};

// ---- the control table ----

void SetDevices(const char* const* sources, int sourceCount, const char* const* destinations, int destinationCount) {
    // Null names become empty strings, a null array gives no devices, and counts are capped at 32.
    // Sent buffers and open-port counts are reset, but backends already made keep their copies of
    // the names.
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    auto copy = [](const char* const* names, int count) {
        std::vector<std::string> out;
        for (int i = 0; names && i < std::min(count, kMaxLoopbackDevices); ++i) out.emplace_back(names[i] ? names[i] : "");
        return out;
    };
    l.sources = copy(sources, sourceCount);
    l.destinations = copy(destinations, destinationCount);
    l.sent.assign(l.destinations.size(), {});
    l.sourcePorts.assign(l.sources.size(), 0);
    l.destinationPorts.assign(l.destinations.size(), 0);
}

// Read only by createMidiBackend, through loopbackInUse, so it affects only MIDI opened
// afterwards.
void Use(int on) {
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    l.inUse = on != 0;
}

// A length of 0 is accepted and queues an empty packet when a reader is registered.
int Inject(int source, const uint8_t* bytes, int length) {
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    if (source < 0 || source >= static_cast<int>(l.sources.size()) || !bytes || length < 0 ||
        length > kMidiLoopbackPacketBytes)
        return -1;
    if (!l.reader) return 0;  // nothing open listens
    l.queue.push_back(Packet{source, std::vector<uint8_t>(bytes, bytes + length)});
    l.changed.notify_all();
    return 0;
}

// wait_for with a predicate returns the predicate's value at the timeout, so a queue that empties
// just in time still answers 0.
int Flush(int timeoutMs) {
    Loopback& l = loopback();
    std::unique_lock<std::mutex> lock(l.mutex);
    const bool done = l.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [&] { return l.queue.empty() && l.delivering == 0; });
    return done ? 0 : -1;
}

// Example: with 10 bytes kept and a capacity of 4, the first 4 are copied and erased, 6 remain,
// and it answers 4. Bad arguments answer 0, the same as an empty buffer.
int TakeSent(int destination, uint8_t* out, int capacity) {
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    if (destination < 0 || destination >= static_cast<int>(l.sent.size()) || !out || capacity <= 0) return 0;
    std::vector<uint8_t>& sent = l.sent[destination];
    const int count = static_cast<int>(std::min<size_t>(sent.size(), static_cast<size_t>(capacity)));
    if (count == 0) return 0;
    std::memcpy(out, sent.data(), count);
    sent.erase(sent.begin(), sent.begin() + count);
    return count;
}

// An index outside the current devices answers 0.
int OpenPorts(int isSource, int index) {
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    const std::vector<int>& ports = isSource ? l.sourcePorts : l.destinationPorts;
    return index >= 0 && index < static_cast<int>(ports.size()) ? ports[index] : 0;
}

// The entries follow the field order of MidiLoopbackControl.
MidiLoopbackControl gControl = {kMidiLoopbackVersion, &SetDevices, &Use, &Inject, &Flush, &TakeSent, &OpenPorts};

}  // namespace

std::unique_ptr<MidiBackend> createLoopbackBackend() { return std::make_unique<LoopbackBackend>(); }

// Must run after every backend is gone, since backend destructors call loopback().
void releaseLoopback() {
    delete gLoopback;
    gLoopback = nullptr;
}

// Makes the shared state if it does not exist yet.
bool loopbackInUse() {
    Loopback& l = loopback();
    std::lock_guard<std::mutex> guard(l.mutex);
    return l.inUse;
}

// C linkage and default visibility let the table be looked up by its plain name from outside the
// library.
extern "C" __attribute__((visibility("default"))) MidiLoopbackControl* notebridge_loopback() { return &gControl; }
