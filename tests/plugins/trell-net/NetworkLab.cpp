#include "NetworkLab.h"

#include "NamespaceCheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<int> gLabCounter{0};
// The namespace each thread came from, while it is in one of a lab's.
thread_local int tOriginal = -1;

bool quietSystem(const std::string& command) {
    const std::string line = command + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Removes the namespaces of earlier runs that ended without cleaning up (their
// process is gone); names carry the creating process id after the prefix.
void removeStaleNamespaces() {
    DIR* dir = opendir("/run/netns");
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("lvtn-", 0) != 0) continue;
        const size_t dash = name.find('-', 5);
        if (dash == std::string::npos) continue;
        const pid_t pid = (pid_t)atoi(name.c_str() + dash + 1);
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : stale) quietSystem("ip netns del " + name);
}

}  // namespace

bool NetworkLab::available(std::string* why) {
    if (geteuid() != 0) {
        if (why) *why = "network namespaces need root";
        return false;
    }
    if (!quietSystem("ip -V")) {
        if (why) *why = "the ip command is missing";
        return false;
    }
    const std::string name = "lvtn-probe-" + std::to_string(getpid()) + "-" + std::to_string(gLabCounter++);
    if (!quietSystem("ip netns add " + name)) {
        if (why) *why = "ip netns add failed (no permission to create network namespaces)";
        return false;
    }
    quietSystem("ip netns del " + name);
    removeStaleNamespaces();
    return true;
}

bool NetworkLab::run(const std::string& command, std::string* why) {
    if (quietSystem(command)) return true;
    if (why) *why = "failed: " + command;
    return false;
}

bool NetworkLab::create(int nodeAddresses, std::string* why) {
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(gLabCounter++);
    server_ = "lvtn-s-" + tag;
    nodes_ = "lvtn-n-" + tag;
    // The veth pair is made inside the server namespace with its peer moved
    // straight into the node namespace, never in the caller's namespace.
    if (!run("ip netns add " + server_, why) || !run("ip netns add " + nodes_, why)) return false;
    const std::string s = "ip -n " + server_ + " ", n = "ip -n " + nodes_ + " ";
    if (!run(s + "link add tns type veth peer name tnn netns " + nodes_, why)) return false;
    if (!run(s + "link set lo up", why) || !run(n + "link set lo up", why)) return false;
    if (!run(s + "addr add 10.77.0.1/24 brd 10.77.0.255 dev tns", why)) return false;
    if (!run(s + "link set tns up", why)) return false;
    for (int k = 0; k < nodeAddresses; ++k)
        if (!run(n + "addr add " + nodeAddress(k) + "/24 brd 10.77.0.255 dev tnn", why)) return false;
    return run(n + "link set tnn up", why);
}

bool NetworkLab::createIsolated(std::string* why) {
    server_ = "lvtn-i-" + std::to_string(getpid()) + "-" + std::to_string(gLabCounter++);
    if (!run("ip netns add " + server_, why)) return false;
    return run("ip -n " + server_ + " link set lo up", why);
}

bool NetworkLab::addNodeAddress(const std::string& address, std::string* why) {
    if (nodes_.empty()) return false;
    return run("ip -n " + nodes_ + " addr add " + address + "/24 brd 10.77.0.255 dev tnn", why);
}

bool NetworkLab::addServerAddress(const std::string& address, std::string* why) {
    if (server_.empty()) return false;
    return run("ip -n " + server_ + " addr add " + address + "/24 brd 10.77.0.255 dev tns", why);
}

std::string NetworkLab::nodeAddress(int k) const { return "10.77.0." + std::to_string(10 + k); }

NetworkLab::~NetworkLab() {
    leave();
    if (!server_.empty()) quietSystem("ip netns del " + server_);
    if (!nodes_.empty()) quietSystem("ip netns del " + nodes_);
}

bool NetworkLab::enter(const std::string& name) {
    if (name.empty()) return false;
    if (tOriginal < 0) tOriginal = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (tOriginal < 0) {
        isolate();
        return false;
    }
    const std::string path = "/run/netns/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    // The switch counts only when the thread is now in that very namespace, and
    // that namespace is not the machine's own.
    const ino_t target = networkNamespaceInode(path.c_str());
    ok = ok && target != 0 && networkNamespaceInode("/proc/thread-self/ns/net") == target &&
         inPrivateNetworkNamespace();
    if (!ok) isolate();
    return ok;
}

void NetworkLab::isolate() {
    // A test that goes on after a failed switch must not reach any network: the
    // thread waits in a new, empty namespace until it leaves.
    if (unshare(CLONE_NEWNET) == 0 && inPrivateNetworkNamespace()) return;
    fprintf(stderr, "NetworkLab: a thread could be neither moved into a lab namespace nor isolated\n");
    std::abort();
}

bool NetworkLab::enterServer() { return enter(server_); }
bool NetworkLab::enterNodes() { return enter(nodes_); }

void NetworkLab::leave() {
    if (tOriginal < 0) return;
    setns(tOriginal, CLONE_NEWNET);
    close(tOriginal);
    tOriginal = -1;
}
