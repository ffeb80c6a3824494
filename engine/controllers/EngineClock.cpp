#include "controllers/EngineClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

class MonotonicEngineClock : public EngineClock {
public:
    int64_t nowMicroseconds() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void sleepMilliseconds(uint32_t ms, const std::atomic<bool>& cancelled) override {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> guard(mutex);
        // The sleep ends at its deadline, or at once when the engine is stopping,
        // so a stop never waits out a whole period.
        condition.wait_until(guard, deadline, [&] { return cancelled.load(); });
    }

    void wake() override {
        { std::lock_guard<std::mutex> guard(mutex); }
        condition.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
};

}  // namespace

std::shared_ptr<EngineClock> EngineClock::createMonotonic() { return std::make_shared<MonotonicEngineClock>(); }
