#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A stand-in for another Trell-Net server on a lab network. It announces itself
// with discovery requests sent from its address to the broadcast address, and
// answers nothing on its link port:
// - Silent: listens and takes every connection, never reads, never answers;
// - Reader: reads each message whole, keeps it, and closes without answering;
// - Unreachable: announces from an address nobody holds (sent with a transparent
//   socket), so connections to it go unanswered until the system gives up.
// Create and start it inside the namespace it lives in; it may be driven from
// any thread afterwards.
class PeerServerStandIn {
public:
    enum class Kind { Silent, Reader, Unreachable };

    PeerServerStandIn(Kind kind, std::string address, uint64_t bootId, uint32_t flags = 0);
    ~PeerServerStandIn();
    PeerServerStandIn(const PeerServerStandIn&) = delete;
    PeerServerStandIn& operator=(const PeerServerStandIn&) = delete;

    bool start(std::string* why);
    // One discovery request to the given (broadcast or server) address, port 3101.
    void announce(const std::string& to);
    // The request it announces (for feeding a server directly).
    std::vector<uint8_t> request() const;
    // A discovery request of any server.
    static std::vector<uint8_t> requestBytes(const std::string& name, uint64_t bootId, uint32_t flags,
                                             uint32_t linkPort, uint32_t version);
    // Takes waiting connections and, for a reader, what arrived on them.
    void poll();

    uint16_t linkPort() const { return linkPort_; }
    uint64_t bootId() const { return bootId_; }
    const std::string& address() const { return address_; }
    int connectionsTaken() const { return connectionsTaken_; }
    // The message ids a reader received, in order.
    const std::vector<uint32_t>& messages() const { return messages_; }

private:
    struct Connection {
        int fd;
        std::vector<uint8_t> bytes;
    };
    Kind kind_;
    std::string address_;
    uint64_t bootId_;
    uint32_t flags_;
    int announcer_ = -1;
    int listener_ = -1;
    uint16_t linkPort_ = 3100;
    int connectionsTaken_ = 0;
    std::vector<Connection> connections_;
    std::vector<uint32_t> messages_;
};
