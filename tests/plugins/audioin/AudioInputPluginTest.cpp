// The audio-input plug-in through the registry: wave-file blocks with the
// right samples, looping and pacing, broken files refused with a log line,
// checked handles, no capture device, and the host wrapper's level meter.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioInputServices.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "RecordingLogger.h"
#include "TempHome.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/HostFunctions.h"
#include "services/AudioInputServiceImpl.h"

namespace {

// Little-endian: low byte first. A negative value keeps its two's-complement low 16 bits, so -1500
// (0xFA24) goes out as 0x24 then 0xFA.
void put16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Two little-endian halves, low half first.
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<int>(v & 0xFFFF));
    put16(out, static_cast<int>(v >> 16));
}

// A 16-bit PCM wave file; sample(frame, channel) gives each value.
std::string waveOf(int rate, int channels, int frames, int (*sample)(int, int), int bits = 16) {
    // Samples are interleaved frame by frame, channel 0 first, two bytes each. For example, 3000
    // stereo frames give 12000 bytes.
    std::string data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) put16(data, sample(f, c));
    std::string wave = "RIFF";
    // The RIFF size counts what follows this field: "WAVE" (4), the fmt chunk with its header (24)
    // and the data header (8), 36 bytes in all, plus the samples.
    put32(wave, static_cast<uint32_t>(36 + data.size()));
    wave += "WAVEfmt ";
    put32(wave, 16);
    put16(wave, 1);
    put16(wave, channels);
    put32(wave, static_cast<uint32_t>(rate));
    // Byte rate and block align always assume two bytes a sample, so the 8-bit case differs from a
    // good file only in its bits field.
    put32(wave, static_cast<uint32_t>(rate * channels * 2));
    put16(wave, channels * 2);
    put16(wave, bits);
    wave += "data";
    put32(wave, static_cast<uint32_t>(data.size()));
    return wave + data;
}

// Channel 0 rises by one each frame from -1500, and channel 1 is its negation. For example,
// ramp(2999, 0) is 1499 and ramp(2999, 1) is -1499.
int ramp(int frame, int channel) { return (frame - 1500) * (channel == 0 ? 1 : -1); }
int level2000(int, int) { return 2000; }

// Every block a callback got, copied.
struct Blocks {
    std::mutex mutex;
    std::vector<std::vector<short>> blocks;
    std::vector<int> rates;
    std::atomic<int> count{0};
    // Runs on the plug-in's thread. It copies frames*channels shorts under the mutex, because the
    // test thread reads blocks, rates and count while blocks keep coming.
    static void callback(short* samples, int frames, int channels, int rate, void* user) {
        auto* self = static_cast<Blocks*>(user);
        std::lock_guard<std::mutex> guard(self->mutex);
        self->blocks.emplace_back(samples, samples + frames * channels);
        self->rates.push_back(rate);
        ++self->count;
    }
    // Polls for up to five seconds and gives false on timeout, so a stalled input fails an ASSERT
    // instead of hanging the test.
    bool waitFor(int n) {
        return patience::waitUntil([&] { return count.load() >= n; }, std::chrono::seconds(5));
    }
};

