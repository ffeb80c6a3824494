#pragma once

// Zip archives written entry by entry, for the tests that unpack them.

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
    unsigned mode = 0100644;
    bool stored = false;  // written uncompressed, so a test can find and spoil its bytes
};

// False when the archive cannot be written whole.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    QuaZip zip(QString::fromStdString(path));
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const ZipEntry& entry : entries) {
        QuaZipNewInfo info(QString::fromStdString(entry.name));
        info.externalAttr = entry.mode << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, entry.stored ? 0 : Z_DEFLATED)) return false;
        if (out.write(entry.data.data(), static_cast<qint64>(entry.data.size())) !=
            static_cast<qint64>(entry.data.size()))
            return false;
        out.close();
        if (out.getZipError() != UNZ_OK) return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}
