#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <cstdint>
#include <string>
#include <vector>

// A stand-in for one Trell-Net LED node, on plain POSIX sockets: it answers
// discovery requests on UDP port 3101, accepts the server's TCP connections and
// records the pixel and "present" messages it receives. It encodes its own
// messages from the wire description, independently of the server's code.
// Create and start it inside the network namespace it is meant to live in.
class SimulatedLedNode {
public:
    struct Config {
        uint32_t deviceId = 1;
        uint32_t manufacturerId = 34;
        std::string name = "Simulated node";
        std::string address = "0.0.0.0";  // the node's own IPv4 address (replies come from it)
        uint32_t width = 8;
        uint32_t height = 4;
        uint32_t samplingType = 0;
        // Six channel records (type, bits); the default is 8-bit red, green, blue.
        uint32_t channels[6][2] = {{1, 8}, {2, 8}, {3, 8}, {0, 0}, {0, 0}, {0, 0}};
        bool connectPerFrame = false;
        // Records appended to every discovery reply (a 2D geometry, ...).
        std::vector<uint8_t> records;
        // Keep every pixel message whole (tests) or only count them (benchmarks).
        bool keepPixels = true;
        // A small fixed TCP receive buffer (bytes), to make a slow node; 0 keeps the system's.
        int receiveBufferBytes = 0;
        // A node without an address of its own: its replies leave from 0.0.0.0 as
        // raw broadcast frames on this network device (in its namespace) until it
        // adopts an address. Its TCP port listens on every address.
        std::string rawDevice;
    };

    // The records a multi-output node appends to its replies, from the wire description.
    static std::vector<uint8_t> outputsRecord(uint32_t outputs, uint8_t major, uint8_t minor, uint8_t revision,
                                              uint8_t interfaceType, uint32_t droppedFrames = 0,
                                              uint32_t shortCircuits = 0);
    static std::vector<uint8_t> formatsRecord(uint32_t groupSize, const std::vector<std::string>& formats);

    struct PixelMessage {
        uint32_t frame;
        std::vector<uint8_t> bytes;  // the whole message, header included
    };
    enum class EventKind { Pixels, Present, Close };
    struct Event {
        EventKind kind;
        uint32_t frame;
    };

    explicit SimulatedLedNode(Config config);
    ~SimulatedLedNode();
    SimulatedLedNode(const SimulatedLedNode&) = delete;
    SimulatedLedNode& operator=(const SimulatedLedNode&) = delete;

    // Opens the sockets; false with the reason when one cannot be made.
    bool start(std::string* error = nullptr);

    // Handles what is waiting, waiting at most timeoutMs for the first thing.
    void poll(int timeoutMs);
    // The same for several nodes at once.
    static void pollAll(const std::vector<SimulatedLedNode*>& nodes, int timeoutMs);

    // Sends bytes to the server on every open connection (node messages).
    void sendToServer(const std::vector<uint8_t>& bytes);
    int openConnections() const { return (int)connections_.size(); }

    // The discovery reply this node sends (with its records).
    std::vector<uint8_t> reply() const;
    uint16_t tcpPort() const { return tcpPort_; }
    bool answering = true;

    int discoveryRequests() const { return discoveryRequests_; }
    int connectionsAccepted() const { return connectionsAccepted_; }
    int closeMessages() const { return closeMessages_; }
    uint64_t pixelMessageCount() const { return pixelMessageCount_; }
    uint64_t bytesReceived() const { return bytesReceived_; }
    uint32_t lastPixelFrame() const { return lastPixelFrame_; }
    int brokenStreams() const { return brokenStreams_; }
    const std::vector<PixelMessage>& pixelMessages() const { return pixels_; }
    const std::vector<uint32_t>& presents() const { return presents_; }
    // In the order the node read them: within one poll its streams come before its
    // datagrams, so when several frames wait at once a "present" is recorded after
    // pixels that reached the node later. The order on the wire is for a packet
    // tap to tell (the Trell-Net tests' WireRecorder).
    const std::vector<Event>& events() const { return events_; }
    void clearRecords();
    void setRecords(std::vector<uint8_t> records) { config_.records = std::move(records); }

    // Address assignments (message 10) addressed to this node, as dotted text.
    const std::vector<std::string>& assignedAddresses() const { return assigned_; }
    // Takes an address (the test has put it on the node's device): replies leave from it.
    bool adoptAddress(const std::string& address, std::string* error = nullptr);
    // Firmware chunks (message 13) received whole, in order.
    const std::vector<std::vector<uint8_t>>& firmwareChunks() const { return firmware_; }

private:
    struct Connection {
        int fd;
        std::vector<uint8_t> pending;
    };
    void collect(std::vector<pollfd>& fds) const;
    void handle(const pollfd& p);
    void readUdp(int fd);
    void acceptConnection();
    void readConnection(Connection& c);
    void sendReply(const sockaddr_in& to);
    bool sendRawBroadcast(const std::vector<uint8_t>& payload);

    Config config_;
    int udpListen_ = -1;
    int udpReply_ = -1;
    int tcpListen_ = -1;
    uint16_t tcpPort_ = 0;
    std::vector<Connection> connections_;
    int discoveryRequests_ = 0;
    int connectionsAccepted_ = 0;
    int closeMessages_ = 0;
    int brokenStreams_ = 0;
    uint64_t pixelMessageCount_ = 0;
    uint64_t bytesReceived_ = 0;
    uint32_t lastPixelFrame_ = 0;
    std::vector<PixelMessage> pixels_;
    std::vector<uint32_t> presents_;
    std::vector<Event> events_;
    std::vector<std::string> assigned_;
    std::vector<std::vector<uint8_t>> firmware_;
    int rawSocket_ = -1;
    int rawIndex_ = 0;
    uint8_t rawMac_[6] = {};
};
