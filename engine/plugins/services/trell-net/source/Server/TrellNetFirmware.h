#pragma once

#include <cstdint>

// The node firmware package the plug-in carries and offers to TrellForce nodes
// reporting an older version. The server never looks inside it: it only cuts
// it into chunks.
extern const uint8_t* const TrellForceFirmware_zip;
extern const uint32_t TrellForceFirmware_zip_len;

constexpr uint8_t TrellForceFirmwareVersionMajor = 1;
constexpr uint8_t TrellForceFirmwareVersionMinor = 0;
constexpr uint8_t TrellForceFirmwareVersionRevision = 24;
constexpr uint8_t TrellForceFirmwareInterfaceType = 1;
