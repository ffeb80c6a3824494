#pragma once

#include <string>
#include <vector>

// Private network namespaces for tests and benchmarks that start the Trell-Net
// server: a server namespace and a node namespace joined by one veth pair on
// 10.77.0.0/24 (server 10.77.0.1, nodes from 10.77.0.10). Nothing is created in,
// or sent from, the namespace the process started in. The namespaces are removed
// when the lab goes.
class NetworkLab {
public:
    // Whether namespaces can be made here; the reason when not.
    static bool available(std::string* why);

    NetworkLab() = default;
    ~NetworkLab();
    NetworkLab(const NetworkLab&) = delete;
    NetworkLab& operator=(const NetworkLab&) = delete;

    // Creates both namespaces with nodeAddresses (at most 240) addresses on the node side.
    bool create(int nodeAddresses, std::string* why);
    // Creates one namespace with only its loopback (for a server that must see no network).
    bool createIsolated(std::string* why);

    std::string nodeAddress(int k) const;
    // The node side's network device, and another address put on it (/24).
    static const char* nodeDevice() { return "tnn"; }
    bool addNodeAddress(const std::string& address, std::string* why);
    // Another address on the server side's device (/24).
    bool addServerAddress(const std::string& address, std::string* why);
    static const char* serverAddress() { return "10.77.0.1"; }
    // The server side's namespace name (for "ip netns exec").
    const std::string& serverNamespace() const { return server_; }

    // Moves the calling thread into a namespace; the sockets it makes there stay
    // there. False when the thread is not verifiably in it (it is then left in an
    // empty namespace of its own, so that nothing it opens reaches a network).
    bool enterServer();
    bool enterNodes();
    // Back to the namespace the thread came from.
    void leave();

private:
    bool run(const std::string& command, std::string* why);
    bool enter(const std::string& name);
    static void isolate();
    std::string server_;
    std::string nodes_;
};

// Moves the calling thread into a namespace for the life of the guard.
class NamespaceGuard {
public:
    NamespaceGuard(NetworkLab& lab, bool server) : lab_(lab) { ok_ = server ? lab.enterServer() : lab.enterNodes(); }
    ~NamespaceGuard() { lab_.leave(); }
    bool ok() const { return ok_; }

private:
    NetworkLab& lab_;
    bool ok_;
};

// Enters a lab namespace for the rest of the scope and ends the test at once when
// the switch did not happen, before anything is opened. The second form is for
// helpers that return a value.
#define LAB_ENTER(guard, lab, server)   \
    NamespaceGuard guard((lab), (server)); \
    ASSERT_TRUE(guard.ok()) << "the thread is not in the lab namespace"
#define LAB_ENTER_OR_RETURN(guard, lab, server, value)                  \
    NamespaceGuard guard((lab), (server));                                \
    if (!guard.ok()) {                                                    \
        ADD_FAILURE() << "the thread is not in the lab namespace";        \
        return value;                                                     \
    }
