// The 'ARTN' service: holds the Art-Net subnet and universe of the program's
// one output port. No Art-Net output exists yet, so the address is only kept
// and reported in the plug-in log; nothing is sent on any network.

#include <atomic>
#include <cstdio>

#include "ArtNetServices.h"
#include "PluginEntry.h"

namespace {

ArtNetService gArtNetService;

std::atomic<int> gSubnet{0};
std::atomic<int> gUniverse{0};

bool inRange(int value) { return value >= 0 && value <= kArtNetAddressMax; }

int SetArtNetAddress(int port, int subnet, int universe) {
    char line[128];
    // The values come from the user's settings file: refuse what Art-Net cannot address.
    if (port != kArtNetHostPort || !inRange(subnet) || !inRange(universe)) {
        std::snprintf(line, sizeof line, "ArtNet: refused address port %d subnet %d universe %d\n", port, subnet,
                      universe);
        plugin_entry::log(line);
        return -1;
    }
    gSubnet.store(subnet);
    gUniverse.store(universe);
    std::snprintf(line, sizeof line, "ArtNet: port %d subnet %d universe %d\n", port, subnet, universe);
    plugin_entry::log(line);
    return 0;
}

int GetArtNetAddress(int port, int* subnet, int* universe) {
    if (port != kArtNetHostPort || !subnet || !universe) return -1;
    *subnet = gSubnet.load();
    *universe = gUniverse.load();
    return 0;
}

int initArtNet(EffectCommunicator*) {
    gArtNetService.SetArtNetAddress = &SetArtNetAddress;
    gArtNetService.GetArtNetAddress = &GetArtNetAddress;
    return 0;
}

const ServicePluginDefinition kDefinition = {kServiceArtNet, &gArtNetService.head, nullptr, &initArtNet};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
