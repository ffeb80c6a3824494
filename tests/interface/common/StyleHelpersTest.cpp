#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>

#include "InterfaceWorld.h"
#include "common/ColorConverter.h"
#include "common/ProgramStartup.h"
#include "common/StatusBarMessenger.h"
#include "common/StyleSheetFile.h"
#include "common/StyleSheetLoader.h"

// A deck widget puts its sheet on its bank tabs.
class BanksStandIn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Invokable through the meta-object system, since the loader cannot know this test class; the
    // loader test expects the sheet here and none on the widget itself.
    Q_INVOKABLE void setBanksStyleSheet(const QString& sheet) { banks = sheet; }
    QString banks;
};

namespace {

// Keeps Qt's warnings while it lives; a sheet that does not parse warns.
class WarningCatcher {
public:
    // Clears the shared list before installing the handler, so each catcher sees only warnings
    // raised during its own life; the destructor puts the previous handler back.
    WarningCatcher() {
        warnings().clear();
        previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
    // A function-local static, because the handler is a plain function with no object to write to.
    static QStringList& warnings() {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Debug messages are dropped; every other type, info included, is kept.
        if (type != QtDebugMsg) warnings().append(text);
    }
    QtMessageHandler previous;
};

TEST(ColorConverterTest, PacksAndUnpacksEveryChannel) {
    struct Case {
        unsigned int packed;
        int red, green, blue, alpha;
    };
    // Packed as 0xAARRGGBB: for example, 0x12345678 is alpha 0x12, red 0x34, green 0x56 and blue
    // 0x78.
    const Case cases[] = {{0x80FF0000u, 255, 0, 0, 128},
                          {0xFF000000u, 0, 0, 0, 255},
                          {0x00000000u, 0, 0, 0, 0},
                          {0xFFFFFFFFu, 255, 255, 255, 255},
                          {0x12345678u, 0x34, 0x56, 0x78, 0x12}};
    ColorConverter& converter = T_StaticSingleton<ColorConverter>::Instance();
    for (const Case& c : cases) {
        QColor color = converter.toQColor(c.packed);
        EXPECT_EQ(color, QColor(c.red, c.green, c.blue, c.alpha)) << std::hex << c.packed;
        // Packing the unpacked colour must give back the same word.
        EXPECT_EQ(converter.toPackedColor(color), c.packed) << std::hex << c.packed;
    }
    EXPECT_EQ(converter.toPackedColor(QColor(Qt::black)), 0xFF000000u);
}

TEST(StyleSheetLoaderTest, EachPanelGetsItsSheet) {
    QMainWindow window;
    std::vector<QWidget*> panels;
    for (const auto& panel : StyleSheetLoader::kPanelSheets) {
        // Built in the order of kPanelSheets, so panels[i] matches entry i in the check below.
        QWidget* widget = panel.banks ? new BanksStandIn(&window) : new QWidget(&window);
        widget->setObjectName(panel.widget);
        panels.push_back(widget);
    }
    StyleSheetLoader(&window).loadStyleSheets();
    for (size_t i = 0; i < panels.size(); ++i) {
        const auto& panel = StyleSheetLoader::kPanelSheets[i];
        QString expected;
        ASSERT_TRUE(StyleSheetFile::read(QString(":/Stylesheets/Stylesheets/") + panel.file, expected)) << panel.file;
        ASSERT_FALSE(expected.isEmpty()) << panel.file;
        if (panel.banks) {
            EXPECT_EQ(static_cast<BanksStandIn*>(panels[i])->banks, expected) << panel.widget;
            // A banks panel passes its sheet on to the tabs and keeps none itself.
            EXPECT_TRUE(panels[i]->styleSheet().isEmpty()) << panel.widget;
        } else {
            EXPECT_EQ(panels[i]->styleSheet(), expected) << panel.widget;
        }
    }
}

TEST(StyleSheetLoaderTest, MissingPanelsAreLeftAlone) {
    QMainWindow window;
    auto* grid = new QWidget(&window);
    grid->setObjectName("pmSequenceGrid");
    auto* deck = new QWidget(&window);  // no bank tabs to give the sheet to
    deck->setObjectName("pfDeckABanks");
    StyleSheetLoader(&window).loadStyleSheets();
    EXPECT_FALSE(grid->styleSheet().isEmpty());
    // Without setBanksStyleSheet to call, the deck panel gets the sheet on itself.
    EXPECT_FALSE(deck->styleSheet().isEmpty());
    // A loader without a window must return without doing anything.
    StyleSheetLoader(nullptr).loadStyleSheets();
}

TEST(StyleSheetsTest, EveryCompiledSheetParses) {
    // The three main sheets and every panel sheet, all read from the compiled resources.
    QStringList sheets = {kMainStyleSheet, kPlatformStyleSheet, kDialogStyleSheet};
    for (const auto& panel : StyleSheetLoader::kPanelSheets) sheets << QString(":/Stylesheets/Stylesheets/") + panel.file;
    for (const QString& path : sheets) {
        QString text;
        ASSERT_TRUE(StyleSheetFile::read(path, text)) << path.toStdString();
        // Made before the window, so warnings raised while styling and painting are all caught.
        // The tab widget gives tab selectors something to match.
        WarningCatcher catcher;
        QMainWindow window;
        auto* tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "one");
        window.setCentralWidget(tabs);
        window.setStyleSheet(text);
        window.ensurePolished();
        tabs->ensurePolished();
        // Polishing and a grab make Qt apply the sheet to real widgets, so parsing warnings arrive
        // while the catcher lives.
        window.grab();
        EXPECT_TRUE(WarningCatcher::warnings().isEmpty())
            << path.toStdString() << ": " << WarningCatcher::warnings().join("; ").toStdString();
    }
}

// Qt draws nothing, and says nothing, for a picture a sheet names but the
// resources lack: the button just stays blank.
TEST(StyleSheetsTest, EveryPictureASheetNamesIsShipped) {
    QStringList sheets = {kMainStyleSheet, kPlatformStyleSheet, kDialogStyleSheet};
    for (const auto& panel : StyleSheetLoader::kPanelSheets) sheets << QString(":/Stylesheets/Stylesheets/") + panel.file;
    // Captures the name inside url(...), with or without quotes and spaces around it.
    const QRegularExpression picture("url\\(\\s*['\"]?([^'\")]+)['\"]?\\s*\\)");
    int named = 0;
    for (const QString& path : sheets) {
        QString text;
        ASSERT_TRUE(StyleSheetFile::read(path, text)) << path.toStdString();
        for (const QRegularExpressionMatch& match : picture.globalMatch(text)) {
            const QString name = match.captured(1).trimmed();
            EXPECT_TRUE(QFile::exists(name)) << path.toStdString() << " names " << name.toStdString();
            ++named;
        }
    }
    // Requiring at least 21 names keeps the test from passing on a pattern that matches nothing.
    EXPECT_GT(named, 20);
}

TEST(StatusBarMessengerTest, ShowsUntilCleared) {
    QMainWindow window;
    // The text stays until it is cleared, and a null window must be accepted.
    StatusBarMessenger::showMessage(&window, "Hover help");
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), "Hover help");
    StatusBarMessenger::clearMessage(&window);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    StatusBarMessenger::showMessage(nullptr, "nothing");
}

