// The ALSA sequencer as the plug-in's MIDI services: the sequencer's readable
// ports are the sources and its writable ports the destinations, each input
// and output gets a port of our client "Zandrel" connected to its device,
// and a reader thread turns arriving events back into MIDI bytes.

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../MidiLog.h"
#include "MidiBackend.h"

namespace {

// Size of both the input and the output port tables, so every input or output index passed to
// open, close and send must lie in 0 to 15.
constexpr int kMaxPorts = 16;
// Large enough for any SysEx the plug-in takes or sends.
constexpr size_t kCodecBytes = 1024;
// The poll timeout lets the reader notice that running went false within about 200 ms even when no
// wake-up arrives, for example when the eventfd could not be made and wake is -1.
constexpr int kPollMilliseconds = 200;

// A sequencer address (client and port) plus the display name that nameFor built for it.
struct Endpoint {
    int client;
    int port;
    std::string name;
};

class AlsaBackend : public MidiBackend {
public:
    // Takes ownership of seq, which the destructor closes. Endpoints are listed only here, so
    // devices that appear later are not seen by this backend.
    explicit AlsaBackend(snd_seq_t* seq) : seq(seq) {
        client = snd_seq_client_id(seq);
        snd_seq_set_client_name(seq, "Zandrel");
        snd_midi_event_new(kCodecBytes, &decoder);
        snd_midi_event_new(kCodecBytes, &encoder);
        // With running status off, every decoded message carries its own status byte, so each
        // packet handed to the read procedure stands alone.
        if (decoder) snd_midi_event_no_status(decoder, 1);
        // Non-blocking, so the drain read in stop returns at once even when nothing was written.
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // -1 marks a closed slot; open, close, send and inputOfPort all test for it.
        for (int i = 0; i < kMaxPorts; ++i) inputPorts[i] = outputPorts[i] = -1;
        listEndpoints();
    }

    // The reader is joined before ports are closed and the codecs freed, so it never uses a
    // deleted port, a freed decoder or a closed sequencer.
    ~AlsaBackend() override {
        stop();
        for (int i = 0; i < kMaxPorts; ++i) {
            closeInput(i);
            closeOutput(i);
        }
        if (decoder) snd_midi_event_free(decoder);
        if (encoder) snd_midi_event_free(encoder);
        if (wake >= 0) ::close(wake);
        snd_seq_close(seq);
    }

    int sourceCount() override { return static_cast<int>(sources.size()); }
    int destinationCount() override { return static_cast<int>(destinations.size()); }
    bool sourceName(int i, std::string& name) override { return nameOf(sources, i, name); }
    bool destinationName(int i, std::string& name) override { return nameOf(destinations, i, name); }

    int openInput(int source, const char* portName, int input) override {
        return open(sources, source, portName, input, inputPorts, inputSources, true);
    }
    void closeInput(int input) override { close(sources, input, inputPorts, inputSources, true); }
    int openOutput(int destination, const char* portName, int output) override {
        return open(destinations, destination, portName, output, outputPorts, outputDestinations, false);
    }
    void closeOutput(int output) override { close(destinations, output, outputPorts, outputDestinations, false); }

    // The encoder keeps the state of a part-parsed message between calls; resetting it first stops
    // a remainder from an earlier send prefixing these bytes. A trailing incomplete message is
    // therefore lost, because the next send resets it. A length of 0 sends nothing and answers 0.
    int send(int output, const uint8_t* bytes, int length) override {
        std::lock_guard<std::mutex> guard(mutex);
        if (output < 0 || output >= kMaxPorts || outputPorts[output] < 0 || !bytes || length < 0 || !encoder)
            return -EINVAL;
        snd_midi_event_reset_encode(encoder);
        long offset = 0;
        while (offset < length) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            const long used = snd_midi_event_encode(encoder, bytes + offset, length - offset, &event);
            // A return of 0 means no byte was taken; answering -EINVAL here stops the loop from
            // spinning without progress.
            if (used <= 0) return used < 0 ? static_cast<int>(used) : -EINVAL;
            offset += used;
            if (event.type == SND_SEQ_EVENT_NONE) continue;  // a message not complete yet
            // The event leaves from our port to its subscribers, which is the destination
            // connected in open, and goes out directly instead of through a scheduled queue.
            snd_seq_ev_set_source(&event, outputPorts[output]);
            snd_seq_ev_set_subs(&event);
            snd_seq_ev_set_direct(&event);
            const int sent = snd_seq_event_output_direct(seq, &event);
            if (sent < 0) return sent;
        }
        return 0;
    }

