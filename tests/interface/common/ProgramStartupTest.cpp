/*
 * Tests the startup steps one at a time: the screen-size check, the startup log lines, UTF-8 to
 * wide conversion, the splash picture, the geometry request, the translator, and service and
 * plugin loading. A separate test checks that the application object logs an exception thrown by
 * an event handler instead of letting it out. Most tests run in the InterfaceWorld fixture and
 * read its logger and recorder. The screen and wide-text tests need no fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "TempHome.h"
#include "common/LumivaneApplication.h"
#include "common/ProgramStartup.h"
#include "controllers/LoadApplicationGeometryEvent.h"

namespace {

// A case passes when any single screen reaches both 1280 wide and 768 high, in either order.
// Screens do not add up: "two small" (1024x768 beside 1280x700) fails even though together they
// are wider and one is tall enough.
TEST(ScreenCheckTest, NeedsOneScreenOfAtLeast1280By768) {
    struct Case {
        const char* name;
        QList<QRect> screens;
        bool passes;
    };
    const Case cases[] = {
        {"exactly 1280x768", {QRect(0, 0, 1280, 768)}, true},
        {"1279 wide", {QRect(0, 0, 1279, 768)}, false},
        {"767 high", {QRect(0, 0, 1280, 767)}, false},
        {"no screen", {}, false},
        {"small then large", {QRect(0, 0, 1024, 600), QRect(1024, 0, 1920, 1080)}, true},
        {"large then small", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1024, 600)}, true},
        {"two small", {QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 700)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hasLargeEnoughScreen(c.screens), c.passes) << c.name;
}

class StartupStepsTest : public InterfaceWorld {};

// The fixture's screen is large enough, so the check passes, leaves user.messages empty and logs
// no error.
TEST_F(StartupStepsTest, TheTestScreenPassesWithoutAMessage) {
    AnsweringUser user;
    EXPECT_TRUE(checkScreenResolution());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

// Five user log lines in a fixed order: the machine model, a rule of 51 dashes, the revision, the
// build date, and the version line, which ends with a space and a newline.
TEST_F(StartupStepsTest, LogsMachineBuildAndVersionInOrder) {
    logStartupLines("0123456789abcdef0123456789abcdef01234567", "2024/01/02-03:04:05");
    std::vector<std::string> lines = logger->userLogs();
    ASSERT_EQ(lines.size(), 5u) << logger->all();
    EXPECT_EQ(lines[0].rfind("Machine model: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], std::string(51, '-'));
    EXPECT_EQ(lines[2], "Application with git revision: 0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(lines[3], "build date: 2024/01/02-03:04:05");
    EXPECT_EQ(lines[4], "version: Zandrel Lumivane 1.2 \n");
}

TEST(WideTextTest, ConvertsUtf8) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {{"", L""}, {"MacBookPro11,5", L"MacBookPro11,5"}, {"Caf\xc3\xa9 \xe2\x82\xac", L"Caf\u00e9 \u20ac"}};
    for (const Case& c : cases) EXPECT_EQ(toWideString(c.utf8), c.wide) << c.utf8;
    // 20000 bytes of 'x' come back as 16384 wide characters, so the conversion keeps at most
    // 16384.
    EXPECT_EQ(toWideString(std::string(20000, 'x')).size(), 16384u) << "longer texts are cut";
}

TEST_F(StartupStepsTest, SplashCarriesTwoLinesAtTheBottom) {
    // The picture as it is, through the same pixmap round trip as the splash:
    // where it has see-through pixels, turning them back from premultiplied
    // rounds as the processor does, the same on both sides.
    const QImage file(kSplashImage);
    ASSERT_FALSE(file.isNull());
    // The reference goes through the same QPixmap round trip and format conversion as the splash,
    // so any rounding is equal on both sides and only drawn text can differ.
    const QImage plain = QPixmap::fromImage(file).toImage().convertToFormat(file.format());
    QImage splash = createSplashPixmap().toImage().convertToFormat(file.format());
    ASSERT_EQ(splash.size(), plain.size());
    // The text lines lie in the bottom 45 rows; above them the picture is untouched.
    int changedBelow = 0, changedAbove = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (splash.pixel(x, y) != plain.pixel(x, y)) ++(y >= plain.height() - 45 ? changedBelow : changedAbove);
    // More than 50 changed pixels shows that text was drawn at all.
    EXPECT_GT(changedBelow, 50);
    EXPECT_EQ(changedAbove, 0);
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

TEST_F(StartupStepsTest, GeometryRequestCarriesScreenAndMinimum) {
    QWidget window;
    window.setMinimumSize(1280, 640);
    // The window's minimum of 1280x640 travels in the posted request next to the screen size the
    // fixture provides, 1920x1080.
    postApplicationGeometryRequest(&window);
    auto request = recorder->last<LoadApplicationGeometryEvent>(LoadApplicationGeometry);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->getScreenWidth(), 1920);
    EXPECT_EQ(request->getScreenHeight(), 1080);
    EXPECT_EQ(request->getApplicationMinimalWidth(), 1280);
    EXPECT_EQ(request->getApplicationMinimalHeight(), 640);
}

TEST_F(StartupStepsTest, EnglishCatalogueIsLoadedFromTheResourcesAndInstalled) {
    bool loaded = false;
    // Returns the installed translator and reports through the flag whether the catalogue loaded.
    // The test owns the translator and removes it at the end, so later tests see untranslated
    // text.
    std::unique_ptr<QTranslator> translator(installTranslator(loaded));
    EXPECT_TRUE(loaded);
    ASSERT_TRUE(translator);
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "modeNext"), "Next mode");
    QCoreApplication::removeTranslator(translator.get());
}

TEST_F(StartupStepsTest, ServicesStartWithoutPluginsAndLogEachMissingOne) {
    std::filesystem::create_directories(home.path() + "/lib/lumivane/plugins");
    // Resetting the manager makes initServicesAndPlugins start with no services, over a freshly
    // created plugins folder.
    T_StaticSingleton<ServiceManager>::Instance().reset();
    int mask = initServicesAndPlugins(application);
    // 0xFFE has bits 1 to 11 set and bit 0 clear: eleven bits, as many as the "failed to load"
    // errors counted below.
    EXPECT_EQ(mask, 0xFFE);
    EXPECT_TRUE(T_StaticSingleton<ServiceManager>::Instance().getFileSystemService());
    // The program's own logger writes the log file.
    std::ifstream log(logFileInHome(home.path(), "log.txt"));
    int missing = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find(" ERR ") != std::string::npos && line.find("failed to load") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 11);
    // Startup switched the trace to the program's file logger; this puts the fixture's logger back
    // for later tests.
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
}

}  // namespace

namespace {

// Throws from every event it receives, standing for a broken handler.
class Throwing : public QObject {
protected:
    bool event(QEvent*) override { throw std::runtime_error("broken handler"); }
};

class ApplicationObjectTest : public InterfaceWorld {};

TEST_F(ApplicationObjectTest, AnExceptionFromAHandlerIsLoggedNotPropagated) {
    ASSERT_TRUE(dynamic_cast<LumivaneApplication*>(QCoreApplication::instance()));
    Throwing receiver;
    QEvent event(QEvent::User);
    // Because the application object is a LumivaneApplication, the exception is caught and logged
    // with its message, and sendEvent returns false.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_TRUE(logger->logged("An event handler failed: broken handler")) << logger->all();
}

}  // namespace
