#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class Application;
class QCoreApplication;
class QTranslator;
class QWidget;

// The steps main takes to start the program, each used once, in this order.

inline constexpr const char* kOrganisationName = "Zandrel";
inline constexpr const char* kOrganisationDomain = "zandrel.example";
inline constexpr const char* kApplicationName = "Lumivane";
inline constexpr const char* kApplicationVersion = "1.2";
inline constexpr int kMinimumScreenWidth = 1280;
inline constexpr int kMinimumScreenHeight = 768;

// The style sheets of the whole window, in the compiled-in resources.
inline constexpr const char* kMainStyleSheet = ":/Stylesheets/Stylesheets/Zandrel_stylesheet.qss";
inline constexpr const char* kPlatformStyleSheet = ":/Stylesheets/Stylesheets/Linux_Zandrel_stylesheet.qss";
// Dialogs, message boxes and menus: given to the whole application, so that
// those made without a parent look like the window too.
inline constexpr const char* kDialogStyleSheet = ":/Stylesheets/Stylesheets/ZandrelDialogsStylesheet.qss";
inline constexpr const char* kSplashImage = ":/Images/Images/splash.png";

// The compiled-in resources of the program; registering twice is harmless.
void registerResources();

// Organisation and application names and version, read by QSettings and the texts.
void setApplicationIdentity(QCoreApplication& application);

// Loads "quillamap_en" and installs it. The translator is returned even when
// the catalogue is missing (loaded false): texts then stay as written.
QTranslator* installTranslator(bool& loaded);

// Creates the in-process services with the model, then loads the plug-ins and
// binds their services; each missing one has been logged. The failure mask.
int initServicesAndPlugins(const std::shared_ptr<Application>& application);

// The machine, the build and the version, for the log.
void logStartupLines(const char* revision, const char* buildDate);

// The product name of the machine as the firmware reports it; empty when unknown.
std::wstring getMachineModel();
std::wstring toWideString(const std::string& utf8);

// True when one of the screens (full geometries, in index order) is at least
// 1280 by 768.
bool hasLargeEnoughScreen(const QList<QRect>& screens);
// False, after logging and telling the user, when no screen is large enough;
// the program must then end.
bool checkScreenResolution();

// Texts in and out of the program are UTF-8.
void setupTextCodecs();

// The splash picture with its two lines of text.
QPixmap createSplashPixmap();

// The main sheet followed by the platform sheet, each read as Latin-1; an
// empty text when the main sheet cannot be read. Each missing file is logged.
QString joinStyleSheets(const QString& mainSheet, const QString& platformSheet);
// The dialogs sheet to the application, once. Given before the main window
// is made, its widgets are polished under it as they are first shown; given
// later, every widget there is is polished again.
void loadApplicationStyleSheet();
// The dialogs sheet to the application (unless it has it already), then the
// joined sheets to the window.
void loadStyleSheets(QWidget* window);

// Asks the engine for the stored window geometry, giving it the available
// screen area and the window's smallest size.
void postApplicationGeometryRequest(QWidget* window);

// main's whole run, from the application object to the orderly shutdown, in
// the order above; the program's exit status. whenRunning, when given, is
// called on the GUI thread with the main window once the event loop runs (the
// end-to-end test drives the program from there).
int runProgram(int argc, char* argv[], const char* revision, const char* buildDate,
               const std::function<void(QWidget& window)>& whenRunning = nullptr);
