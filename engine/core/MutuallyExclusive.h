#pragma once

#include <pthread.h>

// A recursive POSIX mutex: the owning thread may lock it again.
class MutuallyExclusive {
public:
    MutuallyExclusive();
    ~MutuallyExclusive();
    MutuallyExclusive(const MutuallyExclusive&) = delete;
    MutuallyExclusive& operator=(const MutuallyExclusive&) = delete;

    void Acquire();
    void Release();
    pthread_mutex_t* native() { return &mutex; }

private:
    pthread_mutex_t mutex;
};