class MainStyleSheetsTest : public InterfaceWorld {
protected:
    // Writes the text to a file in the fixture's temporary home and returns its path.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = home.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(MainStyleSheetsTest, PlatformSheetFollowsTheMainSheet) {
    std::string main = write("main.qss", "QWidget { color: red; }");
    std::string platform = write("platform.qss", "QMenuBar { color: blue; }");
    // The two sheets are joined directly, main first, with nothing in between.
    EXPECT_EQ(joinStyleSheets(QString::fromStdString(main), QString::fromStdString(platform)).toStdString(),
              "QWidget { color: red; }QMenuBar { color: blue; }");
    EXPECT_TRUE(logger->errors().empty());
}

TEST_F(MainStyleSheetsTest, MissingSheetsAreLogged) {
    std::string main = write("main.qss", "QWidget { color: red; }");
    QString missing = QString::fromStdString(home.path() + "/none.qss");
    EXPECT_EQ(joinStyleSheets(QString::fromStdString(main), missing).toStdString(), "QWidget { color: red; }");
    EXPECT_TRUE(logger->logged("Couldn't open platform specific stylesheet file"));
    logger->clear();
    // With the main sheet missing the result is empty, even though the other file exists.
    EXPECT_TRUE(joinStyleSheets(missing, QString::fromStdString(main)).isEmpty());
    EXPECT_TRUE(logger->logged("Couldn't open stylesheet file"));
}

TEST_F(MainStyleSheetsTest, WindowGetsBothCompiledSheets) {
    QMainWindow window;
    loadStyleSheets(&window);
    QString main, platform;
    ASSERT_TRUE(StyleSheetFile::read(kMainStyleSheet, main));
    ASSERT_TRUE(StyleSheetFile::read(kPlatformStyleSheet, platform));
    // The window gets the main sheet followed by the platform sheet.
    EXPECT_EQ(window.styleSheet(), main + platform);
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

// Message boxes, the colour dialog and context menus are made without a
// parent: only a sheet of the application reaches them.
TEST_F(MainStyleSheetsTest, TheApplicationGetsTheDialogsSheet) {
    const QString before = qApp->styleSheet();
    QMainWindow window;
    loadStyleSheets(&window);
    QString dialogs;
    ASSERT_TRUE(StyleSheetFile::read(kDialogStyleSheet, dialogs));
    // Loading also replaces the application-wide sheet with the dialog sheet; before is put back
    // at the end so later tests start unchanged.
    EXPECT_EQ(qApp->styleSheet(), dialogs);
    QMenu menu;
    menu.addAction("Change color...");
    menu.adjustSize();
    // Just inside the border, right of the entry's text: the menu's ground.
    const QImage shown = menu.grab().toImage();
    // Three pixels in from the right edge, half way down, should show the #333333 ground the
    // dialog sheet gives menus.
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() / 2), QColor(0x33, 0x33, 0x33))
        << "a menu without a parent";
    qApp->setStyleSheet(before);
}

}  // namespace

#include "StyleHelpersTest.moc"
