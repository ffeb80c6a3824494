/*
 * Keeps the last kRingSize integer samples and the last kRingSize double samples of one named
 * measurement in two separate rings, each indexed by its own count modulo the ring size. addSample
 * writes a value and advances that ring's count, and the getters read the newest or largest slot
 * back. updateStats recomputes the sum, mean and standard deviation of a ring only once that ring
 * has been filled.
 */
#include "Server/stats/statistics_variable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// A null name is stored as a copy of the empty string; the class forbids copying, so each object
// frees its own copy once.
StatVariable::StatVariable(const char* name) { name_ = strdup(name ? name : ""); }

StatVariable::~StatVariable() { free(name_); }

// Worked wrap with kRingSize 100: at count 2,000,000 the sample lands in slot 0 and the count
// becomes 100 + 1 = 101, so the next write goes to slot 1 and the count never drops below a full
// ring.
void StatVariable::addSample(long long sample) {
    int_ring_[int_count_ % kRingSize] = sample;
    // The count wraps onto the same slot sequence instead of overflowing.
    int_count_ = int_count_ >= 2 * kRingSize * 10000 ? kRingSize + (int_count_ + 1) % kRingSize : int_count_ + 1;
}

void StatVariable::addSample(double sample) {
    double_ring_[double_count_ % kRingSize] = sample;
    double_count_ =
        double_count_ >= 2 * kRingSize * 10000 ? kRingSize + (double_count_ + 1) % kRingSize : double_count_ + 1;
}

int64_t StatVariable::getLatestIntSample() const {
    return int_count_ == 0 ? 0 : int_ring_[(int_count_ - 1) % kRingSize];
}

double StatVariable::getLatestDoubleSample() const {
    return double_count_ == 0 ? 0.0 : double_ring_[(double_count_ - 1) % kRingSize];
}

// Scans every slot, written or not; unwritten slots still hold their initial zero.
int64_t StatVariable::getBiggestIntSample() const {
    int64_t biggest = int_ring_[0];
    for (int i = 1; i < kRingSize; ++i)
        if (int_ring_[i] > biggest) biggest = int_ring_[i];
    return biggest;
}

namespace {

template <typename T>
void ringStats(const T* ring, double& sum, double& mean, double& deviation) {
    sum = 0;
    for (int i = 0; i < StatVariable::kRingSize; ++i) sum += (double)ring[i];
    mean = sum / StatVariable::kRingSize;
    double squares = 0;
    for (int i = 0; i < StatVariable::kRingSize; ++i) {
        const double d = (double)ring[i] - mean;
        squares += d * d;
    }
    // Divides by N, not N - 1, giving the population deviation of the ring.
    deviation = std::sqrt(squares / StatVariable::kRingSize);
}

}  // namespace

void StatVariable::updateStats() {
    // A partly filled ring is skipped, so its unwritten zeros never pull the mean down.
    if (int_count_ >= kRingSize) ringStats(int_ring_, int_sum_, int_mean_, int_deviation_);
    if (double_count_ >= kRingSize) ringStats(double_ring_, double_sum_, double_mean_, double_deviation_);
}
