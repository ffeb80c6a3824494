// A stand-in host for one Trell-Net plug-in instance: loads the .so, starts the
// service, feeds it frames every 25 ms for a given time, then stops it. Run only
// inside a private network namespace (the tests start it with "ip netns exec"):
// it refuses to start in the machine's own.
// Every 100 ms it writes "state <ms> <TrellNetServerState> <outputs>" to stderr.
// SIGTERM ends the run early, the same way as the end of its time.
//
// trellnet_harness <Trell-Net.so> <run-ms>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "NamespaceCheck.h"
#include "TrellNetPluginLoader.h"

namespace {
volatile sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <Trell-Net.so> <run-ms>\n", argv[0]);
        return 2;
    }
    // The plug-in broadcasts on every private interface it finds.
    if (!inPrivateNetworkNamespace("/proc/self/ns/net")) {
        fprintf(stderr, "%s: refusing to run outside a private network namespace\n", argv[0]);
        return 3;
    }
    const long runMs = strtol(argv[2], nullptr, 10);
    if (runMs <= 0 || runMs > 60000) return 2;
    TrellNetPluginLoader plugin(argv[1]);
    TrellNetService* table = plugin.table();
    if (!table) {
        fprintf(stderr, "%s\n", plugin.error().c_str());
        return 1;
    }
    PlainFrame frame(16, 8, 0x40);

    signal(SIGTERM, requestStop);
    table->Start();
    const auto start = std::chrono::steady_clock::now();
    long nextReport = 0;
    for (;;) {
        const long elapsed = (long)std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        if (elapsed >= runMs || stopRequested) break;
        table->SendBitMapToPanels(&frame.map);
        if (elapsed >= nextReport) {
            fprintf(stderr, "state %ld %d %d\n", elapsed, table->TrellNetServerState(), table->GetNumOutputs());
            nextReport += 100;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    table->Stop();
    fprintf(stderr, "stopped\n");
    return 0;
}
