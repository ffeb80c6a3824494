#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The node firmware package offered to TrellForce nodes that report an older
// version. None is built in: an installation that wants nodes updated puts the
// package beside the program's resources as "TrellForceFirmware-M.m.r.zip"
// (its version in the name, the archive as the vendor ships it). The server
// never looks inside it: it only cuts it into chunks.
struct TrellForceFirmwarePackage {
    std::vector<uint8_t> bytes;
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t revision = 0;
    uint8_t interface_type = 1;

    bool empty() const { return bytes.empty(); }
    // major << 16 | minor << 8 | revision, as a node's version is compared.
    uint32_t version() const { return (uint32_t)major << 16 | (uint32_t)minor << 8 | revision; }
};

// The interface type of every package (the only type nodes announce).
constexpr uint8_t TrellForceFirmwareInterfaceType = 1;
// Larger files are not taken: a package is a small archive, and every byte of it
// is sent over the frame call.
constexpr uint32_t kTrellForceFirmwareMaxLength = 16u << 20;

// "TrellForceFirmware-1.0.24.zip" gives 1, 0, 24; false for any other name.
bool TrellForceFirmwareNameVersion(const char* name, uint8_t& major, uint8_t& minor, uint8_t& revision);

// Reads the package of the highest version found in the folder. False (and an
// empty package) when there is none or it cannot be read; what was found is logged.
bool TrellForceFirmwareLoad(const char* folder, TrellForceFirmwarePackage& package);

// The installation's resource folder for a plug-in library at `libraryPath`:
// the plug-ins live in <prefix>/lib/lumivane/plugins/, the resources in
// <prefix>/share/lumivane/. Empty when the folder does not exist.
std::string TrellNetResourceFolder(const char* libraryPath);
