#pragma once

#include <cstdint>

// One measured quantity: the last 100 samples in a ring, with their mean and
// standard deviation computed on demand.
class StatVariable {
public:
    static constexpr int kRingSize = 100;

    explicit StatVariable(const char* name);
    ~StatVariable();
    StatVariable(const StatVariable&) = delete;
    StatVariable& operator=(const StatVariable&) = delete;

    void addSample(long long sample);
    void addSample(double sample);
    int64_t getLatestIntSample() const;
    double getLatestDoubleSample() const;
    int64_t getBiggestIntSample() const;
    // Means and deviations change only once a ring is full.
    void updateStats();

    int intCount() const { return int_count_; }
    int doubleCount() const { return double_count_; }
    double intMean() const { return int_mean_; }
    double intDeviation() const { return int_deviation_; }
    double doubleMean() const { return double_mean_; }
    double doubleDeviation() const { return double_deviation_; }
    const char* name() const { return name_; }

private:
    int64_t int_ring_[kRingSize] = {};
    int int_count_ = 0;
    double int_sum_ = 0, int_mean_ = 0, int_deviation_ = 0;
    double double_ring_[kRingSize] = {};
    int double_count_ = 0;
    double double_sum_ = 0, double_mean_ = 0, double_deviation_ = 0;
    char* name_ = nullptr;
};
