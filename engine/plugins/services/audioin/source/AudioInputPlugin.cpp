// The 'AUIN' service: every Open makes an input of its own on the current
// source (the wave file chosen by the setting or the environment, else the
// default capture device), which delivers blocks to its callback on a thread
// of its own from Start until Close. Handles are checked against the inputs
// open, so a stale or foreign one is refused rather than followed.

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "AudioInput.h"
#include "AudioInputServices.h"
#include "CaptureSource.h"
#include "PluginEntry.h"
#include "WaveFile.h"
#include "WaveSource.h"

namespace {

// Names another capture device than ALSA's default.
const char* const kDeviceVariable = "LUMIVANE_AUDIO_DEVICE";
const char* const kDefaultDevice = "default";

AudioInputService gAudioInputService;

struct Registry {
    std::mutex mutex;  // guards everything below
    std::set<AudioInput*> inputs;
    std::string waveSetting;

    // Closes whatever is still open when the library goes away.
    ~Registry() {
        std::set<AudioInput*> left;
        {
            std::lock_guard<std::mutex> guard(mutex);
            left.swap(inputs);
        }
        for (AudioInput* input : left) input->closeAndDelete();
        // ALSA may outlive this library; it must not call into it any more.
        snd_lib_error_set_handler(nullptr);
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::atomic<bool> gReportedNoDevice{false};

// ALSA writes its own complaints to stderr; the one line this plug-in logs is enough.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

AudioInput* lookUp(void* handle) {
    auto* input = static_cast<AudioInput*>(handle);
    std::lock_guard<std::mutex> guard(registry().mutex);
    return registry().inputs.count(input) ? input : nullptr;
}

std::unique_ptr<BlockSource> openWave(const std::string& path) {
    WaveFile wave;
    std::string why;
    if (!wave.load(path, why)) {
        plugin_entry::logf("AudioIn: wave source '%s' %s; no audio input\n", path.c_str(), why.c_str());
        return nullptr;
    }
    plugin_entry::logf("AudioIn: playing '%s' (%d Hz, %d channels, %zu frames)\n", path.c_str(), wave.sampleRate,
            wave.fileChannels, wave.frames());
    return std::make_unique<WaveSource>(std::move(wave));
}

std::unique_ptr<BlockSource> openCapture() {
    const char* named = std::getenv(kDeviceVariable);
    std::string device = named && *named ? named : kDefaultDevice;
    auto capture = std::make_unique<CaptureSource>();
    std::string why;
    if (capture->open(device, why)) return capture;
    if (!gReportedNoDevice.exchange(true))
        plugin_entry::logf("AudioIn: no capture device ('%s': %s); the program goes on without audio input\n", device.c_str(),
                why.c_str());
    return nullptr;
}

void* Open() {
    std::string wave;
    {
        std::lock_guard<std::mutex> guard(registry().mutex);
        wave = registry().waveSetting;
    }
    if (wave.empty()) {
        const char* variable = std::getenv(kAudioInputWaveVariable);
        if (variable && *variable) wave = variable;
    }
    std::unique_ptr<BlockSource> source = wave.empty() ? openCapture() : openWave(wave);
    if (!source) return nullptr;
    auto* input = new AudioInput(std::move(source));
    std::lock_guard<std::mutex> guard(registry().mutex);
    registry().inputs.insert(input);
    return input;
}

int Start(void* handle) {
    AudioInput* input = lookUp(handle);
    return input ? input->start() : -1;
}

void Close(void* handle) {
    auto* input = static_cast<AudioInput*>(handle);
    {
        std::lock_guard<std::mutex> guard(registry().mutex);
        // Taken out first: a second Close of the same handle finds nothing.
        if (!registry().inputs.erase(input)) return;
    }
    input->closeAndDelete();
}

int SetCallback(void* handle, AudioInputCallback callback, void* user) {
    AudioInput* input = lookUp(handle);
    return input ? input->setCallback(callback, user) : -1;
}

int GetFormat(void* handle, int* sampleRate, int* channels) {
    AudioInput* input = lookUp(handle);
    if (!input) return -1;
    if (sampleRate) *sampleRate = input->sampleRate();
    if (channels) *channels = kAudioInputChannels;
    return 0;
}

int SetWaveSource(const char* path) {
    size_t length = path ? strnlen(path, static_cast<size_t>(kAudioInputMaxPathBytes) + 1) : 0;
    if (length > static_cast<size_t>(kAudioInputMaxPathBytes)) return -1;
    std::lock_guard<std::mutex> guard(registry().mutex);
    registry().waveSetting.assign(path ? path : "", length);
    return 0;
}

int initAudioInput(EffectCommunicator*) {
    snd_lib_error_set_handler(&quietAlsa);
    registry();  // made now, so that it outlives every input
    gAudioInputService.Open = &Open;
    gAudioInputService.Start = &Start;
    gAudioInputService.Close = &Close;
    gAudioInputService.SetCallback = &SetCallback;
    gAudioInputService.GetFormat = &GetFormat;
    gAudioInputService.SetWaveSource = &SetWaveSource;
    return 0;
}

const ServicePluginDefinition kDefinition = {kServiceAudioInput, &gAudioInputService.head, nullptr, &initAudioInput};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
