#include "core/Thread.h"

#include "core/ScopedLock.h"

void* nativeThreadMainRoutine(void* argument) {
    Thread* thread = static_cast<Thread*>(argument);
    // start() holds this lock until the start is recorded, so run() never
    // begins before start() has returned.
    thread->lock.enterSynchronizedBlock();
    thread->lock.exitSynchronizedBlock();
    thread->run();
    return nullptr;
}

bool Thread::start() {
    ScopedLock scoped(&lock);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE) != 0) {
        pthread_attr_destroy(&attributes);
        return false;
    }
    started = pthread_create(&handle, &attributes, nativeThreadMainRoutine, this) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void Thread::join() {
    bool wasStarted;
    {
        ScopedLock scoped(&lock);
        wasStarted = started;
    }
    if (!wasStarted) return;
    // Never hold our own lock while waiting: run() may take it.
    pthread_join(handle, nullptr);
    ScopedLock scoped(&lock);
    started = false;
}

bool Thread::isStarted() {
    ScopedLock scoped(&lock);
    return started;
}