    // stop() comes first, so at most one reader runs. proc and context are written before the
    // thread is made, so the new thread sees them.
    void start(ReadProc newProc, void* newContext) override {
        stop();
        proc = newProc;
        context = newContext;
        running = true;
        reader = std::thread(&AlsaBackend::run, this);
    }

    // running is cleared before the eventfd write, so a reader woken from poll sees it false. The
    // read afterwards empties the eventfd counter; without it, the next reader's poll would return
    // at once.
    void stop() override {
        running = false;
        if (wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
        }
        if (reader.joinable()) reader.join();
        if (wake >= 0) {
            uint64_t drained;
            [[maybe_unused]] ssize_t read = ::read(wake, &drained, sizeof drained);
        }
    }

private:
    // Creates a port of our client named portName, connected from the endpoint
    // (an input) or to it (an output), as port number index of its kind.
    int open(const std::vector<Endpoint>& endpoints, int endpoint, const char* portName, int index, int* ports,
             int* endpointOf, bool input) {
        // The mutex is taken because the reader thread uses the same sequencer handle.
        std::lock_guard<std::mutex> guard(mutex);
        if (endpoint < 0 || endpoint >= static_cast<int>(endpoints.size()) || index < 0 || index >= kMaxPorts ||
            ports[index] >= 0)
            return -EINVAL;
        // An input port must be writable and allow write subscriptions so the device's events can
        // be delivered to it. An output port must be readable and allow read subscriptions so the
        // destination can receive from it.
        const unsigned caps = input ? SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE
                                    : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
        const int port = snd_seq_create_simple_port(seq, portName, caps,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) return port;
        const Endpoint& e = endpoints[endpoint];
        // connect_from subscribes the device's port to our port; connect_to subscribes our port to
        // the device's port.
        const int connected = input ? snd_seq_connect_from(seq, port, e.client, e.port)
                                    : snd_seq_connect_to(seq, port, e.client, e.port);
        // Deleting the new port on failure leaves no unconnected port behind, and the slot stays
        // -1.
        if (connected < 0) {
            snd_seq_delete_simple_port(seq, port);
            return connected;
        }
        ports[index] = port;
        endpointOf[index] = endpoint;
        return 0;
    }

    // Unknown or already closed slots are ignored, which lets the destructor call it for all 16
    // slots.
    void close(const std::vector<Endpoint>& endpoints, int index, int* ports, const int* endpointOf, bool input) {
        std::lock_guard<std::mutex> guard(mutex);
        if (index < 0 || index >= kMaxPorts || ports[index] < 0) return;
        // endpointOf holds the endpoint index recorded at open time, and it stays valid because
        // the endpoint lists never change after construction.
        const Endpoint& e = endpoints[endpointOf[index]];
        if (input)
            snd_seq_disconnect_from(seq, ports[index], e.client, e.port);
        else
            snd_seq_disconnect_to(seq, ports[index], e.client, e.port);
        snd_seq_delete_simple_port(seq, ports[index]);
        ports[index] = -1;
    }

    static bool nameOf(const std::vector<Endpoint>& list, int i, std::string& name) {
        if (i < 0 || i >= static_cast<int>(list.size())) return false;
        name = list[i].name;
        return true;
    }

    // A device with one port of a direction is known by its client's name;
    // otherwise by the port's name, led by the client's unless it has it already.
    static std::string nameFor(const std::string& clientName, const std::string& portName, int portsOfClient) {
        // Example: client "Keys" with one readable port "Keys MIDI 1" gives "Keys". With two
        // readable ports, "Port A" gives "Keys Port A", while "Keys MIDI 2" already starts with
        // the client's name and stays as it is. The counts are per direction, so a port's source
        // name and destination name can differ.
        if (portsOfClient <= 1 || portName.empty()) return clientName;
        if (portName.compare(0, clientName.size(), clientName) == 0) return portName;
        return clientName + " " + portName;
    }

