#pragma once

#include <string>

#include "AudioInput.h"

typedef struct _snd_pcm snd_pcm_t;

// The capture device through ALSA: 16-bit interleaved stereo at 44.1 kHz,
// converted by ALSA from whatever the device offers.
class CaptureSource : public BlockSource {
public:
    static constexpr int Rate = 44100;

    CaptureSource() = default;
    ~CaptureSource() override;

    // False with ALSA's reason when the device cannot be opened as asked.
    bool open(const std::string& device, std::string& why);
    int sampleRate() const override { return Rate; }
    bool next(int16_t* block, const std::atomic<bool>& running) override;

private:
    snd_pcm_t* pcm = nullptr;
};
