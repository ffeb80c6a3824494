#pragma once

#include <cstddef>
#include <vector>

#include "Server/stats/statistics_variable.h"

// Named measured quantities of the per-frame work.
class Statistics {
public:
    Statistics() = default;
    ~Statistics() { releaseAll(); }
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    // The new number of variables (the new one's index is that minus 1).
    int addVariable(const char* name);
    void addSample(int index, long long sample);
    void addSample(int index, double sample);
    void incSampleCount() { ++sample_count_; }
    int getSampleCount() const { return sample_count_; }
    void updateStats();
    void releaseAll();
    int count() const { return (int)variables_.size(); }
    StatVariable* variable(int index) const {
        return index >= 0 && index < count() ? variables_[(size_t)index] : nullptr;
    }

private:
    std::vector<StatVariable*> variables_;
    int sample_count_ = 0;
};

// The summary line of the frame statistics: variable 0 the processing time and
// variable 1 the time between frames, both in microseconds. False when the two
// variables do not exist.
bool TrellNetStatisticsLine(const Statistics& stats, char* out, size_t size);
