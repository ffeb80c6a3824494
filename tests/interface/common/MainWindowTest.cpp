/*
 * Builds the main window, QuillamapInterface, inside InterfaceWorld and checks the events it sends
 * and how it reacts to posted events. This covers startup and project loading, keys, the title,
 * the status bar and messages, storing the geometry on close, the preferences and projects
 * dialogs, and tooltip filtering. The recorder is read for the events the window sent, post
 * delivers events to it, and AnsweringUser answers the message boxes and dialogs it opens. Tests
 * that read stored settings first point QSettings at a fresh folder under the test home.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include "AnsweringUser.h"
#include "FileContents.h"
#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "core/PendingClose.h"
#include "model/ApplicationGeometry.h"
#include "model/Message.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

// A TrellNet service reporting a fixed 300 by 200 mapping, with every other call doing nothing, so
// the window finds a loaded service.
class SizedTrellNet : public TrellNetServiceWrapper {
public:
    int getMappingWidth() override { return 300; }
    int getMappingHeight() override { return 200; }
    void stop() override {}
    void sendBitmap(CBitMap*) override {}
    int loadTrellNetMapping(const std::string&) override { return 0; }
    int saveTrellNetMapping() override { return 0; }
};

class MainWindowTest : public InterfaceWorld {
protected:
    // Creates the Show and Tour folders, so the projects dialog lists exactly those two, and makes
    // Show the project the window opens at construction.
    void SetUp() override {
        InterfaceWorld::SetUp();
        projects = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getProjectsPathStr();
        for (const char* name : {"Show", "Tour"}) std::filesystem::create_directories(projects + name);
        application->setCurrentProjectName("Show");
    }
    void TearDown() override {
        // The window goes first, while the world it was built in still exists.
        window.reset();
        InterfaceWorld::TearDown();
    }
    // Each test calls build after its own setup, so the constructor sees any services and settings
    // set before it.
    void build() { window = std::make_unique<QuillamapInterface>(); }
    std::string title() { return window->windowTitle().toStdString(); }

    std::string projects;
    std::unique_ptr<QuillamapInterface> window;
};

TEST_F(MainWindowTest, ConstructionStartsTheEngineAndOpensTheProject) {
    build();
    // Construction must post ApplicationStarted once and load Show. With no TrellNet service
    // installed, the window logs that the service is not loaded.
    EXPECT_EQ(recorder->count(ApplicationStarted), 1);
    auto loaded = recorder->last<GenericEvent<std::string>>(ProjectLoaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getData(), "Show");
    EXPECT_EQ(title(), "Lumivane 1.2 - Show");
    EXPECT_TRUE(logger->logged("QuillamapInterface::initMappingMode: TrellNetService is not loaded."));
    EXPECT_GE(window->minimumWidth(), 1280);
}

TEST_F(MainWindowTest, TrellNetServiceGivesTheMappingSize) {
    // Installed before build so the constructor's mapping setup finds it.
    T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(std::make_shared<SizedTrellNet>());
    build();
    // logger->all() prints the whole log if the check fails.
    EXPECT_FALSE(logger->logged("TrellNetService is not loaded")) << logger->all();
}

TEST_F(MainWindowTest, KeysBecomeEnginePressesWithoutRepeats) {
    build();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    // The autorepeat press must not become a second KeyPressed. The one press carries the Qt key
    // and the modifiers as ints.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    QApplication::sendEvent(window.get(), &press);
    QApplication::sendEvent(window.get(), &repeat);
    QApplication::sendEvent(window.get(), &release);
    ASSERT_EQ(recorder->count(KeyPressed), 1);
    ASSERT_EQ(recorder->count(KeyReleased), 1);
    auto pressed = recorder->last<GenericPairEvent<int, int>>(KeyPressed);
    EXPECT_EQ(pressed->getFirst(), Qt::Key_A);
    EXPECT_EQ(pressed->getSecond(), static_cast<int>(Qt::ShiftModifier));
}

TEST_F(MainWindowTest, TitleStatusBarAndMessages) {
    build();
    AnsweringUser user;
    post(new GenericEvent<std::string>(ProjectLoaded, "Demo"));
    EXPECT_EQ(title(), "Lumivane 1.2 - Demo");
    // An empty project name drops the dash and the name from the title.
    post(new GenericEvent<std::string>(ProjectLoaded, ""));
    EXPECT_EQ(title(), "Lumivane 1.2");

    post(new GenericEvent<std::string>(ShowHelpText, "Snap to grid"));
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Snap to grid");
    // An empty help text clears the status bar.
    post(new GenericEvent<std::string>(ShowHelpText, ""));
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());

    post(new GenericEvent<Message>(ShowMessage, MESSAGE_PROJECT_NAME_EXISTS));
    // A Message value is shown to the user with its text, but a plain string under ShowMessage is
    // not, so only one message arrives.
    post(new GenericEvent<std::string>(ShowMessage, "a text key"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title.toStdString(), "Zandrel Lumivane");
    EXPECT_EQ(user.messages[0].text.toStdString(), "Project with that name already exists.");
}

TEST_F(MainWindowTest, EventsFromOtherThreadsReachTheWindowOnItsOwn) {
    build();
    // The event is posted from another thread. Until the GUI thread processes its events the title
    // must still read Show, and afterwards it must read Tour.
    std::thread engine([this] { post(new GenericEvent<std::string>(ProjectLoaded, "Tour")); });
    engine.join();
    EXPECT_EQ(title(), "Lumivane 1.2 - Show") << "a widget was touched off the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(title(), "Lumivane 1.2 - Tour");
}

TEST_F(MainWindowTest, GeometryIsAppliedAndStoredOnceOnClose) {
    build();
    // Applied geometry sets the window's rectangle exactly.
    post(new GenericEvent<ApplicationGeometry>(ApplyApplicationGeometry, ApplicationGeometry(10, 20, 1300, 700)));
    EXPECT_EQ(window->geometry(), QRect(10, 20, 1300, 700));
    window->show();
    // The first close stores the geometry and marks the window as no longer alive. The second show
    // and close must not store it again.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isAlive());
    window->show();
    window->close();
    ASSERT_EQ(recorder->count(StoreApplicationGeometry), 1) << "a second close stored again";
    auto stored = recorder->last<GenericEvent<ApplicationGeometry>>(StoreApplicationGeometry);
    // The stored width is the window's width at the time it closed.
    EXPECT_EQ(stored->getData().getWidth(), window->geometry().width());
    // Closed, it no longer reacts.
    post(new GenericEvent<std::string>(ProjectLoaded, "Tour"));
    EXPECT_EQ(title(), "Lumivane 1.2 - Show");
}

TEST_F(MainWindowTest, AWindowClosedBeforeItWasShownKeepsTheStoredLayout) {
    // Qt reads the settings folder once per process; this test has a home of its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(home.path() + "/.config"));
    build();
    QSettings().setValue("applicationMode", 2);
    post(new GenericEvent<ApplicationGeometry>(ApplyApplicationGeometry, ApplicationGeometry(10, 20, 1300, 700)));
    // Never shown, so the close stores no geometry and leaves the settings alone: applicationMode
    // keeps 2 and no splitter state is written.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isAlive());
    EXPECT_EQ(recorder->count(StoreApplicationGeometry), 0);
    EXPECT_EQ(QSettings().value("applicationMode").toInt(), 2);
    EXPECT_FALSE(QSettings().contains("pmSettingsOutputPreviewSplitter"));
}

// A close that saves nothing (the open stopped for it, or not yet whole when
// it came) keeps the layout an earlier run stored: the window may be half built.
TEST_F(MainWindowTest, ACloseThatSavesNothingKeepsTheStoredLayout) {
    // Each case runs PendingClose steps between show and close. Only when the start's open ran
    // whole does the close store the geometry and overwrite the splitter setting.
    struct Case {
        const char* what;
        void (*beforeClose)();
        bool stores;
    } cases[] = {
        {"the open stopped for the close",
         [] {
             // Requests a close while an opening Stoppable is alive, then reports that it stopped.
             PendingClose::request();
             PendingClose::Stoppable opening;
             PendingClose::stopped();
         },
         false},
        {"the close before the start's open ran whole", [] { PendingClose::openingBegins(); }, false},
        {"the close after the start's open ran whole",
         [] {
             PendingClose::openingBegins();
             PendingClose::openedWhole();
         },
         true},
    };
    // Clears PendingClose however the test ends, so later tests start without a pending close.
    struct ClearAtEnd {
        ~ClearAtEnd() { PendingClose::clear(); }
    } clearAtEnd;
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with PendingClose cleared, so an earlier case's state cannot decide
        // this one.
        PendingClose::clear();
        // Qt reads the settings folder once per process; each case has one of its own.
        const std::string config = home.path() + "/config-" + std::to_string(++folder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config));
        // A known splitter value is synced to disk, so the file's bytes before and after the close
        // can be compared.
        QSettings().setValue("pmSettingsOutputPreviewSplitter", QByteArray("kept"));
        QSettings().sync();
        const std::string file = config + "/Zandrel/Lumivane.conf";
        const std::string kept = readFile(file);
        // The recorder keeps events from earlier cases, so only the rise after this count is
        // checked.
        const int storedBefore = recorder->count(StoreApplicationGeometry);

        build();
        post(new GenericEvent<ApplicationGeometry>(ApplyApplicationGeometry, ApplicationGeometry(10, 20, 1300, 700)));
        window->show();
        c.beforeClose();
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(window->isAlive());
        // Reset inside the loop, so each case builds its own window and the destructor's effects
        // land before the checks.
        window.reset();

        EXPECT_EQ(recorder->count(StoreApplicationGeometry) - storedBefore, c.stores ? 1 : 0);
        if (c.stores)
            EXPECT_NE(QSettings().value("pmSettingsOutputPreviewSplitter").toByteArray(), QByteArray("kept"));
        else
            EXPECT_EQ(readFile(file), kept) << "the stored layout was rewritten";
        PendingClose::clear();
    }
}

TEST_F(MainWindowTest, PreferencesOpenFromTheModelAndApply) {
    build();
    // The dialog must open showing the model's 60 and its hidden tooltips. Choosing 80 and
    // pressing OK must post ApplyPreferences with 80 and update the model.
    application->setOutputFPS(60);
    application->setHideAllTooltips(true);
    AnsweringUser user;
    // Runs on each dialog the window opens: it inspects and clicks the dialog, then returns the
    // result the dialog ended with.
    user.onDialog([](QDialog* dialog) {
        auto* rates = dialog->findChild<QComboBox*>("outputFrequencyComboBox");
        EXPECT_EQ(rates->currentText().toStdString(), "60");
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("hideToolTipsCheckBox")->isChecked());
        rates->setCurrentText("80");
        QTest::mouseClick(dialog->findChild<QPushButton*>("preferencesOkButton"), Qt::LeftButton);
        return dialog->result();
    });
    post(RequestPreferences);
    EXPECT_EQ(user.dialogsRun, 1);
    EXPECT_EQ(recorder->count(ShowPreferences), 1);
    auto applied = recorder->last<ApplicationPreferencesEvent>(ApplyPreferences);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->getFramerate(), 80);
    EXPECT_EQ(application->getOutputFPS(), 80);
}

TEST_F(MainWindowTest, ProjectsDialogOpensTheChosenProject) {
    build();
    AnsweringUser user;
    // The list holds the two folders from SetUp, with the open project selected. Picking Tour and
    // OK must post OpenProject and switch the model and the title.
    user.onDialog([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("projectList");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentItem()->text().toStdString(), "Show") << "the open project is highlighted";
        list->setCurrentItem(list->findItems("Tour", Qt::MatchExactly).first());
        QTest::mouseClick(dialog->findChild<QPushButton*>("preferencesOkButton"), Qt::LeftButton);
        return dialog->result();
    });
    post(ShowProjectsDialog);
    EXPECT_EQ(user.dialogsRun, 1);
    auto opened = recorder->last<GenericEvent<std::string>>(OpenProject);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getData(), "Tour");
    EXPECT_EQ(application->getCurrentProjectName(), "Tour");
    EXPECT_EQ(title(), "Lumivane 1.2 - Tour");
}

// Select Project..., another project picked, Delete, Yes, then OK: the open
// project stays open all along, in the title and in the settings.
TEST_F(MainWindowTest, DeletingAnotherProjectInTheDialogKeepsTheOpenOne) {
    // With Show and Tour these make five folders, so four remain listed after 2a is deleted.
    for (const char* name : {"Fresh 2", "2a", "KitShow"}) std::filesystem::create_directories(projects + name);
    application->setCurrentProjectName("Fresh 2");
    build();
    ASSERT_EQ(title(), "Lumivane 1.2 - Fresh 2");
    AnsweringUser user;
    // Answers Yes to the question asked before the delete.
    user.onMessage(QMessageBox::Yes);
    std::string titleAfterDelete, selectedAfterDelete;
    QStringList listedAfterDelete;
    user.onDialog([&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("projectList");
        list->setCurrentItem(list->findItems("2a", Qt::MatchExactly).first());
        QTest::mouseClick(dialog->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
        // Read inside the dialog right after the delete, before OK closes it.
        titleAfterDelete = title();
        if (list->currentItem()) selectedAfterDelete = list->currentItem()->text().toStdString();
        for (int row = 0; row < list->count(); ++row) listedAfterDelete << list->item(row)->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>("preferencesOkButton"), Qt::LeftButton);
        return dialog->result();
    });
    post(ShowProjectsDialog);
    ASSERT_EQ(user.messages.size(), 1u) << "the question before the delete";
    EXPECT_FALSE(std::filesystem::exists(projects + "2a"));
    EXPECT_EQ(titleAfterDelete, "Lumivane 1.2 - Fresh 2");
    EXPECT_EQ(selectedAfterDelete, "Fresh 2");
    EXPECT_FALSE(listedAfterDelete.contains("2a"));
    EXPECT_EQ(listedAfterDelete.size(), 4);
    EXPECT_EQ(application->getCurrentProjectName(), "Fresh 2");
    EXPECT_EQ(title(), "Lumivane 1.2 - Fresh 2") << "OK keeps the open project";
    // The settings file on disk must still name Fresh 2 as the project.
    const std::string settings = readFile(
        T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getSettingsPathStr() + "Settings.xml");
    EXPECT_NE(settings.find("<project>Fresh 2</project>"), std::string::npos) << settings;
}

TEST_F(MainWindowTest, HiddenTooltipsAreSwallowed) {
    build();
    QWidget other;
    // The filter is called directly with another widget's tooltip event. It returns true,
    // swallowing the event, only while tooltips are hidden.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    application->setHideAllTooltips(true);
    EXPECT_TRUE(window->eventFilter(&other, &tip));
    application->setHideAllTooltips(false);
    EXPECT_FALSE(window->eventFilter(&other, &tip));
}

}  // namespace
