/*
 * Keeps heap-allocated StatVariable objects in order, owned by Statistics and deleted by
 * releaseAll or the destructor; a variable's index is its position. Samples with an index out of
 * range are ignored. TrellNetStatisticsLine formats variables 0 and 1 into one summary line.
 */
#include "Server/stats/statistics.h"

#include <cstdio>
#include <new>

int Statistics::addVariable(const char* name) {
    // When allocation fails nothing is added and the returned count is unchanged.
    StatVariable* v = new (std::nothrow) StatVariable(name);
    if (v) variables_.push_back(v);
    return count();
}

void Statistics::addSample(int index, long long sample) {
    if (StatVariable* v = variable(index)) v->addSample(sample);
}

void Statistics::addSample(int index, double sample) {
    if (StatVariable* v = variable(index)) v->addSample(sample);
}

void Statistics::updateStats() {
    for (StatVariable* v : variables_) v->updateStats();
}

void Statistics::releaseAll() {
    for (StatVariable* v : variables_) delete v;
    variables_.clear();
}

bool TrellNetStatisticsLine(const Statistics& stats, char* out, size_t size) {
    const StatVariable* exec = stats.variable(0);
    const StatVariable* frames = stats.variable(1);
    if (!exec || !frames || !out || size == 0) return false;
    // Integer statistics are used when a variable holds any integer sample, else the double ones.
    const bool execInt = exec->intCount() > 0, framesInt = frames->intCount() > 0;
    const long long biggest = (long long)frames->getBiggestIntSample();
    // The biggest gap is printed in whole milliseconds, and a gap above 400999 microseconds is
    // flagged.
    snprintf(out, size,
             "Trell-Net exec time = %08.1f microsec variance = %06.1f Inter frame time = %08.1f microsec variance = "
             "%07.1f Biggest inter time = %04ld millisec %s\n",
             execInt ? exec->intMean() : exec->doubleMean(), execInt ? exec->intDeviation() : exec->doubleDeviation(),
             framesInt ? frames->intMean() : frames->doubleMean(),
             framesInt ? frames->intDeviation() : frames->doubleDeviation(), (long)(biggest / 1000),
             biggest > 400999 ? "******* Too long delay between 2 frames" : "");
    return true;
}
