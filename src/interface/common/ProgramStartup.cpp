#include "common/ProgramStartup.h"

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "QuillamapInterface.h"
#include "common/LumivaneApplication.h"
#include "common/ModalDialogs.h"
#include "common/NameOrder.h"
#include "common/ProgramShutdown.h"
#include "common/StyleSheetFile.h"
#include "common/TerminationSignalWatcher.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "core/EventBus.h"
#include "core/LoggerServiceImpl.h"
#include "core/MemoryArenas.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "services/TrellScriptServiceWrapper.h"

// Outside any namespace, as the resource initialiser requires.
static void initLumivaneResources() { Q_INIT_RESOURCE(lumivane); }

namespace {

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// Firmware names are short; anything longer is not a model name.
const size_t kMaxModelBytes = 256;
const size_t kMaxWideTextBytes = 16384;

std::string readFirstLine(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return std::string();
    char buffer[kMaxModelBytes + 1] = {0};
    size_t read = std::fread(buffer, 1, kMaxModelBytes, file);
    std::fclose(file);
    std::string text(buffer, strnlen(buffer, read));
    size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

void registerResources() { initLumivaneResources(); }

void setApplicationIdentity(QCoreApplication& application) {
    application.setOrganizationDomain(kOrganisationDomain);
    application.setOrganizationName(kOrganisationName);
    application.setApplicationName(kApplicationName);
    application.setApplicationVersion(kApplicationVersion);
}

QTranslator* installTranslator(bool& loaded) {
    auto* translator = new QTranslator();
    loaded = translator->load("quillamap_en", ":/QuillamapInterface/quillamap");
    QCoreApplication::installTranslator(translator);
    return translator;
}

int initServicesAndPlugins(const std::shared_ptr<Application>& application) {
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    services.initServices(application);
    // A plug-in's start may hold the GUI thread; a second closing signal then
    // ends the program from its handler, which can tell only a file open already.
    if (auto logger = std::dynamic_pointer_cast<LoggerServiceImpl>(T_StaticSingleton<Trace>::Instance().getLogger()))
        TerminationSignalWatcher::logTo(logger->getLogFilePath());
    return services.initPluginRegistry();
}

void logStartupLines(const char* revision, const char* buildDate) {
    std::wstring model = getMachineModel();
    trace().UserLog("Machine model: %ls", model.c_str());
    trace().UserLog("---------------------------------------------------");
    trace().UserLog("Application with git revision: %s", revision ? revision : "");
    trace().UserLog("build date: %s", buildDate ? buildDate : "");
    trace().UserLog("version: %s %s %s \n", kOrganisationName, kApplicationName, kApplicationVersion);
}

std::wstring getMachineModel() {
    // PCs report the product through DMI, boards through the device tree.
    std::string model = readFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (model.empty()) model = readFirstLine("/sys/firmware/devicetree/base/model");
    return toWideString(model);
}

std::wstring toWideString(const std::string& utf8) {
    size_t length = std::min(utf8.size(), kMaxWideTextBytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(length)).toStdWString();
}

bool hasLargeEnoughScreen(const QList<QRect>& screens) {
    for (const QRect& screen : screens)
        if (screen.width() >= kMinimumScreenWidth && screen.height() >= kMinimumScreenHeight) return true;
    return false;
}

bool checkScreenResolution() {
    QList<QRect> geometries;
    for (QScreen* screen : QGuiApplication::screens()) geometries.append(screen->geometry());
    if (hasLargeEnoughScreen(geometries)) return true;
    trace().UserError("Application failed to start because the screen resolution is less then the required 1280x768.");
    ModalDialogs::critical(nullptr, QObject::tr("Resoulution too small"),
                           QObject::tr("Display resolution required is 1280x768 or above"));
    return false;
}

void setupTextCodecs() {
    // Qt reads and writes UTF-8 already; the C library's wide-character
    // conversions of the log lines follow the locale, so it must speak UTF-8 too.
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        trace().UserError("The UTF-8 locale is not available; log lines keep the locale's '%s'", codeset ? codeset : "");
}

QPixmap createSplashPixmap() {
    QImage image(kSplashImage);
    if (image.isNull()) {
        trace().UserError("The splash picture %s is missing; a plain one is shown", kSplashImage);
        image = QImage(480, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(36, 36, 36));
    }
    QPainter painter(&image);
    painter.setPen(QColor(255, 255, 255, 255));
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    painter.drawText(10, image.height() - 30, QObject::tr("Starting application..."));
    painter.drawText(10, image.height() - 10, QString("%1 %2").arg(kApplicationName, kApplicationVersion));
    painter.end();
    return QPixmap::fromImage(image);
}

QString joinStyleSheets(const QString& mainSheet, const QString& platformSheet) {
    QString main;
    if (!StyleSheetFile::read(mainSheet, main)) {
        trace().UserError("\n\n\n\n\n ***************** ERROR: Couldn't open stylesheet file!!!! **************** \n\n\n\n");
        return QString();
    }
    QString platform;
    if (StyleSheetFile::read(platformSheet, platform))
        main += platform;
    else
        trace().UserError(
            "\n\n\n\n\n ***************** ERROR: Couldn't open platform specific stylesheet file!!!! "
            "**************** \n\n\n\n");
    return main;
}

void loadApplicationStyleSheet() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) return;
    QString dialogs;
    if (StyleSheetFile::read(kDialogStyleSheet, dialogs)) {
        // Setting the same sheet again would only repolish every widget.
        if (application->styleSheet() != dialogs) application->setStyleSheet(dialogs);
    } else
        trace().UserError("The dialogs style sheet %s is missing; dialogs and menus keep the platform's look",
                          kDialogStyleSheet);
}

