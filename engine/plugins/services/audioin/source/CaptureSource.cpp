/*
 * Reads the ALSA capture stream in non-blocking mode and gathers its frames into fixed-size
 * blocks. open sets the format and starts the stream at once, so next only waits and reads. next
 * loops on short waits, reading whatever part of the block is ready, until the block is full, the
 * running flag falls or the stream fails beyond recovery.
 */
#include "CaptureSource.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {

// Short waits, so that a closing input is seen within one of them.
const int kWaitMilliseconds = 50;
// Buffer latency asked of ALSA, in microseconds: a tenth of a second.
const unsigned kLatencyMicroseconds = 100000;

}  // namespace

CaptureSource::~CaptureSource() {
    if (pcm) snd_pcm_close(pcm);
}

bool CaptureSource::open(const std::string& device, std::string& why) {
    int error = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (error < 0) {
        // Cleared so that the destructor closes nothing after a failed open.
        pcm = nullptr;
        why = snd_strerror(error);
        return false;
    }
    // The 1 lets ALSA resample, so whatever rate the device runs at, frames come out at Rate.
    error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kAudioInputChannels, Rate,
                               1, kLatencyMicroseconds);
    if (error >= 0) error = snd_pcm_start(pcm);
    if (error < 0) {
        why = snd_strerror(error);
        snd_pcm_close(pcm);
        pcm = nullptr;
        return false;
    }
    return true;
}

bool CaptureSource::next(int16_t* block, const std::atomic<bool>& running) {
    int filled = 0;
    while (filled < kAudioInputBlockFrames) {
        if (!running.load()) return false;
        // A timeout returns 0, so a cleared running flag is seen within one wait even when no
        // audio arrives.
        int ready = snd_pcm_wait(pcm, kWaitMilliseconds);
        if (ready == 0) continue;
        // A failed wait is treated as a read error, so both go through the recovery below. Reads
        // land after the frames already filled: with 100 frames filled, the next one starts at
        // sample 200.
        snd_pcm_sframes_t got = ready < 0 ? ready
                                          : snd_pcm_readi(pcm, block + filled * kAudioInputChannels,
                                                          static_cast<snd_pcm_uframes_t>(kAudioInputBlockFrames - filled));
        if (got == -EAGAIN) continue;
        if (got < 0) {
            // An overrun or a suspend: start again; anything else ends the input.
            if (snd_pcm_recover(pcm, static_cast<int>(got), 1) < 0) return false;
            // A stream that recovery leaves prepared is started again, as open started it.
            if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED && snd_pcm_start(pcm) < 0) return false;
            continue;
        }
        // readi may return fewer frames than asked for; the loop goes on until the block is whole.
        filled += static_cast<int>(got);
    }
    return true;
}
