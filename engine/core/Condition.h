#pragma once

#include <pthread.h>

class MutuallyExclusive;

// A condition variable bound to one mutex. wait(ms) is a plain sleep: it neither
// needs nor releases the mutex and is not woken by notify().
class Condition {
public:
    explicit Condition(MutuallyExclusive& mutex);
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    void notify();
    void wait();
    void wait(unsigned long ms);

private:
    MutuallyExclusive& mutex;
    pthread_cond_t condition;
};
