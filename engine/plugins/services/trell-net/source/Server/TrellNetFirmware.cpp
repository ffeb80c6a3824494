/*
 * Finds and reads the node firmware package that a folder offers, and locates the installation's
 * resource folder from a plug-in library's path. TrellForceFirmwareLoad scans the folder's entries
 * and keeps the highest "M.m.r" version that TrellForceFirmwareNameVersion can parse from a name.
 * It then reads that one file whole through readFile, which also enforces
 * kTrellForceFirmwareMaxLength. The package is reset first, so it stays empty on every failure
 * path.
 */
#include "Server/TrellNetFirmware.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log/TrellNetLog.h"

namespace {

constexpr char kPrefix[] = "TrellForceFirmware-";
constexpr char kSuffix[] = ".zip";

// One decimal number 0..255 followed by `end`; advances past `end`.
bool readPart(const char*& p, char end, uint8_t& value) {
    if (*p < '0' || *p > '9') return false;
    unsigned v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (unsigned)(*p - '0');
        if (++digits > 3 || v > 255) return false;
        ++p;
    }
    if (*p != end) return false;
    if (end) ++p;
    value = (uint8_t)v;
    return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    // A non-regular file, an empty file or one over the limit is refused before any byte is read.
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              (uint64_t)st.st_size <= kTrellForceFirmwareMaxLength;
    if (ok) {
        out.resize((size_t)st.st_size);
        // Reading one more byte and getting EOF confirms the file holds no more than fstat
        // reported.
        ok = fread(out.data(), 1, out.size(), f) == out.size() && fgetc(f) == EOF;
    }
    fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool TrellForceFirmwareNameVersion(const char* name, uint8_t& major, uint8_t& minor, uint8_t& revision) {
    if (!name || strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return false;
    const size_t length = strlen(name);
    // The length check keeps prefix and suffix from overlapping, so a name that is only the prefix
    // and ".zip" leaves an empty version and fails in readPart.
    if (length < sizeof kPrefix - 1 + sizeof kSuffix - 1 || strcmp(name + length - (sizeof kSuffix - 1), kSuffix) != 0)
        return false;
    // Copying the middle part ends it with '\0' just before ".zip". For
    // "TrellForceFirmware-2.10.3.zip" this gives "2.10.3", which parses to 2, 10 and 3.
    const std::string version(name + sizeof kPrefix - 1, length - (sizeof kPrefix - 1) - (sizeof kSuffix - 1));
    const char* p = version.c_str();
    uint8_t a, b, c;
    if (!readPart(p, '.', a) || !readPart(p, '.', b) || !readPart(p, '\0', c) || *p) return false;
    major = a, minor = b, revision = c;
    return true;
}

bool TrellForceFirmwareLoad(const char* folder, TrellForceFirmwarePackage& package) {
    package = TrellForceFirmwarePackage();
    if (!folder || !folder[0]) return false;
    DIR* dir = opendir(folder);
    if (!dir) return false;
    std::string best;
    uint32_t bestVersion = 0;
    uint8_t bestParts[3] = {};
    while (const dirent* entry = readdir(dir)) {
        uint8_t major, minor, revision;
        if (!TrellForceFirmwareNameVersion(entry->d_name, major, minor, revision)) continue;
        // Each part gets its own byte, so 1.2.0 (0x010200) outranks 1.1.255 (0x0101FF).
        const uint32_t version = (uint32_t)major << 16 | (uint32_t)minor << 8 | revision;
        // The first entry read is always taken. Later entries replace it only with a strictly
        // higher version, so among equal versions the one readdir returns first wins.
        if (!best.empty() && version <= bestVersion) continue;
        best = entry->d_name;
        bestVersion = version;
        bestParts[0] = major, bestParts[1] = minor, bestParts[2] = revision;
    }
    closedir(dir);
    if (best.empty()) return false;
    const std::string path = std::string(folder) + "/" + best;
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        TrellNetLog("TrellForce firmware package %s cannot be read (empty, larger than %u bytes, or unreadable): "
                    "no node is updated\n",
                    path.c_str(), kTrellForceFirmwareMaxLength);
        return false;
    }
    package.bytes.swap(bytes);
    package.major = bestParts[0];
    package.minor = bestParts[1];
    package.revision = bestParts[2];
    package.interface_type = TrellForceFirmwareInterfaceType;
    TrellNetLog("TrellForce firmware package %d.%d.%d (%u bytes) from %s\n", package.major, package.minor,
                package.revision, (unsigned)package.bytes.size(), path.c_str());
    return true;
}

std::string TrellNetResourceFolder(const char* libraryPath) {
    if (!libraryPath || !libraryPath[0]) return std::string();
    std::string library = libraryPath;
    const size_t slash = library.rfind('/');
    // For "/usr/lib/lumivane/plugins/libx.so" the result below resolves to "/usr/share/lumivane".
    // A bare file name is taken as lying in the current directory.
    const std::string pluginsFolder = slash == std::string::npos ? std::string(".") : library.substr(0, slash);
    const std::string wanted = pluginsFolder + "/../../../share/lumivane";
    char resolved[PATH_MAX];
    // realpath fails when any part of the path is missing, which gives the empty result.
    if (!realpath(wanted.c_str(), resolved)) return std::string();
    return resolved;
}
