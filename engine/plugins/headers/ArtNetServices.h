#ifndef LUMIVANE_PLUGIN_HEADERS_ARTNETSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_ARTNETSERVICES_H

// The 'ARTN' service table. The host calls only the address entry at 0x38;
// every offset and width below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "services.h"

// The output port the host addresses: it has one, number 1.
constexpr int kArtNetHostPort = 1;
// Art-Net subnets and universes are four bits each.
constexpr int kArtNetAddressMax = 15;

// Sets the subnet and universe of an output port. Answers 0 when taken, -1
// when refused (unknown port or an address outside 0..15); the host ignores it.
typedef int (*ArtNetSetAddressFunc)(int port, int subnet, int universe);
// Reads back the address of an output port; -1 for an unknown port or null outputs.
typedef int (*ArtNetGetAddressFunc)(int port, int* subnet, int* universe);

struct ArtNetService {
    ServiceTable head;
    void* reserved[3];
    ArtNetSetAddressFunc SetArtNetAddress;
    ArtNetGetAddressFunc GetArtNetAddress;
};

static_assert(sizeof(ArtNetService) == 0x48, "ArtNetService is 72 bytes");
static_assert(offsetof(ArtNetService, head.version) == 0x00, "ArtNetService version word");
static_assert(offsetof(ArtNetService, head.reserved0) == 0x04, "ArtNetService word 0x04");
static_assert(offsetof(ArtNetService, head.reserved1) == 0x08, "ArtNetService word 0x08");
static_assert(offsetof(ArtNetService, head.reserved2) == 0x0C, "ArtNetService bytes 0x0C");
static_assert(offsetof(ArtNetService, head.communicator) == 0x18, "ArtNetService communicator");
static_assert(offsetof(ArtNetService, reserved) == 0x20, "ArtNetService reserved entries");
static_assert(offsetof(ArtNetService, SetArtNetAddress) == 0x38, "ArtNetService::SetArtNetAddress");
static_assert(offsetof(ArtNetService, GetArtNetAddress) == 0x40, "ArtNetService::GetArtNetAddress");

#endif
