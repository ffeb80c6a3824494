#pragma once

// Small helpers shared by the fuzz targets: a private scratch folder per
// process, writing the input to a file there, and cutting one input into
// several messages.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// A folder of our own under TMPDIR, made once per process and removed when the
// process exits normally (a replay or a fuzzing run that ends); one left by a
// crash stays for the system's temporary-file cleaning.
inline const std::string& scratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            const char* tmp = getenv("TMPDIR");
            path = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumivane-fuzz-XXXXXX";
            if (!mkdtemp(path.data())) abort();
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the bytes to `path` whole, replacing what was there.
inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

// Takes messages off the front of an input: a 2-byte big-endian length, then
// that many bytes (fewer at the end of the input).
class MessageCutter {
public:
    MessageCutter(const uint8_t* data, size_t size) : p(data), end(data + size) {}
    bool next(const uint8_t*& message, size_t& length) {
        if (end - p < 2) return false;
        size_t wanted = (size_t)p[0] << 8 | p[1];
        p += 2;
        length = wanted < (size_t)(end - p) ? wanted : (size_t)(end - p);
        message = p;
        p += length;
        return true;
    }
    bool byte(uint8_t& out) {
        if (p == end) return false;
        out = *p++;
        return true;
    }

private:
    const uint8_t* p;
    const uint8_t* end;
};

}  // namespace fuzz
