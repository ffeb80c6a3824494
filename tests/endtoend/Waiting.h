#pragma once

#include <QTest>

// Lets the program run (its event loop turns) until the condition holds, for
// at most the given time.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, milliseconds);
}
