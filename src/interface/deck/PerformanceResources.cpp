#include "deck/PerformanceResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initPerformanceResources() { Q_INIT_RESOURCE(performance); }

void ensurePerformanceResources() {
    static const bool registered = [] {
        initPerformanceResources();
        return true;
    }();
    (void)registered;
}
