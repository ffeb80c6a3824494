/*
 * Reads a 16-bit PCM wave file whole into memory as interleaved stereo. load opens only a regular
 * file, without waiting, caps its size, reads every byte and hands them to parse. parse walks the
 * RIFF chunks for the format and the first data chunk, checks the sample layout, then copies the
 * first one or two channels of each frame. Each failure returns false with a short reason in why.
 */
#include "WaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// Format tags of plain PCM and of the extensible header, whose real tag sits in its subformat.
const uint16_t kFormatPcm = 1;
const uint16_t kFormatExtensible = 0xFFFE;
// Channel counts and rates outside these limits are refused.
const int kMaxChannels = 16;
const int kMaxSampleRate = 384000;

// RIFF numbers are little-endian: the bytes 0x34 0x12 read as 0x1234.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) { return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3]; }

// Deleter for the owning pointer; once fdopen has succeeded, fclose also closes the descriptor.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WaveFile::load(const std::string& path, std::string& why) {
    // Opened without waiting, so that a pipe named as the file never blocks
    // the caller; only a regular file is read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        why = "cannot be opened";
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        why = "is not a regular file";
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(::fdopen(descriptor, "rb"));
    // fdopen failed, so the descriptor is still owned here and is closed by hand.
    if (!file) {
        ::close(descriptor);
        why = "cannot be opened";
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        why = "cannot be read";
        return false;
    }
    long size = std::ftell(file.get());
    // The size comes from seeking to the end and is refused above MaxFileBytes before any buffer
    // is allocated.
    if (size < 0 || size > MaxFileBytes) {
        why = size < 0 ? "cannot be read" : "is too large";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::rewind(file.get());
    // An empty file skips the read and then fails in parse as not a wave file.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        why = "cannot be read";
        return false;
    }
    return parse(bytes, why);
}

bool WaveFile::parse(const std::vector<uint8_t>& bytes, std::string& why) {
    // RIFF at byte 0 and WAVE at byte 8; the chunks start at byte 12.
    if (bytes.size() < 12 || !tagIs(&bytes[0], "RIFF") || !tagIs(&bytes[8], "WAVE")) {
        why = "is not a wave file";
        return false;
    }
    bool haveFormat = false;
    int bitsPerSample = 0, blockAlign = 0;
    size_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    // Chunks follow one another to the end of the file, each padded to an even size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = &bytes[at];
        // Each chunk has a tag, then a 32-bit size at offset 4, then its body at offset 8.
        size_t size = read32(chunk + 4);
        size_t body = at + 8;
        size_t available = bytes.size() - body;
        if (tagIs(chunk, "fmt ")) {
            // The fields read below need 16 body bytes, and each size is checked against the bytes
            // left before its body is read.
            if (size < 16 || size > available) {
                why = "has a broken format chunk";
                return false;
            }
            uint16_t format = read16(chunk + 8);
            // In the extensible header, the subformat's first two bytes sit 24 bytes into the
            // body, which needs at least 40 bytes.
            if (format == kFormatExtensible && size >= 40) format = read16(chunk + 8 + 24);
            if (format != kFormatPcm) {
                why = "is not PCM";
                return false;
            }
            fileChannels = read16(chunk + 10);
            uint32_t rate = read32(chunk + 12);
            blockAlign = read16(chunk + 20);
            bitsPerSample = read16(chunk + 22);
            if (fileChannels < 1 || fileChannels > kMaxChannels || rate < 1 || rate > kMaxSampleRate) {
                why = "has an unusable channel count or rate";
                return false;
            }
            sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            dataAt = body;
            // A file cut short keeps what it holds.
            dataSize = size > available ? available : size;
            haveData = true;
            break;
        }
        // A chunk claiming more bytes than the file holds ends the walk; without a data chunk, the
        // load then fails below.
        if (size > available) break;
        // Odd sizes take a pad byte: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 =
        // 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        why = haveFormat ? "has no data" : "has no format";
        return false;
    }
    // Frames must be two bytes a channel, so stepping by blockAlign lands on each frame's first
    // sample: 4 bytes a frame in stereo.
    if (bitsPerSample != 16 || blockAlign != fileChannels * 2) {
        why = "is not 16-bit";
        return false;
    }
    // A trailing partial frame is dropped: 10 data bytes with blockAlign 4 give 2 frames.
    size_t count = dataSize / static_cast<size_t>(blockAlign);
    if (count == 0) {
        why = "holds no samples";
        return false;
    }
    stereo.resize(count * 2);
    for (size_t frame = 0; frame < count; ++frame) {
        const uint8_t* p = &bytes[dataAt + frame * static_cast<size_t>(blockAlign)];
        auto left = static_cast<int16_t>(read16(p));
        // A mono sample fills both sides. Channels after the second are passed over by the
        // blockAlign stride.
        auto right = fileChannels > 1 ? static_cast<int16_t>(read16(p + 2)) : left;
        stereo[frame * 2] = left;
        stereo[frame * 2 + 1] = right;
    }
    return true;
}