class AudioInputPluginTest : public ::testing::Test {
protected:
    // Log lines are cleared and routed to PluginLines before the plug-in loads, so linesWith
    // counts only what this test caused.
    void SetUp() override {
        PluginLines::lines().clear();
        SetApplicationLogCallback(&PluginLines::callback);
        sandbox = std::make_unique<PluginSandbox>(std::vector<std::string>{"audioin.so"});
        ASSERT_TRUE(sandbox->ok()) << sandbox->missing;
        table = static_cast<AudioInputService*>(sandbox->service(kServiceAudioInput));
        ASSERT_TRUE(table);
        // No wave variable is set, and the device named is a card that doesn't exist. Open can
        // therefore succeed only with a wave source.
        unsetenv(kAudioInputWaveVariable);
        setenv("LUMIVANE_AUDIO_DEVICE", "hw:CARD=LumivaneNoSuchCard", 1);
    }
    void TearDown() override {
        // The sandbox goes first, while the environment and the log callback are still in place
        // for the plug-in's shutdown.
        sandbox.reset();
        unsetenv("LUMIVANE_AUDIO_DEVICE");
        unsetenv(kAudioInputWaveVariable);
        SetApplicationLogCallback(nullptr);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        std::string path = home.path() + "/" + name;
        // Binary mode writes the bytes exactly as given, including the zero bytes in the broken
        // headers.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    int linesWith(const std::string& part) {
        int n = 0;
        // Each matching line adds one: the bool converts to 0 or 1.
        for (auto& line : PluginLines::lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    TempHome home;
    std::unique_ptr<PluginSandbox> sandbox;
    AudioInputService* table = nullptr;
};

TEST_F(AudioInputPluginTest, AWaveFileIsDeliveredInBlocksWithItsSamples) {
    ASSERT_EQ(table->SetWaveSource(file("ramp.wav", waveOf(48000, 2, 3000, ramp)).c_str()), 0);
    void* input = table->Open();
    ASSERT_TRUE(input);
    int rate = 0, channels = 0;
    EXPECT_EQ(table->GetFormat(input, &rate, &channels), 0);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(channels, 2);
    Blocks got;
    // Start is refused until a callback is set.
    EXPECT_EQ(table->Start(input), -1) << "no callback yet";
    ASSERT_EQ(table->SetCallback(input, &Blocks::callback, &got), 0);
    ASSERT_EQ(table->Start(input), 0);
    // The callback can't be replaced once the input has started.
    EXPECT_EQ(table->SetCallback(input, &Blocks::callback, &got), -1) << "not once started";
    ASSERT_TRUE(got.waitFor(3));
    table->Close(input);
    int after = got.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(got.count.load(), after) << "no block after Close returned";

    std::lock_guard<std::mutex> guard(got.mutex);
    ASSERT_GE(got.blocks.size(), 3u);
    // Every block is the same size, kAudioInputBlockFrames stereo frames, even the one where the
    // file wraps.
    for (auto& block : got.blocks) ASSERT_EQ(block.size(), static_cast<size_t>(kAudioInputBlockFrames * 2));
    EXPECT_EQ(got.rates[0], 48000);
    struct Probe {
        int block, frame, sourceFrame;
    } probes[] = {{0, 0, 0}, {0, 1023, 1023}, {1, 0, 1024}, {2, 951, 2999}, {2, 952, 0}, {2, 1023, 71}};
    for (auto& p : probes) {
        EXPECT_EQ(got.blocks[p.block][p.frame * 2], ramp(p.sourceFrame, 0)) << "block " << p.block << " frame " << p.frame;
        EXPECT_EQ(got.blocks[p.block][p.frame * 2 + 1], ramp(p.sourceFrame, 1)) << "block " << p.block << " frame " << p.frame;
    }
}

TEST_F(AudioInputPluginTest, TheEnvironmentChoosesAMonoFileWhichIsDoubled) {
    // Only the variable names the file, with no SetWaveSource call.
    setenv(kAudioInputWaveVariable, file("mono.wav", waveOf(22050, 1, 5000, ramp)).c_str(), 1);
    void* input = table->Open();
    ASSERT_TRUE(input);
    Blocks got;
    table->SetCallback(input, &Blocks::callback, &got);
    table->Start(input);
    ASSERT_TRUE(got.waitFor(1));
    table->Close(input);
    std::lock_guard<std::mutex> guard(got.mutex);
    // Index 200 is frame 100's left sample and 201 its right. Both must equal ramp(100, 0), -1400.
    EXPECT_EQ(got.blocks[0][200], ramp(100, 0));
    EXPECT_EQ(got.blocks[0][201], ramp(100, 0)) << "the one channel on both sides";
    EXPECT_EQ(got.rates[0], 22050);
}

TEST_F(AudioInputPluginTest, BlocksComeAtTheFilesPace) {
    // 1024 frames at 16 kHz: 64 ms a block.
    table->SetWaveSource(file("slow.wav", waveOf(16000, 2, 4096, ramp)).c_str());
    void* input = table->Open();
    Blocks got;
    table->SetCallback(input, &Blocks::callback, &got);
    auto begin = std::chrono::steady_clock::now();
    table->Start(input);
    ASSERT_TRUE(got.waitFor(4));
    auto elapsed = std::chrono::steady_clock::now() - begin;
    table->Close(input);
    // The fourth block falls due three block times, 192 ms, after the first, with 5 ms of slack
    // for timer rounding.
    EXPECT_GE(elapsed, std::chrono::milliseconds(3 * 64 - 5)) << "the fourth block is due three blocks' time after the first";
}

TEST_F(AudioInputPluginTest, WithoutACaptureDeviceThereIsNoInputAndOneLogLine) {
    EXPECT_EQ(table->Open(), nullptr);
    EXPECT_EQ(table->Open(), nullptr);
    // Two failed Opens but only one log line: the missing device is reported once, not on every
    // call.
    EXPECT_EQ(linesWith("no capture device"), 1);
}

TEST_F(AudioInputPluginTest, BrokenWaveFilesAreRefusedWithALogLine) {
    std::string good = waveOf(8000, 2, 100, ramp);
    // waveOf puts the fmt chunk length at bytes 16-19, the channel count at 22-23, the data size
    // at 40-43 and the samples from 44. "no channels" zeroes the count, and "header cut" ends
    // inside the byte rate. The oversized case claims a fmt chunk of about 2 GB. "no samples"
    // keeps 44 header bytes with a data size of zero.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not riff", std::string("RIFX") + good.substr(4)},
        {"8-bit", waveOf(8000, 2, 100, ramp, 8)},
        {"no channels", good.substr(0, 22) + std::string("\0\0", 2) + good.substr(24)},
        {"header cut", good.substr(0, 30)},
        {"format chunk larger than the file", good.substr(0, 16) + std::string("\xff\xff\xff\x7f", 4) + good.substr(20)},
        {"no samples", good.substr(0, 44 - 4) + std::string(4, '\0')},
    };
    for (auto& c : cases) {
        // Each case starts with a cleared log and must leave exactly one line naming the wave
        // source.
        PluginLines::lines().clear();
        table->SetWaveSource(file("broken.wav", c.bytes).c_str());
        EXPECT_EQ(table->Open(), nullptr) << c.name;
        EXPECT_EQ(linesWith("wave source"), 1) << c.name;
    }
    // The good file is 444 bytes. Cutting 101 leaves 299 sample bytes, 74 whole frames and 3 stray
    // bytes, yet it still opens.
    table->SetWaveSource(file("cut.wav", good.substr(0, good.size() - 101)).c_str());
    void* cut = table->Open();
    EXPECT_TRUE(cut) << "a file cut short plays what it holds";
    table->Close(cut);
    // A path one byte over kAudioInputMaxPathBytes is refused with -1 when it is set, before any
    // Open.
    EXPECT_EQ(table->SetWaveSource(std::string(static_cast<size_t>(kAudioInputMaxPathBytes) + 1, 'a').c_str()), -1);
}

// A path that names no regular file is refused for what it is, at once: a
// pipe with no writer would otherwise hold the caller.
TEST_F(AudioInputPluginTest, APathThatIsNotARegularFileIsRefusedAsSuch) {
    const std::string folder = home.path() + "/songs.wav";
    const std::string pipe = home.path() + "/pipe.wav";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A directory, a pipe and a character device are each refused as not regular. None of them may
    // be reported by size instead.
    for (const std::string& path : {folder, pipe, std::string("/dev/null")}) {
        PluginLines::lines().clear();
        table->SetWaveSource(path.c_str());
        EXPECT_EQ(table->Open(), nullptr) << path;
        EXPECT_EQ(linesWith("wave source '" + path + "' is not a regular file; no audio input"), 1) << path;
        EXPECT_EQ(linesWith("too large"), 0) << path;
    }
}

TEST_F(AudioInputPluginTest, HandlesAreChecked) {
    int notAnInput = 0;
    // Each call checks the handle it is given. A pointer the plug-in never handed out gets -1 from
    // Start, SetCallback and GetFormat, and Close ignores it, as it does null.
    EXPECT_EQ(table->Start(&notAnInput), -1);
    EXPECT_EQ(table->SetCallback(&notAnInput, &Blocks::callback, nullptr), -1);
    EXPECT_EQ(table->GetFormat(&notAnInput, nullptr, nullptr), -1);
    table->Close(&notAnInput);
    table->Close(nullptr);
    table->SetWaveSource(file("ok.wav", waveOf(8000, 2, 100, ramp)).c_str());
    void* input = table->Open();
    ASSERT_TRUE(input);
    // A null callback is refused even on a real handle.
    EXPECT_EQ(table->SetCallback(input, nullptr, nullptr), -1);
    table->Close(input);
    table->Close(input);  // already gone: ignored
    EXPECT_EQ(table->Start(input), -1);
}

TEST_F(AudioInputPluginTest, ACallbackMayCloseItsOwnInput) {
    table->SetWaveSource(file("ok.wav", waveOf(48000, 2, 2048, ramp)).c_str());
    struct Closer {
        AudioInputService* table;
        void* input;
        std::atomic<int> calls{0};
        static void callback(short*, int, int, int, void* user) {
            auto* self = static_cast<Closer*>(user);
            // Only the first call closes, but every call is counted, so a block arriving after
            // Close would show up.
            if (++self->calls == 1) self->table->Close(self->input);
        }
    } closer{table, nullptr};
    closer.input = table->Open();
    table->SetCallback(closer.input, &Closer::callback, &closer);
    table->Start(closer.input);
    // The wait result is not asserted because the next line checks the exact count.
    patience::waitUntil([&] { return closer.calls.load() != 0; }, std::chrono::seconds(10));
    ASSERT_EQ(closer.calls.load(), 1);
    EXPECT_EQ(table->Start(closer.input), -1) << "the handle is gone once its callback closed it";
    // A few blocks' time (21 ms each): an input still running would have called again.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(closer.calls.load(), 1);
}

TEST_F(AudioInputPluginTest, TheHostWrapperPublishesTheLevel) {
    struct Levels : EventListener, std::enable_shared_from_this<Levels> {
        std::mutex mutex;
        std::vector<int> values;
        Signal signals[1] = {AudioInputLevel};
        // Sets subscribedSignalsCount to 1 and hands back the one-entry array, so this listener
        // hears only AudioInputLevel.
        Signal* getSubscribedSignals() override {
            subscribedSignalsCount = 1;
            return signals;
        }
        void receiveEvent(std::shared_ptr<Event> event) override {
            std::lock_guard<std::mutex> guard(mutex);
            // Assumes level events carry an int; any other kind would make the cast null.
            values.push_back(std::dynamic_pointer_cast<GenericEvent<int>>(event)->getData());
        }
    };
    auto levels = std::make_shared<Levels>();
    EventBus::Instance().addListener(levels);
    table->SetWaveSource(file("level.wav", waveOf(48000, 2, 4800, level2000)).c_str());
    {
        // The wrapper lives in this block, so it is stopped and destroyed before the listener is
        // removed.
        AudioInputServiceImpl audio(table);
        ASSERT_TRUE(audio.start());
        patience::waitUntil(
            [&] {
                std::lock_guard<std::mutex> guard(levels->mutex);
                return !levels->values.empty();
            },
            std::chrono::seconds(3));
        audio.stop();
    }
    EventBus::Instance().removeListener(levels);
    std::lock_guard<std::mutex> guard(levels->mutex);
    ASSERT_FALSE(levels->values.empty());
    EXPECT_EQ(levels->values[0], 101);
}

}  // namespace
