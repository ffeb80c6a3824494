/*
 * Turns blocks of stereo samples into beat reports. init builds the decimation, a chain of band
 * channels and one Decision at the decimated rate. analyze and process fill input with the
 * left-plus-right sum, and runBlock averages it down, feeds every channel, folds each channel's
 * resonator outputs into the decision's resonator of the same index and asks the decision for a
 * beat. Both answer false or 0 before init or after close, and a reset asked for with triggerReset
 * takes effect only at the next analyze.
 */
#include "BeatTracker2.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCutoff = 300.0;
// Low-rate mode decimates by about rate / this, so 44100 Hz gives 16.
constexpr double kLowRateDecimationBase = 2756.25;
// Call intervals further than this from the block duration move the resonators.
constexpr double kAdjustTolerance = 2.0;  // ms
}  // namespace

BeatTracker2::BeatTracker2() : beatInfo(kBeatInfoSize, 0.0) {}

BeatTracker2::~BeatTracker2() = default;

// Leaves running, the beat-info ring and the pending rate, size and mode untouched.
void BeatTracker2::constructionValues() {
    channels.clear();
    decision.reset();
    input.clear();
    decimated.clear();
    blockSize = decimatedLength = blockSizeAgain = 0;
    rate = 44100.0;
    cutoff = kCutoff;
    decimation = 4;
    lastProcessTime = 0;
    processedBefore = false;
    lastBeatTime = 0.0;
    beatPeriod = 500.0;
    callInterval = 0.0;
    blockDuration = 0.0;
    noAdjust = false;
    resetPending = false;
}

bool BeatTracker2::init(int newRate, int newBlockSize, bool lowRate, bool newNoAdjust, int tempoHint) {
    // Checked before anything is cleared, so a rejected call keeps the earlier setup.
    if (newRate <= 0 || newBlockSize <= 0) return false;
    constructionValues();
    rate = newRate;
    blockSize = blockSizeAgain = newBlockSize;
    noAdjust = newNoAdjust;
    beatPeriod = 500.0;

    int channelCount = 2;
    if (lowRate) {
        channelCount = 1;
        decimation = std::max(1, static_cast<int>(std::floor(rate / kLowRateDecimationBase + 0.5)));
    } else if (std::fabs(rate - 44100.0) > 0.1) {
        const double decimatedRate = rate / decimation;
        // Only rates up to 4800 Hz get here. At 4000 Hz the decimated rate is 1000 and
        // floor(log2(1000/600) + 1) = 1, so the cutoff drops to 150 Hz, where the count becomes 2.
        if (decimatedRate / 2.0 <= 2.0 * kCutoff) {
            while (std::floor(std::log2(decimatedRate / (2.0 * cutoff)) + 1.0) < 2.0) cutoff /= 2.0;
            channelCount = static_cast<int>(std::floor(std::log2(decimatedRate / (2.0 * cutoff)) + 1.0));
        }
    }
    const double decimatedRate = rate / decimation;
    decimatedLength = std::max(blockSize / decimation, 1);
    input.assign(blockSize, 0.0);
    decimated.assign(decimatedLength, 0.0);

    double c = cutoff;
    // Channel 0 is the low-pass and the only one logging beat info; the last is the high-pass
    // above the current edge; those between are octave bands c..2c, after each of which c doubles.
    for (int i = 0; i < channelCount; ++i) {
        auto channel = std::make_unique<Channel>();
        if (i == 0) {
            channel->initLowPass(decimatedRate, cutoff, 2);
            channel->setOwner(this);
        } else if (i == channelCount - 1) {
            channel->initHighPass(decimatedRate, c, 2);
        } else {
            channel->initBandPass(decimatedRate, c, 2.0 * c, 2);
            c *= 2.0;
        }
        channels.push_back(std::move(channel));
    }
    // Built at the same rate as the channels, so its resonators have the same delays, index for
    // index.
    decision = std::make_unique<Decision>();
    decision->init(decimatedRate, tempoHint);
    // Expected gap between process calls in ms; 1024 samples at 44100 Hz give about 23.2.
    blockDuration = blockSize * 1000.0 / rate;
    std::fill(beatInfo.begin(), beatInfo.end(), 0.0);
    beatInfoIndex = 0;
    running = true;
    return true;
}

void BeatTracker2::close() { constructionValues(); }

bool BeatTracker2::reset(int newRate, int newBlockSize, bool lowRate, bool newNoAdjust, int tempoHint) {
    close();
    return init(newRate, newBlockSize, lowRate, newNoAdjust, tempoHint);
}

bool BeatTracker2::triggerReset(int newRate, int newBlockSize, bool lowRate) {
    // Only stored; analyze applies it at its next call, with noAdjust off and no tempo hint.
    pendingRate = newRate;
    pendingBlockSize = newBlockSize;
    pendingLowRate = lowRate;
    resetPending = true;
    return true;
}