    // Two passes are needed: nameFor depends on how many ports of each direction a client has,
    // which is known only after every port has been seen.
    void listEndpoints() {
        struct Found {
            int client, port;
            std::string clientName, portName;
            bool readable, writable;
        };
        std::vector<Found> found;
        snd_seq_client_info_t* clientInfo;
        snd_seq_port_info_t* portInfo;
        snd_seq_client_info_alloca(&clientInfo);
        snd_seq_port_info_alloca(&portInfo);
        // A client number of -1 makes the query start from the first client.
        snd_seq_client_info_set_client(clientInfo, -1);
        while (snd_seq_query_next_client(seq, clientInfo) >= 0) {
            const int other = snd_seq_client_info_get_client(clientInfo);
            // Skips our own client, so our ports never appear as devices, and the system client.
            if (other == client || other == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(portInfo, other);
            snd_seq_port_info_set_port(portInfo, -1);
            while (snd_seq_query_next_port(seq, portInfo) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(portInfo);
                if (caps & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
                const char* clientName = snd_seq_client_info_get_name(clientInfo);
                const char* portName = snd_seq_port_info_get_name(portInfo);
                // A port counts as a source or destination only if it also allows subscriptions,
                // since open connects to it by subscribing.
                found.push_back({other, snd_seq_port_info_get_port(portInfo), clientName ? clientName : "",
                                 portName ? portName : "",
                                 (caps & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) ==
                                     (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ),
                                 (caps & (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)) ==
                                     (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)});
            }
        }
        std::map<int, int> readablePorts, writablePorts;
        for (const Found& f : found) {
            if (f.readable) ++readablePorts[f.client];
            if (f.writable) ++writablePorts[f.client];
        }
        for (const Found& f : found) {
            if (f.readable) sources.push_back({f.client, f.port, nameFor(f.clientName, f.portName, readablePorts[f.client])});
            if (f.writable)
                destinations.push_back({f.client, f.port, nameFor(f.clientName, f.portName, writablePorts[f.client])});
        }
    }

    // Maps the port an event arrived at back to the plug-in's input index. It gives -1 for a port
    // that is no longer in the table, and run drops such events.
    int inputOfPort(int port) const {
        for (int i = 0; i < kMaxPorts; ++i)
            if (inputPorts[i] == port) return i;
        return -1;
    }

    // The descriptors are fetched once, and the eventfd goes last so stop can interrupt poll. The
    // inner loop drains every pending event, because the sequencer is non-blocking and answers
    // -EAGAIN once empty. A poll error other than EINTR ends the thread.
    void run() {
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> guard(mutex);
            const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
            fds.resize(count > 0 ? count : 0);
            if (count > 0) snd_seq_poll_descriptors(seq, fds.data(), count, POLLIN);
        }
        fds.push_back({wake, POLLIN, 0});
        uint8_t bytes[kCodecBytes];
        while (running) {
            if (::poll(fds.data(), fds.size(), kPollMilliseconds) < 0 && errno != EINTR) break;
            while (running) {
                int input = -1;
                long length = 0;
                {
                    std::lock_guard<std::mutex> guard(mutex);
                    snd_seq_event_t* event = nullptr;
                    const int result = snd_seq_event_input(seq, &event);
                    if (result < 0 || !event) break;  // -EAGAIN: nothing more now
                    input = inputOfPort(event->dest.port);
                    // The decoder may answer 0 or a negative count for events it has no bytes for;
                    // such events are not delivered.
                    if (input >= 0 && decoder) length = snd_midi_event_decode(decoder, bytes, sizeof bytes, event);
                }
                // proc runs after the mutex is released, so it may call send, open or close on
                // this backend without deadlocking on the non-recursive mutex.
                if (input >= 0 && length > 0) proc(context, input, bytes, static_cast<int>(length));
            }
        }
    }

    snd_seq_t* seq;
    int client = -1;
    std::vector<Endpoint> sources, destinations;
    std::mutex mutex;  // guards the sequencer, the codecs and the port tables
    snd_midi_event_t* decoder = nullptr;
    snd_midi_event_t* encoder = nullptr;
    int inputPorts[kMaxPorts];
    // An entry is meaningful only while the matching inputPorts slot is 0 or above.
    int inputSources[kMaxPorts] = {};
    int outputPorts[kMaxPorts];
    int outputDestinations[kMaxPorts] = {};
    int wake = -1;
    // Atomic because stop writes it while the reader thread tests it on every loop.
    std::atomic<bool> running{false};
    std::thread reader;
    ReadProc proc = nullptr;
    void* context = nullptr;
};

// exchange makes only the first failed open log, however many backends are made and from whichever
// thread.
std::atomic<bool> gReportedMissing{false};

}  // namespace

std::unique_ptr<MidiBackend> createAlsaBackend(EffectCommunicator* communicator) {
    snd_seq_t* seq = nullptr;
    // Opened non-blocking, which run relies on when it drains events until -EAGAIN.
    const int opened = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (opened < 0 || !seq) {
        if (!gReportedMissing.exchange(true))
            midiLog(communicator, 255, "MIDI: no ALSA sequencer (%s); no MIDI devices\n", snd_strerror(opened));
        return nullptr;
    }
    // The backend now owns seq and closes it in its destructor.
    return std::make_unique<AlsaBackend>(seq);
}
