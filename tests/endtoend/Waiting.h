#pragma once

#include <QTest>

#include "Patience.h"

// Lets the program run (its event loop turns) until the condition holds, for
// at most the given time on an idle machine and a plain build (longer on a
// busy machine or a sanitized build).
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, patience::scaled(milliseconds));
}
