/*
 * Wraps a pthread mutex made recursive, so one thread may nest Acquire calls as long as each has a
 * matching Release.
 */
#include "core/MutuallyExclusive.h"

MutuallyExclusive::MutuallyExclusive() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

MutuallyExclusive::~MutuallyExclusive() { pthread_mutex_destroy(&mutex); }

void MutuallyExclusive::Acquire() { pthread_mutex_lock(&mutex); }

void MutuallyExclusive::Release() { pthread_mutex_unlock(&mutex); }
