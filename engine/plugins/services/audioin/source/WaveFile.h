#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM wave file read whole into interleaved stereo (a mono file is
// doubled, channels after the second are left out).
struct WaveFile {
    static constexpr long long MaxFileBytes = 256LL * 1024 * 1024;

    int sampleRate = 0;
    int fileChannels = 0;
    std::vector<int16_t> stereo;  // two samples a frame

    size_t frames() const { return stereo.size() / 2; }

    // False with the reason when the file is unreadable or not such a wave file.
    bool load(const std::string& path, std::string& why);
    // The same from the bytes of a file.
    bool parse(const std::vector<uint8_t>& bytes, std::string& why);
};
