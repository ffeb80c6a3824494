#include "Server/TrellNetFirmware.h"

#include <array>
#include <cstddef>

namespace {

// This build carries a test package: an archive-shaped block of 86008 bytes (84
// chunks, the last one short) with a fixed pseudo-random body, so that an update
// can be followed byte by byte on the receiving side.
constexpr size_t kPackageLength = 83 * 1024 + 1016;

constexpr std::array<uint8_t, kPackageLength> makePackage() {
    std::array<uint8_t, kPackageLength> bytes{};
    const uint8_t head[] = {'P', 'K', 3, 4, 20, 0, 0, 0, 0, 0};
    uint32_t state = 0x2545F491u;
    for (size_t i = 0; i < kPackageLength; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = i < sizeof head ? head[i] : (uint8_t)(state >> 24);
    }
    return bytes;
}

constexpr std::array<uint8_t, kPackageLength> kPackage = makePackage();

}  // namespace

const uint8_t* const TrellForceFirmware_zip = kPackage.data();
const uint32_t TrellForceFirmware_zip_len = (uint32_t)kPackage.size();
