#pragma once

// The base of the process-wide objects: X derives from T_StaticSingleton<X> and
// X::Instance() is built on first use (thread-safe) and destroyed at exit in the
// reverse order of construction.
template <typename T>
class T_StaticSingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    T_StaticSingleton() = default;
    ~T_StaticSingleton() = default;

private:
    T_StaticSingleton(const T_StaticSingleton&) = delete;
    T_StaticSingleton& operator=(const T_StaticSingleton&) = delete;
};