bool BeatTracker2::runBlock(int length, double& period) {
    period = 0.0;
    // Average groups of the decimation; a short last group is not used.
    const int groups = std::min(length / decimation, decimatedLength);
    for (int g = 0; g < groups; ++g) {
        double sum = 0.0;
        for (int k = 0; k < decimation; ++k) sum += input[static_cast<size_t>(g) * decimation + k];
        decimated[g] = sum / decimation;
    }
    int produced = 0;
    // All channels share one rate and receive the same values, so they produce the same count; the
    // last one's is kept.
    for (auto& channel : channels) produced = channel->processData(decimated.data(), groups);
    const int count = decision->getResonatorCount();
    for (int i = 0; i < count; ++i) {
        Resonnator& accumulator = decision->getResonator(i);
        // The channels' rings hold at least their shortest delay of outputs.
        const int usable = std::min(produced, channels.empty() ? 0 : channels[0]->getShortestDelay());
        // Replays the new outputs oldest first: j = 0 reads the value usable - 1 outputs ago, and
        // the last j reads the newest.
        for (int j = 0; j < usable; ++j) {
            accumulator.shift();
            for (auto& channel : channels) accumulator.addEnergy(channel->getResonator(i).outputAgo(usable - 1 - j));
            accumulator.updateEnergy();
        }
    }
    return decision->getBeatDecision(period);
}

bool BeatTracker2::analyze(const short* frames, int count) {
    if (resetPending) {
        close();
        // If the pending values are rejected, the tracker stays closed with no decision, so this
        // and later calls answer false or 0.
        if (!init(pendingRate, pendingBlockSize, pendingLowRate, false, 0)) return false;
    }
    if (!running || !decision || !frames || count <= 0) return false;
    bool beat = false;
    // Longer input runs as successive blocks, never past the buffers.
    for (int start = 0; start < count; start += blockSize) {
        const int length = std::min(blockSize, count - start);
        for (int i = 0; i < length; ++i) {
            const size_t frame = static_cast<size_t>(start) + i;
            input[i] = static_cast<double>(frames[2 * frame]) + frames[2 * frame + 1];
        }
        double period;
        // Only the last block's beat is answered; beatPeriod keeps the latest non-zero period.
        beat = runBlock(length, period);
        if (period != 0.0) beatPeriod = period;
    }
    return beat;
}

int BeatTracker2::process(const char* left, const char* right, int timeMs) {
    if (!running || !decision || !left || !right) return 0;
    // The first call takes the block duration as its interval, so it never moves the resonators.
    const double interval = processedBefore ? static_cast<double>(timeMs) - lastProcessTime : blockDuration;
    callInterval = interval;
    if (!noAdjust && std::fabs(interval - blockDuration) > kAdjustTolerance) {
        // Rounded to envelope samples: a 40 ms gap against 23.2 ms at about 86.13 Hz gives 16.8 *
        // 0.0861 = 1.45, so a move of 1.
        const int move = static_cast<int>(std::floor((interval - blockDuration) * decision->getEnvelopeRate() / 1000.0 + 0.5));
        for (auto& channel : channels)
            for (int i = 0; i < channel->getResonatorCount(); ++i) channel->getResonator(i).adjustDelay(move);
        for (int i = 0; i < decision->getResonatorCount(); ++i) decision->getResonator(i).adjustDelay(move);
    }
    // A first sample of 0 is read as 10; the caller's buffers stay as they are.
    for (int i = 0; i < blockSize; ++i) {
        const int l = i == 0 && left[0] == 0 ? 10 : left[i];
        const int r = i == 0 && right[0] == 0 ? 10 : right[i];
        input[i] = static_cast<double>(l) + r;
    }
    double period;
    const bool beat = runBlock(blockSize, period);
    int answer = 0;
    // A beat within half a period of the last accepted one is not reported: after a beat at 1000
    // ms with a 500 ms period, the next one counts only after 1250 ms.
    if (beat && period != 0.0 && timeMs > lastBeatTime + period / 2.0) {
        lastBeatTime = timeMs;
        answer = static_cast<int>(std::lround(period)) * 65536 + 1;
    }
    if (period != 0.0) beatPeriod = period;
    lastProcessTime = timeMs;
    processedBefore = true;
    return answer;
}

void BeatTracker2::getResonatorInfo(int* count, double** values, int* current) {
    if (count) *count = decision ? decision->getResonatorCount() : 0;
    if (values) *values = decision ? decision->getDifferences() : nullptr;
    if (current) *current = decision ? decision->getCurrent() : -1;
}

int BeatTracker2::getResonatorInfo(int channel, int index, double* energies, int* delay) {
    if (channel < 0) return getChannelCount();
    if (!decision) return -1;
    Channel& source = channel >= getChannelCount() ? *decision : *channels[channel];
    if (index == -1) return source.getResonatorCount();
    if (index < 0) return decision->getCurrent();
    if (index >= source.getResonatorCount()) return 0;
    Resonnator& resonator = source.getResonator(index);
    if (energies) resonator.copyRing(energies);
    if (delay) *delay = resonator.getDelay();
    return 0;
}

void BeatTracker2::addBeatInfo(double value, int index) {
    // An index outside the ring appends, advancing first and wrapping 319 to 0; an index inside
    // writes there and restarts the position at 0.
    if (index < 0 || index >= kBeatInfoSize) {
        beatInfoIndex = (beatInfoIndex + 1) % kBeatInfoSize;
        beatInfo[beatInfoIndex] = value;
    } else {
        beatInfo[index] = value;
        beatInfoIndex = 0;
    }
}

void BeatTracker2::getBeatInfo(int* size, double** ring, int* index) {
    if (size) *size = kBeatInfoSize;
    // beatInfo is never resized after construction, so this pointer lasts as long as the tracker.
    if (ring) *ring = beatInfo.data();
    if (index) *index = beatInfoIndex;
}
