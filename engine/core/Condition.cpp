/*
 * Wraps a pthread condition variable; wait() must be called with the bound mutex held, which
 * pthread_cond_wait releases while waiting and takes back before it returns.
 */
#include "core/Condition.h"

#include <chrono>
#include <thread>

#include "core/MutuallyExclusive.h"

Condition::Condition(MutuallyExclusive& mutex) : mutex(mutex) { pthread_cond_init(&condition, nullptr); }

Condition::~Condition() { pthread_cond_destroy(&condition); }

void Condition::notify() { pthread_cond_signal(&condition); }

void Condition::wait() { pthread_cond_wait(&condition, mutex.native()); }

void Condition::wait(unsigned long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
