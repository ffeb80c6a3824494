/*
 * Tests the main menu built on the main form by driving its actions and posting bus events, then
 * reading the signals recorded, the actions' visible, enabled and checked states, the messages and
 * dialogs answered by AnsweringUser, and the URLs handed to the desktop. The fixture swaps the
 * desktop opener for a handler that records each URL and answers with openerAnswer. It builds the
 * menu and registers it with listen, then clears the recorder so construction posts nothing a test
 * sees. MenuModeSwitchTest adds the toolbar and the mapping output so that mode changes run
 * through every listener that reacts to them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QUrl>

#include "AnsweringUser.h"
#include "MainFormWorld.h"
#include "Patience.h"
#include "ui_MainWindow.h"
#include "controllers/MappingPlaybackController.h"
#include "dialog/AboutDialog.h"
#include "dialog/EditMappingsDialog.h"
#include "mainwindow/DesktopOpener.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/TopToolbar.h"
#include "model/ControlMappingTypes.h"

namespace {

// Counts the language changes a window is told about.
class LanguageWatcher : public QObject {
public:
    // Only counts LanguageChange events; returning false lets every event go on to the window
    // unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) ++changes;
        return false;
    }
    // Tests set this back to 0 before each switch so each wait sees only that switch's change.
    int changes = 0;
};

class MainMenuTest : public MainFormWorld {
protected:
    void SetUp() override {
        MainFormWorld::SetUp();
        // The handler captures this, so it is removed in TearDown; returning openerAnswer lets a
        // test act as a desktop that finds no viewer.
        DesktopOpener::setHandler([this](const QUrl& url) {
            opened.push_back(url);
            return openerAnswer;
        });
        // The window is passed as parent; DialogsRunModally checks that the edit mappings dialog
        // hangs under it.
        menu = std::make_shared<MainMenu>(&form, window.get());
        listen(menu);
        // Clears whatever the menu posted while being built and registered, so posted() starts
        // empty in each test.
        recorder->clear();
    }
    void TearDown() override {
        // The menu goes first, while the opener handler and catalogue folder it may use are still
        // set.
        menu.reset();
        DesktopOpener::setHandler(nullptr);
        // Undoes the folder set by LanguageSwitchInstallsTheCatalogue so it does not carry into
        // later tests.
        MainMenu::setCatalogueFolderForTesting(QString());
        MainFormWorld::TearDown();
    }
    // The documents folder as the file system service reports it; the documentation test creates
    // it and the files in it.
    std::string documents() {
        return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getDocumentsPathStr();
    }

    std::shared_ptr<MainMenu> menu;
    std::vector<QUrl> opened;
    bool openerAnswer = true;
};

TEST_F(MainMenuTest, EntriesPostTheirEvents) {
    // Each action must post exactly its one signal and nothing else.
    const std::pair<QAction*, Signal> cases[] = {
        {form.actionPreferences, RequestPreferences},
        {form.actionSelectProject, ShowProjectsDialog},
        {form.actionUndo, Undo},
        {form.actionRedo, Redo},
        {form.actionCopy, MenuCopy},
        {form.actionPaste, MenuPaste},
        {form.actionSelectPrevious, SelectPrevious},
        {form.actionSelectNext, SelectNext},
        {form.actionSaveKeyMappingTemplate, ShowSaveKeyMappingDialog},
        {form.actionLoadKeyMappingTemplate, ShowLoadKeyMappingDialog},
    };
    for (const auto& [action, signal] : cases) {
        // Cleared for each action so posted() holds only what that trigger sent.
        recorder->clear();
        action->trigger();
        EXPECT_EQ(posted(), std::vector<int>{signal}) << action->objectName().toStdString();
    }
}

TEST_F(MainMenuTest, MappingEntriesFollowTheControllersAnswer) {
    // With no mode set, the MIDI entry asks for MIDI; it only posts a request, and the checks come
    // from the controller's answer.
    form.actionMainMenuMIDIMapping->trigger();
    auto set = recorder->last<GenericEvent<ControlMappingMode>>(SetControlMappingMode);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->getData(), CONTROL_MAPPING_MODE_MIDI);

    // Keyboard is checked by hand first, so the answer below must uncheck it and leave MIDI alone
    // checked.
    form.actionMainMenuKeyboardMapping->setChecked(true);
    post(new GenericEvent<ControlMappingMode>(ControlMappingModeChanged, CONTROL_MAPPING_MODE_MIDI));
    EXPECT_FALSE(form.actionMainMenuKeyboardMapping->isChecked());
    EXPECT_TRUE(form.actionMainMenuMIDIMapping->isChecked());
    EXPECT_FALSE(form.actionMainMenuDMXMapping->isChecked());

    // MIDI again while MIDI is the current mode asks for no mode, so the entry toggles off.
    form.actionMainMenuMIDIMapping->trigger();
    EXPECT_EQ(recorder->last<GenericEvent<ControlMappingMode>>(SetControlMappingMode)->getData(),
              CONTROL_MAPPING_MODE_NONE);
    form.actionMainMenuDMXMapping->trigger();
    EXPECT_EQ(recorder->last<GenericEvent<ControlMappingMode>>(SetControlMappingMode)->getData(),
              CONTROL_MAPPING_MODE_DMX);
    form.actionMainMenuKeyboardMapping->trigger();
    EXPECT_EQ(recorder->last<GenericEvent<ControlMappingMode>>(SetControlMappingMode)->getData(),
              CONTROL_MAPPING_MODE_KEYBOARD);

    // The shared deck entry posts true with id 0; the answer false then unchecks the entry.
    form.actionMainMenuSharedDeckMapping->trigger();
    auto shared = recorder->last<GenericIdEvent<bool>>(SetSharedMapping);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->getData());
    EXPECT_EQ(shared->getId(), 0);
    post(new GenericIdEvent<bool>(SetSharedMapping, 0, false));
    EXPECT_FALSE(form.actionMainMenuSharedDeckMapping->isChecked());
}

TEST_F(MainMenuTest, EachModeShowsItsEntries) {
    // Mode entry signal; then, in order: select previous/next and forget devices,
    // copy and paste, the six mapping entries.
    const std::pair<Signal, const char*> cases[] = {
        {MappingModeEntered, "100"}, {ProgrammingModeEntered, "010"}, {PerformanceModeEntered, "001"}};
    for (const auto& [signal, shown] : cases) {
        // Both are enabled before each mode signal, so the check below shows that entering any
        // mode disables them.
        form.actionCopy->setEnabled(true);
        form.actionPaste->setEnabled(true);
        post(signal);
        for (QAction* action : {form.actionSelectPrevious, form.actionSelectNext, form.actionForgetAllDevices})
            EXPECT_EQ(action->isVisible(), shown[0] == '1') << signal << " " << action->objectName().toStdString();
        for (QAction* action : {form.actionCopy, form.actionPaste}) {
            EXPECT_EQ(action->isVisible(), shown[1] == '1') << signal << " " << action->objectName().toStdString();
            EXPECT_FALSE(action->isEnabled()) << signal;
        }
        for (QAction* action : {form.actionMainMenuKeyboardMapping, form.actionMainMenuMIDIMapping,
                                form.actionMainMenuDMXMapping, form.actionMainMenuClearMappings,
                                form.actionMainMenuEditMappings, form.actionMainMenuSharedDeckMapping})
            EXPECT_EQ(action->isVisible(), shown[2] == '1') << signal << " " << action->objectName().toStdString();
    }
}

// The menu with the toolbar that switches the modes and the mapping output,
// registered after the menu as the main window registers them. The mapping
// output wakes the performance output with PerformanceModeEntered when
// mapping mode is entered from programming mode, and when the test patterns
// are stepped past, while the window stays in mapping mode.
class MenuModeSwitchTest : public MainMenuTest {
protected:
    // The toolbar and the mapping output are registered after the menu, so the menu hears each
    // mode signal before they act on it.
    void SetUp() override {
        MainMenuTest::SetUp();
        toolbar = std::make_shared<TopToolbar>(&form);
        listen(toolbar);
        mappingOutput = std::make_shared<MappingPlaybackController>(64, 32);
        listen(mappingOutput);
    }
    void TearDown() override {
        // Posted while all listeners are still registered; the mapping output is then removed from
        // the bus by hand before it is released.
        post(ApplicationClosing);
        T_StaticSingleton<EventBus>::Instance().removeListener(mappingOutput);
        mappingOutput.reset();
        toolbar.reset();
        MainMenuTest::TearDown();
    }
    // The Edit menu as the user sees it, separators aside.
    std::string editEntries() {
        // Visible texts joined with ", ", so one string compare checks both the entries and their
        // order.
        QStringList shown;
        for (QAction* action : form.menuEdit->actions())
            if (action->isVisible() && !action->isSeparator()) shown << action->text();
        return shown.join(", ").toStdString();
    }

    std::shared_ptr<TopToolbar> toolbar;
    std::shared_ptr<MappingPlaybackController> mappingOutput;
    // Indexed by mode as the toolbar numbers them: 0 mapping, 1 programming, 2 performance,
    // matching names below.
    const std::string modeEntries[3] = {
        "Undo, Redo, Select previous, Select next, Forget all devices...", "Undo, Redo, Copy, Paste",
        "Undo, Redo, Keyboard Mapping, MIDI Mapping, DMX Mapping, Clear Mappings..., Edit Mappings..., "
        "Shared deck mapping"};
};

TEST_F(MenuModeSwitchTest, AfterEveryModeChangeTheEditMenuHoldsTheEntriesOfTheModeEntered) {
    const char* names[] = {"mapping", "programming", "performance"};
    // All six ordered pairs of different modes; changeMode(from) first makes each pair start in
    // that mode.
    for (unsigned short from = 0; from < 3; ++from)
        for (unsigned short to = 0; to < 3; ++to) {
            if (from == to) continue;
            toolbar->changeMode(from);
            toolbar->changeMode(to);
            ASSERT_EQ(toolbar->getMode(), to);
            EXPECT_EQ(editEntries(), modeEntries[to]) << names[from] << " to " << names[to];
        }
}

TEST_F(MenuModeSwitchTest, SteppingPastTheTestPatternsKeepsTheMappingEntries) {
    // Mapping entered from performance, before the test patterns are stepped through.
    toolbar->changeMode(2);
    toolbar->changeMode(0);
    ASSERT_EQ(editEntries(), modeEntries[0]);
    // From the performance output to the first pattern and back past it.
    for (Signal step : {NextPattern, PreviousPattern}) {
        recorder->clear();
        post(step);
        EXPECT_EQ(editEntries(), modeEntries[0]) << "after signal " << step;
    }
    // The recorder was cleared before the last step, so this counts the wake-up from stepping back
    // past the first pattern, which must leave the mapping entries in place.
    EXPECT_EQ(recorder->count(PerformanceModeEntered), 1) << "the mapping output woke the performance output";
}

// Copy is enabled only when exactly one cue is selected; two cues disable it.
TEST_F(MainMenuTest, CopyFollowsTheCueSelectionAndPasteTheClipboard) {
    post(ProgrammingModeEntered);
    post(new GenericListEvent<long long>(CueSelectionChanged, {4, 5}));
    EXPECT_FALSE(form.actionCopy->isEnabled());
    post(new GenericListEvent<long long>(CueSelectionChanged, {4}));
    EXPECT_TRUE(form.actionCopy->isEnabled());
    post(new GenericEvent<int>(CueSelectionChanged, 0));  // another payload: ignored
    EXPECT_TRUE(form.actionCopy->isEnabled());
    post(CueSelectionCleared);
    EXPECT_FALSE(form.actionCopy->isEnabled());

    post(CueClipboardFilled);
    EXPECT_TRUE(form.actionPaste->isEnabled());
    // An empty selection leaves paste alone; only entering programming mode again disables it.
    post(new GenericListEvent<long long>(CueSelectionChanged, {}));
    EXPECT_TRUE(form.actionPaste->isEnabled());
    post(ProgrammingModeEntered);
    EXPECT_FALSE(form.actionPaste->isEnabled());
}

// AnsweringUser answers each message box with the queued answer; No and Cancel must post nothing.
TEST_F(MainMenuTest, DestructiveCommandsAskFirst) {
    AnsweringUser user;
    struct Case {
        QAction* action;
        QMessageBox::StandardButton answer;
        std::vector<int> posted;
    };
    const Case cases[] = {
        {form.actionMainMenuClearMappings, QMessageBox::No, {}},
        {form.actionMainMenuClearMappings, QMessageBox::Yes, {ClearControlMappings}},
        {form.actionForgetAllDevices, QMessageBox::Cancel, {}},
        {form.actionForgetAllDevices, QMessageBox::Yes, {ForgetAllDevices}},
    };
    for (const Case& c : cases) {
        recorder->clear();
        user.onMessage(c.answer);
        c.action->trigger();
        EXPECT_EQ(posted(), c.posted) << c.action->objectName().toStdString() << " " << c.answer;
    }
    // One message per trigger, whether or not the user agreed.
    ASSERT_EQ(user.messages.size(), 4u);
    // The clear mappings question is a warning; the forget devices question has its own title.
    EXPECT_EQ(user.messages[0].title, "Zandrel Lumivane");
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(user.messages[2].title, "Forget All Devices");
}

// AnsweringUser counts dialogs run instead of showing them.
TEST_F(MainMenuTest, DialogsRunModally) {
    AnsweringUser user;
    form.actionAbout->trigger();
    EXPECT_EQ(user.dialogsRun, 1);
    EXPECT_TRUE(menu->getAboutDialog()->isModal());

    form.actionMainMenuEditMappings->trigger();
    EXPECT_EQ(user.dialogsRun, 2);
    // Opening the edit mappings dialog also asks for the current mappings.
    EXPECT_EQ(posted(), std::vector<int>{RequestControlMappings});
    EXPECT_EQ(menu->getEditMappingsDialog()->parentWidget(), window.get());
}

TEST_F(MainMenuTest, DocumentsOpenOnlyFromTheDocumentsFolder) {
    namespace fs = std::filesystem;
    AnsweringUser user;
    const fs::path folder = documents();
    // A PDF in the home folder, outside the documents folder, as the target of the link made
    // below.
    const fs::path outside = fs::path(home.path()) / "elsewhere.pdf";
    std::ofstream(outside) << "%PDF-1.4";

    // Missing: a message, nothing opened.
    form.actionDocumentation->trigger();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    // The message names the missing file.
    EXPECT_TRUE(user.messages.back().text.contains("Lumivane.pdf"));

    fs::create_directories(folder);
    std::ofstream(folder / "Lumivane.pdf") << "%PDF-1.4";
    form.actionDocumentation->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // Compared with the canonical path, so the opened URL is the fully resolved file.
    EXPECT_EQ(fs::path(opened.back().toLocalFile().toStdString()), fs::canonical(folder / "Lumivane.pdf"));
    EXPECT_TRUE(opened.back().isLocalFile());

    // A link out of the folder and a folder under the document's name are refused.
    fs::create_symlink(outside, folder / "ReleaseNotes.pdf");
    form.actionReleaseNotes->trigger();
    fs::remove(folder / "ReleaseNotes.pdf");
    fs::create_directory(folder / "ReleaseNotes.pdf");
    form.actionReleaseNotes->trigger();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(user.messages.size(), 3u);

    // The desktop finding no viewer is said too.
    openerAnswer = false;
    // The handler still records the URL, so the file was handed over; the false answer gives the
    // fourth message.
    form.actionDocumentation->trigger();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(user.messages.size(), 4u);

    // The web site entry opens kWebSite with no folder check.
    form.actionZandrelWebSite->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened.back(), QUrl(MainMenu::kWebSite));
}

TEST_F(MainMenuTest, LanguageSwitchInstallsTheCatalogue) {
    LanguageWatcher watcher;
    window->installEventFilter(&watcher);
    // Points the menu at the test catalogues, which hold a German one but no Serbian one.
    MainMenu::setCatalogueFolderForTesting(TEST_CATALOGUES);

    form.actionGerman->trigger();
    EXPECT_EQ(QCoreApplication::translate("MainMenuTest", "Hello"), "Hallo");
    EXPECT_EQ(lastHelp(), "Sprache: Deutsch (Testkatalog)");
    // The window hears the language change later than the trigger returns, so the test waits for
    // it with scaled patience.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.changes >= 1; }, patience::scaled(2000)));

    // A missing catalogue: a log line, the texts back as written, the confirmation still shown.
    watcher.changes = 0;
    form.actionSerbian->trigger();
    // The missing Serbian catalogue is logged by name and the German one is dropped, so the text
    // comes back as written.
    EXPECT_TRUE(logger->contains("quillamap_sr is missing")) << logger->all();
    EXPECT_EQ(QCoreApplication::translate("MainMenuTest", "Hello"), "Hello");
    EXPECT_EQ(lastHelp(), "Jezik je promenjen na srpski.");
    // The window is retranslated back to the texts as written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.changes >= 1; }, patience::scaled(2000)));

    watcher.changes = 0;
    form.actionGerman->trigger();
    EXPECT_EQ(QCoreApplication::translate("MainMenuTest", "Hello"), "Hallo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.changes >= 1; }, patience::scaled(2000)));

    // The menu's catalogue goes with the menu.
    menu.reset();
    // Releasing the menu removes its installed catalogue, so the text is back to the source
    // string.
    EXPECT_EQ(QCoreApplication::translate("MainMenuTest", "Hello"), "Hello");
}

}  // namespace
