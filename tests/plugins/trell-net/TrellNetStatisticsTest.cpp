// Frame statistics: the ring of the last 100 samples and the summary line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Server/stats/statistics.h"

// Means and deviations stay 0 until the ring of 100 slots is full. After that the ring holds only
// the latest 100 samples.
TEST(TrellNetStatistics, MeansAndDeviationsWaitForAFullRingAndThenFollowTheLast100) {
    StatVariable v("x");
    // Sample number i is stored as i + 1 here, so the first 99 values are 1..99.
    for (int i = 0; i < 99; ++i) v.addSample((long long)(i + 1));
    v.updateStats();
    EXPECT_EQ(0.0, v.intMean()) << "before 100 samples";
    EXPECT_EQ(0.0, v.intDeviation());
    for (int i = 99; i < 150; ++i) v.addSample((long long)i);
    v.updateStats();
    // Slots hold samples 50..149 (the values 50..149 except the first 99 which were i + 1).
    double sum = 0;
    // Samples 50..98 were stored as 51..99 and samples 99..149 as 99..149. Their sum divided by
    // 100 is the expected mean.
    for (int i = 50; i < 99; ++i) sum += i + 1;
    for (int i = 99; i < 150; ++i) sum += i;
    EXPECT_DOUBLE_EQ(sum / 100, v.intMean());
    EXPECT_EQ(149, v.getLatestIntSample());
    EXPECT_EQ(149, v.getBiggestIntSample());
    // Only integer samples were added, so the floating latest sample is still 0.
    EXPECT_EQ(0.0, v.getLatestDoubleSample()) << "no floating sample yet";
}

TEST(TrellNetStatistics, DeviationIsThePopulationDeviationOfTheRing) {
    StatVariable v("x");
    // Alternating 10 and 30 puts every sample 10 away from the mean of 20. The deviation is
    // therefore exactly 10, as it divides by n; dividing by n - 1 would give about 10.05.
    for (int i = 0; i < 100; ++i) v.addSample((long long)(i % 2 ? 30 : 10));
    v.updateStats();
    EXPECT_DOUBLE_EQ(20.0, v.intMean());
    EXPECT_DOUBLE_EQ(10.0, v.intDeviation());
    StatVariable d("y");
    for (int i = 0; i < 100; ++i) d.addSample(2.5);
    d.updateStats();
    EXPECT_DOUBLE_EQ(2.5, d.doubleMean());
    EXPECT_DOUBLE_EQ(0.0, d.doubleDeviation());
}

TEST(TrellNetStatistics, SamplesForUnknownVariablesAreIgnored) {
    Statistics s;
    // addVariable returns the new count of variables, so the valid sample indexes are 0 and 1.
    EXPECT_EQ(1, s.addVariable("Processing Time"));
    EXPECT_EQ(2, s.addVariable("global FPS"));
    // Indexes 2 and -1 name no variable, so both samples are dropped and variable 0 stays empty.
    s.addSample(2, 5LL);
    s.addSample(-1, 5LL);
    EXPECT_EQ(0, s.variable(0)->intCount());
    EXPECT_EQ(nullptr, s.variable(2));
}

TEST(TrellNetStatistics, SummaryLineFormatAndTheLongDelayWarning) {
    struct Case {
        long long biggestInterFrame;
        const char* expected;
    };
    const Case cases[] = {
        {401000,
         "Trell-Net exec time = 000250.0 microsec variance = 0050.0 Inter frame time = 028958.0 microsec variance = "
         "37391.6 Biggest inter time = 0401 millisec ******* Too long delay between 2 frames\n"},
        {400999,
         "Trell-Net exec time = 000250.0 microsec variance = 0050.0 Inter frame time = 028958.0 microsec variance = "
         "37391.5 Biggest inter time = 0400 millisec \n"},
    };
    // 99 frames 25.2 ms apart and one long gap: mean 28958, deviation about 37391.6.
    for (const Case& c : cases) {
        // Processing samples alternate 200 and 300, giving a mean of 250 and a deviation of 50.
        // Inter-frame samples are 99 x 25200 plus one gap, so 2494800 + 401000 = 2895800, and /100
        // gives 28958. The biggest gap is shown in whole milliseconds, truncated: 400999 shows as
        // 0400 without the warning, 401000 as 0401 with it.
        Statistics s;
        s.addVariable("Processing Time");
        s.addVariable("global FPS");
        for (int i = 0; i < 100; ++i) {
            s.addSample(0, (long long)(i % 2 ? 300 : 200));
            s.addSample(1, i == 42 ? c.biggestInterFrame : 25200LL);
            s.incSampleCount();
        }
        s.updateStats();
        char line[512];
        ASSERT_TRUE(TrellNetStatisticsLine(s, line, sizeof line));
        EXPECT_EQ(std::string(c.expected), line) << "biggest " << c.biggestInterFrame;
    }
}