void loadStyleSheets(QWidget* window) {
    if (!window) return;
    loadApplicationStyleSheet();
    QString sheet = joinStyleSheets(kMainStyleSheet, kPlatformStyleSheet);
    if (!sheet.isEmpty()) window->setStyleSheet(sheet);
}

void postApplicationGeometryRequest(QWidget* window) {
    if (!window) return;
    QRect available;
    if (QScreen* screen = QGuiApplication::primaryScreen()) available = screen->availableGeometry();
    QSize minimum = window->minimumSize();
    T_StaticSingleton<EventBus>::Instance().postEvent(new LoadApplicationGeometryEvent(
        LoadApplicationGeometry, available.width(), available.height(), minimum.width(), minimum.height()));
}

int runProgram(int argc, char* argv[], const char* revision, const char* buildDate,
               const std::function<void(QWidget& window)>& whenRunning) {
    // Before the program starts its threads, each of which would take an arena.
    MemoryArenas::bound();
    // From here until the open below has run whole, a close saves nothing.
    PendingClose::openingBegins();
    registerResources();
    LumivaneApplication application(argc, argv);
    setApplicationIdentity(application);
    bool translated = false;
    QTranslator* translator = installTranslator(translated);

    auto model = std::make_shared<Application>(argc > 0 ? argv[0] : "");
    initServicesAndPlugins(model);
    logStartupLines(revision, buildDate);
    if (!translated)
        trace().UserLog("The translation catalogue quillamap_en is missing; texts stay in English");

    TerminationSignalWatcher signalWatcher;
    // The plug-in's abort only raises a flag, which a signal handler may do.
    if (auto scripts = T_StaticSingleton<ServiceManager>::Instance().getTrellScriptService())
        TerminationSignalWatcher::callOnSignal(scripts->getAbortEntry());
    if (!checkScreenResolution()) {
        T_StaticSingleton<ServiceManager>::Instance().stop();
        delete translator;
        return EXIT_FAILURE;
    }
    setupTextCodecs();
    NameOrder::useForQtViews();

    ProgramShutdown shutdown;
    shutdown.setTranslator(translator);
    shutdown.setApplication(model);
    model.reset();
    loadApplicationStyleSheet();
    shutdown.setMainWindow(std::make_unique<QuillamapInterface>());
    QWidget* window = shutdown.getMainWindow();
    signalWatcher.watch(window);

    int exitCode = 0;
    {
        QSplashScreen splash(createSplashPixmap());
        splash.show();
        // The splash screen lets events through while it waits to be shown: a
        // stop asked for meanwhile has closed the window already. The rest of
        // the start would only hold the close up (the style sheets alone
        // re-polish every widget), and the main loop, which would forget that
        // request, must not start.
        if (signalWatcher.lastSignal() == 0) {
            loadStyleSheets(window);
            application.installEventFilter(window);
            postApplicationGeometryRequest(window);
            window->show();
            splash.close();
            // Without a window manager (the virtual display) nothing gives the
            // window the keyboard, and its window-wide shortcuts (Alt+Left/Right
            // switch modes) would never fire.
            window->activateWindow();
            // The project was read, the sequence grid filled and the window's
            // layout restored on this thread, all before the loop's first turn:
            // from then on a close writes what a close writes.
            QTimer::singleShot(0, window, [] { PendingClose::openedWhole(); });
            if (whenRunning) QTimer::singleShot(0, window, [window, &whenRunning] { whenRunning(*window); });
        }
        if (signalWatcher.lastSignal() == 0) exitCode = application.exec();
    }
    application.removeEventFilter(window);
    // However the loop ended (or never began), the close decides here at the
    // latest whether the open ran whole.
    PendingClose::closeBegins();
    shutdown.shutDown();
    return exitCode;
}
