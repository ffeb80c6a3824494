/*
 * Lists the templates a zip archive carries by reading only its central directory, without
 * unpacking anything. It first finds the end record among the file's last bytes. It checks that
 * the directory it points to lies before that record, then walks the fixed-size entry headers. It
 * keeps entry names shaped like a templates-folder `.xml` file. Every failure logs one line naming
 * the archive and returns false, leaving the caller's list untouched.
 */
#include "controllers/ControllerTemplatesArchive.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <memory>

#include "core/FileNameGuard.h"
#include "core/Trace.h"

namespace {

// These are the zip end-record and directory-entry signatures, the fixed sizes of those two
// records, and the longest comment a 16-bit length can give.
const uint32_t kEndSignature = 0x06054b50;
const uint32_t kEntrySignature = 0x02014b50;
const size_t kEndSize = 22;
const size_t kEntrySize = 46;
const size_t kMaxComment = 0xFFFF;
const size_t kMaxEntryName = 4096;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Zip fields are little-endian, so the lowest byte comes first.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The buffer is resized first, so a zero-length read succeeds after seeking with an empty buffer.
bool readAt(FILE* file, long long offset, size_t size, std::vector<uint8_t>& out) {
    out.resize(size);
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return size == 0 || std::fread(out.data(), 1, size, file) == size;
}

bool fail(const std::string& path, const char* why) {
    T_StaticSingleton<Trace>::Instance().UserError("Controller templates archive %s: %s", path.c_str(), why);
    return false;
}

// "…/Templates/<name>.xml" gives <name>; anything else is not a template.
bool templateNameOf(const std::string& entry, std::string& name) {
    const std::string extension = ".xml";
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t slash; (slash = entry.find('/', from)) != std::string::npos; from = slash + 1)
        parts.push_back(entry.substr(from, slash - from));
    parts.push_back(entry.substr(from));
    if (parts.size() < 2 || parts[parts.size() - 2] != ControllerTemplatesArchive::TemplatesFolderName) return false;
    const std::string& file = parts.back();
    if (file.size() <= extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    name = file.substr(0, file.size() - extension.size());
    // Even a name with the right shape is kept only if the file-name guard allows it.
    return FileNameGuard::isNameAllowed(name, extension);
}

}  // namespace

bool ControllerTemplatesArchive::templateNames(const std::string& archivePath, std::vector<std::string>& names) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(archivePath.c_str(), "rb"));
    if (!file) return fail(archivePath, "cannot be opened");
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return fail(archivePath, "cannot be read");
    long long size = std::ftell(file.get());
    if (size < static_cast<long long>(kEndSize)) return fail(archivePath, "is not a zip archive");
    if (size > MaxArchiveBytes) return fail(archivePath, "is too large");

    // The end record lies within the last 22 bytes plus its comment.
    size_t tail = static_cast<size_t>(std::min<long long>(size, kEndSize + kMaxComment));
    std::vector<uint8_t> buffer;
    if (!readAt(file.get(), size - static_cast<long long>(tail), tail, buffer)) return fail(archivePath, "cannot be read");
    long long end = -1;
    // The scan runs backwards from the last place a 22-byte record fits. It accepts a signature
    // only if its comment length makes the record end exactly at the file's end. Example: a tail
    // of 100 with no comment matches at i = 78, since 78 + 22 + 0 = 100.
    for (size_t i = tail - kEndSize + 1; i-- > 0;) {
        if (read32(&buffer[i]) == kEndSignature && i + kEndSize + read16(&buffer[i + 20]) == tail) {
            end = static_cast<long long>(i);
            break;
        }
    }
    if (end < 0) return fail(archivePath, "has no central directory");
    const uint8_t* record = &buffer[static_cast<size_t>(end)];
    // Bytes 10, 12 and 16 of the end record hold the entry count, the directory size and the
    // directory offset.
    uint16_t entries = read16(record + 10);
    uint32_t directorySize = read32(record + 12);
    uint32_t directoryOffset = read32(record + 16);
    long long endOffset = size - static_cast<long long>(tail) + end;
    // All-ones counts or offsets are refused. The directory must also end at or before the end
    // record's position in the file.
    if (entries == 0xFFFF || directoryOffset == 0xFFFFFFFFu ||
        static_cast<long long>(directoryOffset) + directorySize > endOffset)
        return fail(archivePath, "has a central directory out of bounds");

    std::vector<uint8_t> directory;
    if (!readAt(file.get(), directoryOffset, directorySize, directory)) return fail(archivePath, "cannot be read");
    std::vector<std::string> found;
    size_t at = 0;
    for (unsigned entry = 0; entry < entries; ++entry) {
        // Each entry begins with a 46-byte header whose bytes 28, 30 and 32 give the lengths of
        // its name, extra field and comment.
        if (at + kEntrySize > directory.size() || read32(&directory[at]) != kEntrySignature)
            return fail(archivePath, "has a broken central directory");
        size_t nameLength = read16(&directory[at + 28]);
        size_t extraLength = read16(&directory[at + 30]);
        size_t commentLength = read16(&directory[at + 32]);
        size_t next = at + kEntrySize + nameLength + extraLength + commentLength;
        // Checking `next` against the directory size keeps the name read and the step to the next
        // entry inside the buffer.
        if (nameLength > kMaxEntryName || next > directory.size())
            return fail(archivePath, "has a broken central directory");
        std::string entryName(reinterpret_cast<const char*>(&directory[at + kEntrySize]), nameLength);
        std::string name;
        if (templateNameOf(entryName, name)) found.push_back(name);
        at = next;
    }
    // The result is swapped in only after every entry has been read, so a broken directory never
    // leaves a partial list.
    names.swap(found);
    return true;
}
