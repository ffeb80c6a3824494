#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "Server/TrellNetTypes.h"

class TrellServer;
struct TrellNetServer;

// Messages between servers (same 8-byte header as the node protocol).
enum TrellServerMessage : uint32_t {
    kMsgServerGetStatus = 1000,
    kMsgServerStatus = 1001,
    kMsgServerGetUsedDevices = 1002,
    kMsgServerUsedDevices = 1003,
    kMsgServerSetState = 1004,
    kMsgServerSetMapping = 1005,
    kMsgServerSetName = 1006,
    kMsgServerClosing = 1007,
    kMsgServerUpdateDiscovery = 1008,
};

constexpr int kServerStatusSize = 48;
constexpr int kServerSetStateSize = 32;
constexpr int kServerNameSize = 304;
constexpr int kServerClosingSize = 16;
constexpr int kServerMappingHead = 48;
constexpr int kServerDeviceRecord = 64;
constexpr int kServerTemplateRecord = 72;
constexpr int kServerInterfaceRecord = 1440;
constexpr int kServerDiscoveryHead = 16;
constexpr uint16_t kServerLinkPort = 3100;
// No message between servers is larger: a bigger announced length ends the connection.
constexpr uint32_t kServerMaxMessage = 4u * 1024 * 1024;
// A connection that has not delivered its whole message by then is dropped.
constexpr int64_t kServerMessageTimeoutUs = 3000000;
// An outgoing connection not made within this time (long enough for the first
// repeat of a lost connection request), or a message the peer does not take
// within this time, is given up. No frame waits for either.
constexpr int64_t kServerConnectTimeoutUs = 2000000;
constexpr int64_t kServerSendTimeoutUs = 1000000;
// How long the plug-in's stop lets the closing messages go out.
constexpr int64_t kServerClosingTimeUs = 1500000;
// Messages waiting for one server; more are refused.
constexpr int kServerMaxQueued = 32;

struct TrellNotificationHeader;
typedef void (*TrellNotificationCallback)(TrellNotificationHeader* header);

struct TrellNotificationHeader {
    int filter_id;  // 0: every message
    int message_id;
    int value;
    void* unused;
    const uint8_t* message;
    TrellServer* server;
    TrellNotificationCallback callback;
};

// The link between servers: listening sockets that take one message per
// connection and answer it, and outgoing exchanges (connect, send one message,
// read the answer). Single-threaded, polled from the per-frame call, and never
// waiting there: messages are queued per server and go out in the order they
// were given, one exchange at a time for each server, each exchange moving on a
// step at every poll. A slow or unreachable server holds up only its own.
class TrellInterServerSynchronizer {
public:
    TrellInterServerSynchronizer();
    ~TrellInterServerSynchronizer();
    TrellInterServerSynchronizer(const TrellInterServerSynchronizer&) = delete;
    TrellInterServerSynchronizer& operator=(const TrellInterServerSynchronizer&) = delete;

    // Listens on every private interface address of the server, on the first port
    // from 3100 downwards (10 tries) that is free on all of them.
    void initSocket(TrellServer* server);
    int listenPort() const { return listening_ ? listen_port_ : 0; }
    int listeningSockets() const { return num_listen_; }

    // Ends every exchange under way (their messages are not retried).
    void closeServerConnection();
    bool isServerConnectionOpen() const;
    // Queues a message for another server. 0 queued (or dropped without a word
    // for a server marked closed), -2 that server's queue is full, -3 the server
    // has no address to connect to. Failures met later are logged when they happen.
    int sendMessage(const TrellNetServer& other, const uint8_t* data, int length);
    int sendGetMessage(const TrellNetServer& other, uint32_t id);
    int sendSetStateMessage(const TrellNetServer& other, uint32_t state);
    int sendMapping(const TrellNetServer& other);
    // Message 1005 of the server's current mapping.
    std::vector<uint8_t> encodeMapping() const;
    // Whether a message is still queued or being exchanged.
    bool hasOutgoing() const { return !channels_.empty(); }
    int queuedMessages() const;
    // Polls the link until every queued exchange is over or the time is up (the
    // plug-in's stop, so that its closing message reaches the others).
    void drainMessages(int64_t maxUs);
    // Forgets every queued message and ends the exchange under way.
    void dropOutgoing();

    void idleMessages();
    void addNotification(TrellNotificationCallback callback, const TrellNotificationHeader& header);
    int callNotifications(int id, int value, const uint8_t* message);
    static const char* message2text(uint32_t id);

    // Whether a whole message (header included) is well formed: the length fits
    // the id and every count inside fits the length. The reason when not.
    static bool checkMessage(const uint8_t* data, uint32_t length, const char** why);
    // Largest length a header with this id may announce; 0 when none is taken.
    static uint32_t maxLength(uint32_t id);

    int refusedConnections() const { return refused_connections_; }
    int droppedMessages() const { return dropped_messages_; }

private:
    struct Connection {
        int socket = 0;
        bool header_read = false;
        uint32_t length = 0;
        uint32_t received = 0;
        int64_t deadline = 0;
        std::vector<uint8_t> buffer;
    };
    // One message for another server, kept until its exchange is over.
    struct Outgoing {
        sockaddr_in to{};
        uint32_t id = 0;
        std::vector<uint8_t> bytes;
    };
    enum class Stage { Idle, Connecting, Sending, Answer };
    // The messages for one server and the exchange under way with it.
    struct Channel {
        uint64_t boot_id = 0;
        std::deque<Outgoing> queue;
        Outgoing current;
        Stage stage = Stage::Idle;
        size_t sent = 0;
        int64_t deadline = 0;
        Connection connection;
    };
    // 1 a whole message is in, 0 waiting, -1 the connection must go.
    int readStep(Connection& c, const char* side);
    void dropConnection(Connection& c, const char* why);
    void idleConnectedSockets();
    void idleListeningSockets();
    // Moves the outgoing exchanges on as far as they go without waiting.
    void advanceOutgoing();
    // One step of a channel's exchange; true when it is over (done or failed).
    bool stepExchange(Channel& c);
    bool startExchange(Channel& c);
    void failExchange(Channel& c, int error);
    void endExchange(Channel& c);
    bool acceptFrom(const sockaddr_in& peer) const;
    void processMessage(const uint8_t* message, uint32_t length, uint32_t id);
    void setMapping(const uint8_t* message, uint32_t length);
    void sendReplyWithStatusInformation();
    void closeListening();

    TrellServer* server_ = nullptr;
    int listen_sockets_[kTrellMaxInterfaces] = {};
    int num_listen_ = 0;
    bool listening_ = false;
    int listen_port_ = kServerLinkPort;
    Connection accepted_;
    std::vector<Channel> channels_;
    bool advancing_ = false;
    int queue_full_reported_ = 0;
    std::vector<TrellNotificationHeader> notifications_;
    int refused_connections_ = 0;
    int dropped_messages_ = 0;
};
