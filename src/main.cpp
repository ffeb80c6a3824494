#include <cstdlib>
#include <memory>

#include <QSplashScreen>
#include <QTranslator>

#include "QuillamapInterface.h"
#include "common/LumivaneApplication.h"
#include "common/ProgramShutdown.h"
#include "common/ProgramStartup.h"
#include "common/TerminationSignalWatcher.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "BuildInfo.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int runProgram(int argc, char* argv[]) {
    registerResources();
    LumivaneApplication application(argc, argv);
    setApplicationIdentity(application);
    bool translated = false;
    QTranslator* translator = installTranslator(translated);

    auto model = std::make_shared<Application>(argc > 0 ? argv[0] : "");
    initServicesAndPlugins(model);
    logStartupLines(kBuildRevision, kBuildDate);
    if (!translated)
        T_StaticSingleton<Trace>::Instance().UserLog("The translation catalogue quillamap_en is missing; texts stay in English");

    TerminationSignalWatcher signalWatcher;
    if (!checkScreenResolution()) {
        T_StaticSingleton<ServiceManager>::Instance().stop();
        delete translator;
        return EXIT_FAILURE;
    }
    setupTextCodecs();

    ProgramShutdown shutdown;
    shutdown.setTranslator(translator);
    shutdown.setApplication(model);
    model.reset();
    shutdown.setMainWindow(std::make_unique<QuillamapInterface>());
    QWidget* window = shutdown.getMainWindow();
    signalWatcher.watch(window);

    int exitCode = 0;
    {
        QSplashScreen splash(createSplashPixmap());
        splash.show();
        loadStyleSheets(window);
        application.installEventFilter(window);
        postApplicationGeometryRequest(window);
        window->show();
        splash.close();
        // The splash screen lets events through while it waits to be shown: a
        // stop asked for meanwhile has closed the window already, and the main
        // loop, which would forget that request, must not start.
        if (signalWatcher.lastSignal() == 0) exitCode = application.exec();
    }
    application.removeEventFilter(window);
    shutdown.shutDown();
    return exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    // First, so that a stop asked for at any time ends in an orderly shutdown.
    TerminationSignalWatcher::install();
    int exitCode = runProgram(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for once the program has shut down, while the plug-ins
    // are still loaded as they were for the whole run: what they keep for the
    // life of the process would look lost once the registry unloads them at exit.
    __lsan_do_leak_check();
#endif
    return exitCode;
}
