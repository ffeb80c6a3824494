#ifndef LUMIVANE_EVENTS_OLADMXINPUT_H
#define LUMIVANE_EVENTS_OLADMXINPUT_H

// DMX input from the local OLA daemon (olad): a thread of its own connects to
// olad on loopback, registers for one universe and hands every channel whose
// level changed to the sink. Without olad, or when olad goes away, it logs one
// line and tries again every few seconds until stopped.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ola {
class DmxBuffer;
namespace client {
struct DMXMetadata;
class Result;
}  // namespace client
namespace io {
class SelectServer;
}  // namespace io
}  // namespace ola

class OlaDmxInput {
public:
    // index: the channel counted from 0; level 0..255. Called on the input's thread.
    typedef void (*Sink)(int index, int level);
    // One line for the plug-in log, ending in a newline.
    typedef void (*Log)(const char* line);

    static constexpr int kChannels = 512;
    static constexpr int kRetrySeconds = 3;
    static constexpr uint16_t kDefaultPort = 9010;

    OlaDmxInput(unsigned universe, uint16_t port, Sink sink, Log log);
    // Stops and joins the thread.
    ~OlaDmxInput();
    OlaDmxInput(const OlaDmxInput&) = delete;
    OlaDmxInput& operator=(const OlaDmxInput&) = delete;

    void start();
    // Disconnects and joins the thread; nothing reaches the sink afterwards.
    void stop();

private:
    enum class Reported { Nothing, Off, On };

    void run();
    // One connection to olad, until it closes or a stop is asked for.
    void listen();
    void waitBeforeRetry();
    void report(Reported state, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Called by the OLA client on this input's thread.
    void received(const ola::client::DMXMetadata& metadata, const ola::DmxBuffer& frame);
    void registered(const ola::client::Result& result);
    void closed();

    const unsigned universe;
    const uint16_t port;
    const Sink sink;
    const Log log;

    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;  // guards loop and pairs with wake
    std::condition_variable wake;
    // The event loop of the connection being served, woken by stop.
    ola::io::SelectServer* loop = nullptr;

    // Only the input's thread touches these.
    Reported lastReport = Reported::Nothing;
    bool connectionOpen = false;
    uint8_t levels[kChannels] = {};
};

#endif
