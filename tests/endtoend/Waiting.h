#pragma once

#include <QElapsedTimer>
#include <QTest>

// Lets the program run (its event loop turns) until the condition holds, for
// at most the given time and at most one round per 10 ms of it.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    const int rounds = milliseconds / 10 + 1;
    for (int round = 0; round < rounds; ++round) {
        if (condition()) return true;
        if (timer.elapsed() > milliseconds) break;
        QTest::qWait(10);
    }
    return condition();
}
