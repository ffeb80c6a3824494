#include "mainwindow/MainWindowResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initMainWindowResources() { Q_INIT_RESOURCE(mainwindow); }

void ensureMainWindowResources() {
    static const bool registered = [] {
        initMainWindowResources();
        return true;
    }();
    (void)registered;
}
