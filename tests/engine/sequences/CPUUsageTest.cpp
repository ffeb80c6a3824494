/*
 * Tests a service that reads the aggregate cpu line of a stat file and returns the busy share of
 * the ticks counted since its last good reading, as a truncated percentage, or -1 when the line
 * can't be read. It also tests a thread that posts that figure as CpuUsage until it is stopped.
 * Each test writes its own stat file into the test home, and the service is pointed at that path.
 */
#include <fstream>

#include "Patience.h"
#include "SequenceFixture.h"
#include "services/CPUThread.h"
#include "services/CPUUsageService.h"

namespace {

class CPUUsageTest : public SequenceFixture {
protected:
    std::string stat() { return home.path() + "/stat"; }
    // Each write replaces the whole file, so every reading sees only the text given.
    void writeStat(const std::string& text) { std::ofstream(stat()) << text; }
};

TEST_F(CPUUsageTest, LoadIsTheBusyShareOfTheTicksBetweenCalls) {
    CPUUsageService service(stat());
    // user nice system idle iowait irq softirq steal guest guest_nice
    writeStat("cpu  100 0 50 50 0 0 0 0 0 0\ncpu0 100 0 50 50 0 0 0 0 0 0\nintr 1\n");
    // The first reading is measured from zero, so the whole counter line counts.
    EXPECT_EQ(service.getCPUUsage(), 75) << "since start: 150 busy of 200";

    // Each step is measured against the one before. For example, 120 5 55 60 after 100 0 50 50 is
    // 30 busy ticks of 40, which gives 75. The four-counter line sums to 350 against 330 with 10
    // of those busy, which gives 50. A last step of 1 busy tick in 3 gives 33.
    struct Step {
        const char* what;
        const char* stat;
        int usage;
    } steps[] = {
        {"10 of 40 elapsed ticks idle", "cpu  120 5 55 60 0 0 0 0 0 0\n", 75},
        {"no tick passed: the last reading stands", "cpu  120 5 55 60 0 0 0 0 0 0\n", 75},
        {"all idle", "cpu  120 5 55 100 0 0 0 0 0 0\n", 0},
        {"waiting for disks counts as idle", "cpu  130 5 55 110 20 0 0 0 0 0\n", 25},
        {"interrupts count as busy", "cpu  130 5 55 110 20 5 5 0 0 0\n", 100},
        {"a kernel with four counters", "cpu  140 5 65 140", 50},
        {"one third busy truncated", "cpu  141 5 65 142", 33},
    };
    for (const Step& step : steps) {
        writeStat(step.stat);
        EXPECT_EQ(service.getCPUUsage(), step.usage) << step.what;
    }
}

TEST_F(CPUUsageTest, UnreadableCountersGiveMinusOneAndKeepTheBase) {
    CPUUsageService service(stat());
    writeStat("cpu  100 0 0 100 0 0 0 0\n");
    EXPECT_EQ(service.getCPUUsage(), 50);
    const char* broken[] = {"", "intr 5\n", "cpu 1 2 3\n", "cpu  1 2 x 4\n", "cpu  1 2 -3 4\n",
                            "cpu  99999999999999999999999 1 1 1\n", "cpux 1 2 3 4\n"};
    for (const char* text : broken) {
        writeStat(text);
        EXPECT_EQ(service.getCPUUsage(), -1) << "'" << text << "'";
    }
    // A file that doesn't exist gives -1 as well.
    EXPECT_EQ(CPUUsageService(home.path() + "/missing").getCPUUsage(), -1);
    // Measured against the 100 busy and 100 idle ticks of the last good reading, 40 idle ticks and
    // no busy ones give 0. So the broken readings never became the base.
    writeStat("cpu  100 0 0 140 0 0 0 0\n");
    EXPECT_EQ(service.getCPUUsage(), 0) << "measured from the last good reading";
}

TEST_F(CPUUsageTest, TheMachineCountersAreReadable) {
    CPUUsageService service;
    int usage = service.getCPUUsage();
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}

TEST_F(CPUUsageTest, ThreadPostsTheLoadUntilStopped) {
    // 30 busy ticks of 40 make every post 75.
    writeStat("cpu  30 0 0 10 0 0 0 0\n");
    T_StaticSingleton<ServiceManager>::Instance().setCPUUsageService(std::make_shared<CPUUsageService>(stat()));
    // isRunning is already true before start. setRunning(false) below makes a thread end without
    // posting anything.
    CPUThread thread(5);
    EXPECT_TRUE(thread.isRunning());
    ASSERT_TRUE(thread.start());
    patience::waitUntil([&] { return recorder->count(CpuUsage) >= 3; }, std::chrono::seconds(2));
    thread.stop();
    EXPECT_FALSE(thread.isRunning());
    int posted = recorder->count(CpuUsage);
    ASSERT_GE(posted, 3);
    EXPECT_EQ(recorder->of(CpuUsage).front()->getSignal(), CpuUsage);
    EXPECT_EQ(std::dynamic_pointer_cast<GenericEvent<int>>(recorder->of(CpuUsage).front())->getData(), 75);
    EXPECT_EQ(std::dynamic_pointer_cast<GenericEvent<int>>(recorder->of(CpuUsage).back())->getData(), 75)
        << "no tick passes between the later readings";
    Lock().wait(20);
    EXPECT_EQ(recorder->count(CpuUsage), posted) << "nothing after stop";

    CPUThread stopped(5);
    stopped.setRunning(false);
    ASSERT_TRUE(stopped.start());
    stopped.join();
    EXPECT_EQ(recorder->count(CpuUsage), posted);
}

}  // namespace
