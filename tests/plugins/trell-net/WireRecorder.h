#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What reaches the node side of a lab, in the order it arrives on the wire: a
// passive packet tap on the node side's network device follows every pixel
// stream from its connection's first packet and records each pixel message when
// its last byte arrives, and each "present" datagram when it arrives. A node
// reads its sockets one after the other; this order is the network's own.
class WireRecorder {
public:
    enum class Kind { Pixels, Present };
    struct Event {
        Kind kind;
        uint32_t frame;
        uint16_t nodePort;  // the node's TCP port (pixels only)
    };

    WireRecorder() = default;
    ~WireRecorder();
    WireRecorder(const WireRecorder&) = delete;
    WireRecorder& operator=(const WireRecorder&) = delete;

    // Opens the tap on the device; call inside the namespace that holds it,
    // before the connections to follow are made.
    bool start(const char* device, std::string* why);
    // Takes in everything the tap holds.
    void poll();
    const std::vector<Event>& events() const { return events_; }
    // Pixel messages seen whole for the node at that TCP port.
    int pixelMessages(uint16_t nodePort) const;
    // The first place where a node's pixels of frame n do not lie between the
    // "present" of frame n-1 and that of frame n, or where presents go out of
    // order; empty when there is none.
    std::string firstOrderBreak() const;

private:
    struct Flow {
        uint32_t base = 0;  // sequence number of the stream's first byte
        uint32_t received = 0;
        std::vector<uint8_t> data;  // received bytes not yet parsed into messages
        bool broken = false;
    };
    void takePacket(const uint8_t* packet, size_t size);
    void takeStream(Flow& flow, uint16_t nodePort, uint32_t seq, const uint8_t* payload, size_t size);

    int tap_ = -1;
    std::map<uint64_t, Flow> flows_;
    std::vector<Event> events_;
};
