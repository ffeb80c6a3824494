/*
 * Tests the threading and timing helpers: Lock, ScopedLock and MutuallyExclusive; Lock's wait and
 * notify; Thread start, join and run; SimpleTimer; and TimeCalculator dump output. It also covers
 * the bit-field and file-extension helpers and T_StaticSingleton. Mutex state is probed from a
 * second thread with pthread_mutex_trylock on the native handle, and printed output is captured
 * through open_memstream.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Lock.h"
#include "core/MilliSecClock.h"
#include "core/PluginHostTools.h"
#include "core/ScopedLock.h"
#include "core/SimpleTimer.h"
#include "core/T_StaticSingleton.h"
#include "core/Thread.h"
#include "core/TimeCalculator.h"

namespace {

// Whether another thread could take the mutex right now (and gives it back).
bool freeForOtherThread(MutuallyExclusive& mutex) {
    int result = -1;
    std::thread other([&] {
        // Tries from a separate thread because a recursive mutex would let its owner's thread lock
        // it again. Unlocking straight away leaves the probe without effect.
        result = pthread_mutex_trylock(mutex.native());
        if (result == 0) pthread_mutex_unlock(mutex.native());
    });
    other.join();
    return result == 0;
}

// Acquired twice, the mutex stays held until the second Release.
TEST(LockTest, RecursiveLockIsFreeOnlyAfterAsManyReleases) {
    MutuallyExclusive mutex;
    mutex.Acquire();
    mutex.Acquire();
    EXPECT_FALSE(freeForOtherThread(mutex));
    mutex.Release();
    EXPECT_FALSE(freeForOtherThread(mutex)) << "still held once";
    mutex.Release();
    EXPECT_TRUE(freeForOtherThread(mutex));
}

TEST(LockTest, ScopedLocksNestOnOneThreadAndBlockOthers) {
    Lock lock;
    std::atomic<bool> otherGotIt{false};
    std::thread other;
    {
        ScopedLock outer(&lock);
        {
            ScopedLock inner(&lock);  // re-entry must not block
        }
        // other blocks in its ScopedLock until outer leaves its scope, because this thread still
        // holds the lock.
        other = std::thread([&] {
            ScopedLock scoped(&lock);
            otherGotIt = true;
        });
        // Nothing to assert with a clock here; the other thread can only get in after us.
        EXPECT_FALSE(otherGotIt.load());
    }
    other.join();
    EXPECT_TRUE(otherGotIt.load());
}

// Even with notify called constantly, wait(100) must return no earlier than 100 ms and keep the
// lock throughout, so other cannot get in during it.
TEST(LockTest, TimedWaitIsASleepThatKeepsTheLockAndIgnoresNotify) {
    Lock lock;
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        while (!stop) {
            lock.notify();
            std::this_thread::yield();
        }
    });
    std::atomic<bool> otherGotIt{false};
    std::thread other;

    SimpleTimer timer;
    lock.enterSynchronizedBlock();
    other = std::thread([&] {
        ScopedLock scoped(&lock);
        otherGotIt = true;
    });
    lock.wait(100);
    int64_t slept = timer.microSecSinceStartPeek();
    bool gotInDuringSleep = otherGotIt.load();
    lock.exitSynchronizedBlock();
    other.join();
    stop = true;
    notifier.join();

    EXPECT_GE(slept, 100 * 1000) << "woken early";
    EXPECT_FALSE(gotInDuringSleep) << "the sleep must not release the lock";

    // Nor does it need the lock at all.
    lock.wait(1);
}

// Unlike the timed form, the untimed wait is woken by notify. The test expects it to release the
// lock while waiting so the waker can enter; checking ready in a loop covers the waker having run
// first.
TEST(LockTest, WaitAndNotifyWakeAWaiter) {
    Lock lock;
    bool ready = false;
    std::thread waker([&] {
        ScopedLock scoped(&lock);
        ready = true;
        lock.notify();
    });
    {
        ScopedLock scoped(&lock);
        while (!ready) lock.wait();
    }
    waker.join();
    EXPECT_TRUE(ready);
}

class RecordingThread : public Thread {
public:
    using Thread::Thread;
    // isStarted is read from inside run and asserted true, so start must mark the thread started
    // before run can begin.
    void run() override {
        sawStarted = isStarted();
        runs.fetch_add(1);
    }
    bool sawStarted = false;
    std::atomic<int> runs{0};
};

TEST(ThreadTest, RunSeesThatStartHasReturned) {
    // Repeated because the race between start returning and run beginning may only show on some
    // runs.
    for (int attempt = 0; attempt < 50; ++attempt) {
        RecordingThread thread;
        ASSERT_TRUE(thread.start());
        thread.join();
        ASSERT_TRUE(thread.sawStarted) << "attempt " << attempt;
        ASSERT_EQ(thread.runs.load(), 1);
    }
}

TEST(ThreadTest, JoinWithoutStartOrTwiceReturnsAtOnce) {
    RecordingThread never(1);
    never.join();
    EXPECT_EQ(never.runs.load(), 0);

    RecordingThread twice;
    ASSERT_TRUE(twice.start());
    twice.join();
    // After join the thread reads as not started, a second join returns at once, and start works
    // again.
    EXPECT_FALSE(twice.isStarted());
    twice.join();
    EXPECT_EQ(twice.runs.load(), 1);

    // Joined threads may be started again.
    ASSERT_TRUE(twice.start());
    twice.join();
    EXPECT_EQ(twice.runs.load(), 2);
}

// The worker pattern: check the running flag under the lock, sleep a period,
// stop takes effect within one period.
class Worker : public Thread {
public:
    // running is read under the lock and the lock released before the 1 ms sleep, so stop never
    // waits out a period. The worker sees the change at its next check.
    void run() override {
        for (;;) {
            lock.enterSynchronizedBlock();
            bool keepGoing = running;
            lock.exitSynchronizedBlock();
            if (!keepGoing) return;
            periods.fetch_add(1);
            lock.wait(1);
        }
    }
    void stop() {
        ScopedLock scoped(&lock);
        running = false;
    }
    std::atomic<int> periods{0};

private:
    bool running = true;
};

TEST(ThreadTest, WorkerStopsAfterStopAndJoin) {
    Worker worker;
    ASSERT_TRUE(worker.start());
    while (worker.periods.load() < 3) std::this_thread::yield();
    worker.stop();
    worker.join();  // returns within one period of the stop
    EXPECT_FALSE(worker.isStarted());
    EXPECT_GE(worker.periods.load(), 3);
}

// Peek reports elapsed microseconds without moving the start. microSecSinceStart also moves the
// start, so an immediate second call returns less.
TEST(SimpleTimerTest, PeekLeavesTheStartAndRestartMovesIt) {
    SimpleTimer timer;
    int64_t start = timer.getStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int64_t first = timer.microSecSinceStartPeek();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int64_t second = timer.microSecSinceStartPeek();
    EXPECT_GE(first, 2000);
    EXPECT_GT(second, first);
    EXPECT_EQ(timer.getStart(), start);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int64_t sinceStart = timer.microSecSinceStart();
    int64_t again = timer.microSecSinceStart();
    EXPECT_GE(sinceStart, 50000);
    EXPECT_LT(again, sinceStart) << "the first call must have moved the start";
    EXPECT_GT(timer.getStart(), start);
}

// fclose flushes and finalises buffer and size, so the text is read only afterwards; the buffer
// comes from open_memstream's allocation and is freed here.
std::string captured(const std::function<void(FILE*)>& write) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    write(file);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Four characters packed high byte first; the dumps print them as the effect name BLIT.
constexpr int kBlitTag = ('B' << 24) | ('L' << 16) | ('I' << 8) | 'T';

// With no calls, the time per call and frame rate both print as zero.
TEST(TimeCalculatorTest, DumpWithoutCallsReportsZeros) {
    TimeCalculator calculator;
    EXPECT_EQ(captured([&](FILE* f) { calculator.dump(f, kBlitTag); }),
              "called 0 in 0 millisec. Effect name : BLIT\n"
              "Time for 1 call : 0.000000 millisec, frame rate : 0.000000 /sec\n");
    EXPECT_EQ(captured([&](FILE* f) { calculator.dumpTime(f, kBlitTag); }),
              "Init Effect, effect name : BLIT init time : 0\n");
}

TEST(TimeCalculatorTest, DumpAfterMeasuredCallsReportsAverageAndRate) {
    MilliSecClock clock;
    TimeCalculator calculator(&clock);
    calculator.begin();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    calculator.end();
    calculator.begin();
    calculator.end();
    ASSERT_EQ(calculator.getCount(), 2);
    int total = calculator.getTotal();
    ASSERT_GE(total, 20);

    double average = total / 2.0;
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "called 2 in %d millisec. Effect name : BLIT\n"
                  "Time for 1 call : %f millisec, frame rate : %f /sec\n",
                  total, average, 1000.0 / average);
    EXPECT_EQ(captured([&](FILE* f) { calculator.dump(f, kBlitTag); }), expected);
}

// Bit n lives in word n/32 at position n%32, so bit 37 goes to word 1 with mask 1<<5. Setting
// touches only that bit, and clearing in an all-ones array leaves every other bit set.
TEST(PluginHostToolsTest, SetBitFieldTouchesOneBitOfOneWord) {
    struct Case {
        int bit;
        int word;
        unsigned mask;
    };
    const Case cases[] = {{0, 0, 1u}, {31, 0, 0x80000000u}, {32, 1, 1u}, {37, 1, 1u << 5}, {95, 2, 0x80000000u}};
    for (const Case& test : cases) {
        int words[3] = {0, 0, 0};
        SetBitField(words, test.bit, 1);
        for (int w = 0; w < 3; ++w) {
            unsigned expected = w == test.word ? test.mask : 0u;
            EXPECT_EQ(static_cast<unsigned>(words[w]), expected) << "bit " << test.bit << " word " << w;
        }
        EXPECT_EQ(GetBitField(words, test.bit), 1) << "bit " << test.bit;
        // Checks bit+1, wrapping 95 round to 0 to stay within the 96 bits.
        EXPECT_EQ(GetBitField(words, test.bit + 1 < 96 ? test.bit + 1 : 0), 0) << "neighbour of bit " << test.bit;

        int full[3] = {-1, -1, -1};
        SetBitField(full, test.bit, 0);
        for (int w = 0; w < 3; ++w) {
            unsigned expected = w == test.word ? ~test.mask : ~0u;
            EXPECT_EQ(static_cast<unsigned>(full[w]), expected) << "clearing bit " << test.bit << " word " << w;
        }
        EXPECT_EQ(GetBitField(full, test.bit), 0) << "bit " << test.bit;
    }
}

// The name matches when everything from its last dot equals the extension, ignoring case.
// "lib.so.old" and "dir.so/rastrix" fail because their last dot starts ".old" and ".so/rastrix";
// empty and null names give false.
TEST(PluginHostToolsTest, FileIsExtensionComparesTheLastDotIgnoringCase) {
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {"rastrix.so", true},       {"Rastrix.SO", true},  {"lib.so.old", false}, {"noextension", false},
        {"archive.tar.so", true},   {".so", true},         {"rastrix.sox", false}, {"rastrix.", false},
        {"dir.so/rastrix", false},  {"", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FileIsExtension(test.name, ".so"), test.expected) << "name \"" << test.name << "\"";
    EXPECT_TRUE(FileIsExtension("plugin.DyLib", ".dylib"));
    EXPECT_FALSE(FileIsExtension(nullptr, ".so"));
}

class CountedSingleton : public T_StaticSingleton<CountedSingleton> {
public:
    // Counts constructions across all threads.
    static std::atomic<int> built;
    CountedSingleton() { built.fetch_add(1); }
};
std::atomic<int> CountedSingleton::built{0};

// Eight threads race on first use; there must be exactly one construction, and every thread must
// get the same address.
TEST(StaticSingletonTest, BuiltOnceOnFirstUseFromAnyThread) {
    std::vector<std::thread> threads;
    std::atomic<CountedSingleton*> seen[8] = {};
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &CountedSingleton::Instance(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(CountedSingleton::built.load(), 1);
    for (auto& pointer : seen) EXPECT_EQ(pointer.load(), &CountedSingleton::Instance());
}

}  // namespace
