#pragma once

#include <memory>
#include <mutex>

// The one implementation of an interface that a layer calls while the layer
// above provides it: the composition root installs it (or null again), and
// callers on any thread take a share of what is installed now.
template <typename Interface>
class InstalledOne {
public:
    static void install(const std::shared_ptr<Interface>& one) {
        std::lock_guard<std::mutex> hold(lock());
        slot() = one;
    }
    static std::shared_ptr<Interface> get() {
        std::lock_guard<std::mutex> hold(lock());
        return slot();
    }

private:
    static std::mutex& lock() {
        static std::mutex mutex;
        return mutex;
    }
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> installed;
        return installed;
    }
};
