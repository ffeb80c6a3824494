#include "OlaDmxInput.h"

#include <ola/Callback.h>
#include <ola/Clock.h>
#include <ola/DmxBuffer.h>
#include <ola/client/ClientWrapper.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

// OLA keeps the close handler it is given and frees it only by running it; a
// connection ended from this side would leak it. This one belongs to the
// connection instead and is never freed by a run.
class CloseNotice : public ola::SingleUseCallback0<void> {
public:
    explicit CloseNotice(ola::client::BaseClientWrapper* connection) : connection(connection) {}
    void Run() override { connection->SocketClosed(); }

private:
    void DoRun() override {}
    ola::client::BaseClientWrapper* connection;
};

// OLA's own wrapper either starts an olad of its own or connects to the fixed
// default port; this one only connects, to loopback on the port given.
class LoopbackClient : public ola::client::BaseClientWrapper {
public:
    explicit LoopbackClient(uint16_t port) : port(port) {}
    ola::client::OlaClient* client() const { return instance.get(); }

private:
    void CreateClient() override {
        if (!instance) instance = std::make_unique<ola::client::OlaClient>(m_socket.get());
    }
    bool StartupClient() override {
        const bool ok = instance->Setup();
        instance->SetCloseHandler(&closeNotice);
        return ok;
    }
    void InitSocket() override {
        m_socket.reset(ola::network::TCPSocket::Connect(
            ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
        if (m_socket.get()) m_socket->SetNoDelay();
    }

    const uint16_t port;
    // Declared before the client, so that it outlives it.
    CloseNotice closeNotice{this};
    std::unique_ptr<ola::client::OlaClient> instance;
};

// Run by the event loop only to wake it, so that it sees a stop.
void wakeUp() {}

}  // namespace

OlaDmxInput::OlaDmxInput(unsigned universe, uint16_t port, Sink sink, Log log)
    : universe(universe), port(port), sink(sink), log(log) {}

OlaDmxInput::~OlaDmxInput() { stop(); }

void OlaDmxInput::start() {
    if (thread.joinable()) return;
    stopping = false;
    thread = std::thread(&OlaDmxInput::run, this);
}

void OlaDmxInput::stop() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
        // Execute may be called from any thread; the loop runs it and returns.
        if (loop) loop->Execute(ola::NewSingleCallback(&wakeUp));
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void OlaDmxInput::report(Reported state, const char* format, ...) {
    lastReport = state;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    log(line);
}

void OlaDmxInput::run() {
    // Nothing may leave this thread by an exception: it would end the process.
    try {
        while (!stopping) {
            listen();
            if (!stopping) waitBeforeRetry();
        }
    } catch (...) {
        report(Reported::Off, "Events: DMX input failed; DMX input off\n");
    }
}

void OlaDmxInput::waitBeforeRetry() {
    std::unique_lock<std::mutex> guard(mutex);
    wake.wait_for(guard, std::chrono::seconds(kRetrySeconds), [this] { return stopping.load(); });
}

void OlaDmxInput::listen() {
    LoopbackClient connection(port);
    connection.SetCloseCallback(ola::NewCallback(this, &OlaDmxInput::closed));
    if (!connection.Setup()) {
        if (lastReport != Reported::Off)
            report(Reported::Off,
                   "Events: no OLA daemon (olad) on 127.0.0.1:%u; DMX input off, trying again every %d seconds\n",
                   static_cast<unsigned>(port), kRetrySeconds);
        return;
    }
    ola::client::OlaClient* client = connection.client();
    // Levels start from zero on every connection: a new olad starts with a dark universe.
    std::fill(std::begin(levels), std::end(levels), 0);
    connectionOpen = true;
    client->SetDMXCallback(ola::NewCallback(this, &OlaDmxInput::received));
    client->RegisterUniverse(universe, ola::client::REGISTER, ola::NewSingleCallback(this, &OlaDmxInput::registered));
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (stopping) return;
        loop = connection.GetSelectServer();
    }
    while (connectionOpen && !stopping) loop->RunOnce(ola::TimeInterval(1, 0));
    {
        std::lock_guard<std::mutex> guard(mutex);
        loop = nullptr;
    }
    if (!stopping && lastReport == Reported::On)
        report(Reported::Off, "Events: the OLA daemon (olad) went away; DMX input off, trying again every %d seconds\n",
               kRetrySeconds);
}

void OlaDmxInput::registered(const ola::client::Result& result) {
    if (result.Success()) {
        report(Reported::On, "Events: DMX input from universe %u through olad on 127.0.0.1:%u\n", universe,
               static_cast<unsigned>(port));
        return;
    }
    report(Reported::Off, "Events: olad refused universe %u (%.120s); DMX input off, trying again every %d seconds\n",
           universe, result.Error().c_str(), kRetrySeconds);
    connectionOpen = false;
}

void OlaDmxInput::closed() { connectionOpen = false; }

void OlaDmxInput::received(const ola::client::DMXMetadata& metadata, const ola::DmxBuffer& frame) {
    if (metadata.universe != universe || stopping) return;
    // A frame may carry fewer channels than a universe has; the rest keep their levels.
    const int count = static_cast<int>(std::min<unsigned>(frame.Size(), kChannels));
    const uint8_t* data = frame.GetRaw();
    for (int index = 0; index < count; ++index) {
        if (data[index] == levels[index]) continue;
        levels[index] = data[index];
        sink(index, data[index]);
    }
}
