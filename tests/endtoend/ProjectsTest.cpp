// Projects as a user keeps them: a sequence of two cues with a colour and a
// mixing setting is made in programming mode, the project is saved under a
// name of the user's own through the File menu's projects dialog, a new
// project starts empty, and opening the saved one again brings everything
// back. Around it: the files on disk, a second save, a damaged project file
// and the preferences. The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "AnsweringUser.h"
#include "Driving.h"
#include "core/FileSystemService.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "preview/VideoControls.h"
#include "model/VisualPositionElement.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceGrid.h"
#include "visualsettings/VisualColorsItem.h"

namespace fs = std::filesystem;

namespace {

// The tests share these names and run in order on one program, so later tests open, copy, damage
// and delete the project that the save test stores under kProjectName.
const char* const kSequenceName = "Gala opening";
const char* const kProjectName = "Gala Night";
const char* const kNewProjectName = "Rehearsal";
const char* const kBrokenProjectName = "Gala Night damaged";
const char* const kTornProjectName = "Gala Night torn";
const char* const kPatternName = "colour-wash";
// Every comparison goes through rgb(), so only the red, green and blue parts must match.
const QColor kChosenColour(20, 200, 90);
// Each step is one PageDown on the transparency slider, which lowers the value by a page step down
// to the slider's minimum. The test asks only that the value has changed, not by how much.
const int kTransparencySteps = 3;
// The transparency the pattern cue was last given.
int gTransparency = -1;

// The path ends with a slash so that callers can append file names directly. For example, "Gala
// Night" gives the projects path plus "Gala Night/", and callers then add "Project.xml".
std::string projectFolder(const std::string& name) { return fileSystem()->getProjectsPathStr() + name + "/"; }

std::string title() { return program().window->windowTitle().toStdString(); }
// Matches on a " - name" suffix, so a window titled "… - Gala Night damaged" does not count as
// naming "Gala Night".
bool titleNames(const std::string& project) {
    return program().window->windowTitle().endsWith(QString::fromStdString(" - " + project));
}

// Gives an empty list when the combo is missing, so a wait on the names keeps polling instead of
// failing at once.
QStringList sequenceNames() {
    QStringList names;
    if (auto* combo = widget<QComboBox>("cueCombo"))
        for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
    return names;
}

// Gives an empty vector when there is no grid, so size checks inside waits fail and retry rather
// than dereference null.
std::vector<SequanceVisualElement*> cues() { return grid() ? grid()->cueItems() : std::vector<SequanceVisualElement*>(); }

// The pattern's cue, whose name holds the pattern's.
SequanceVisualElement* patternCue() { return cueNamed(kPatternName, 0, true); }

// Looks the widget up by object name under pmMixingTab. The caller gets null if it is absent.
template <typename T>
T* mixing(const char* name) { return in<T>("pmMixingTab", name); }

// Reads the colour from the Button role of the first swatch's colorButton palette. When the
// visuals tab or every swatch is missing it gives a default QColor, which does not match
// kChosenColour, so colour waits keep polling.
QColor firstSwatchColour() {
    auto* tab = widget<QWidget>("pmVisualsTab");
    if (!tab) return {};
    auto swatches = tab->findChildren<VisualColorsItem*>();
    if (swatches.isEmpty()) return {};
    return swatches.first()->findChild<QPushButton*>("colorButton")->palette().color(QPalette::Button);
}

// Files whose names start with a dot are the writers' temporaries.
std::vector<std::string> temporariesIn(const std::string& folder) {
    // The error_code overload turns a missing folder into an empty result instead of an exception.
    // Callers compare the result with an empty vector, so any dot-named file at any depth fails
    // the test and appears in the failure message.
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.path().filename().string().front() == '.') left.push_back(entry.path().string());
    return left;
}

// Lists one level only, with each name preceded by a space. It is used only in failure messages
// and gives "" for a missing folder.
std::string listing(const std::string& folder) {
    std::string names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names += " " + entry.path().filename().string();
    return names;
}

// Opens the project through the dialog and waits for the window to name it.
void openProject(AnsweringUser& user, const std::string& name) {
    // chooseProject only drives the dialog. The title wait is what shows the switch happened, and
    // as an EXPECT it lets the calling test go on.
    chooseProject(user, name);
    EXPECT_TRUE(waitFor([&] { return titleNames(name); })) << "the window is titled " << title();
}

// Builds the state every later test depends on: the sequence, its two cues, the pattern's colour
// and mixing, and gTransparency.
TEST_F(EndToEnd, ASequenceOfTwoCuesIsMadeWithAColourAndAMixing) {
    AnsweringUser user;
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    // A picture from the file browser and a pattern, each on the first free layer.
    QImage image(160, 90, QImage::Format_RGB32);
    // A plain-colour picture. savePicture answers an empty path when it could not write it.
    image.fill(QColor(200, 40, 40));
    const std::string picture = savePicture("gala.png", image);
    ASSERT_FALSE(picture.empty()) << "the picture was not saved";
    makeSequenceOfPicture(kSequenceName, picture);
    // An ASSERT inside the helper returns only from the helper, so this check stops the test too.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([] { return widget<QComboBox>("cueCombo")->currentText() == kSequenceName; }))
        << "the sequence is not shown: " << sequenceNames().join(", ").toStdString();
    // At this point the only cue is the picture.
    ASSERT_TRUE(waitFor([] { return cues().size() == 1; })) << "the picture is not in the grid";

    auto* patterns = widget<QListWidget>("pmPatterns");
    auto* browser = widget<QTabWidget>("pmBrowsingLeft");
    ASSERT_TRUE(patterns && browser);
    // The strip acts for the list on the tab in view: the user turns to the patterns.
    const int patternsTab = browser->indexOf(widget<QWidget>("pmPatternsTab"));
    // Clicks the centre of the tab's rectangle on the tab bar, as a user would, instead of setting
    // the index directly.
    QTest::mouseClick(browser->tabBar(), Qt::LeftButton, {}, browser->tabBar()->tabRect(patternsTab).center());
    ASSERT_TRUE(waitFor([&] { return patterns->isVisible(); })) << "the patterns tab is not shown";
    // MatchStartsWith, because the list item's text only begins with the pattern name.
    const auto found = patterns->findItems(kPatternName, Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty()) << "no " << kPatternName << " pattern among " << patterns->count();
    patterns->setCurrentItem(found.first());
    // Uses the add-at-first-available-layer button inside pmPatternsAction, which acts on the item
    // selected just above.
    QTest::mouseClick(widget<QWidget>("pmPatternsAction")->findChild<QPushButton*>("pmAddAtFirstAvailableLayerButton"),
                      Qt::LeftButton);
    // The pattern counts as added only when there are two cues and one of them carries the pattern
    // name.
    ASSERT_TRUE(waitFor([] { return cues().size() == 2 && patternCue(); }))
        << "the pattern is not in the grid:" << describeCues() << "; messages: " << messageTexts(user);

    // The pattern's first colour, chosen in the colour dialog.
    clickCue(patternCue());
    auto* visuals = widget<QWidget>("pmVisualsTab");
    ASSERT_TRUE(waitFor([&] { return !visuals->findChildren<VisualColorsItem*>().isEmpty(); }))
        << "the selected pattern shows no colours";
    // The answer is prepared before the click that opens the colour dialog. dialogsRun then shows
    // the dialog was actually shown once.
    answerColourDialog(user, kChosenColour);
    QTest::mouseClick(visuals->findChildren<VisualColorsItem*>().first()->findChild<QPushButton*>("colorButton"),
                      Qt::LeftButton);
    EXPECT_EQ(user.dialogsRun, 1) << "no colour dialog";
    EXPECT_TRUE(waitFor([] { return firstSwatchColour().rgb() == kChosenColour.rgb(); }))
        << firstSwatchColour().name().toStdString();

    // Its mixing: addition, a little more transparent (keyboard steps on the slider).
    auto* addition = mixing<QPushButton>("addition");
    auto* transparency = mixing<QSlider>("transparency");
    ASSERT_TRUE(addition && transparency) << "the form has no mixing panel";
    // The panel stays disabled until a cue is selected and its settings are filled in, so waiting
    // here keeps the click from being lost.
    ASSERT_TRUE(waitFor([&] { return addition->isEnabled(); })) << "the mixing panel is not filled for the cue";
    QTest::mouseClick(addition, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return addition->isChecked(); }));
    // Key clicks go to the slider only after it has focus.
    transparency->setFocus();
    const int before = transparency->value();
    for (int step = 0; step < kTransparencySteps; ++step) QTest::keyClick(transparency, Qt::Key_PageDown);
    EXPECT_NE(transparency->value(), before);
    // Kept for the later tests, which check that save, reopen and switches bring this value back.
    gTransparency = transparency->value();
    // The edits are written as they are made; the thumbnail they redraw
    // leaves the cue selected.
    QTest::qWait(500);
    // Both checks pass only if the cue is still selected after the half-second wait.
    EXPECT_TRUE(addition->isEnabled() && addition->isChecked()) << "the cue is no longer selected after its edits";
    EXPECT_EQ(transparency->value(), gTransparency);
    screenshot("projects-made");
}

TEST_F(EndToEnd, TheProjectIsSavedUnderANameOfItsOwnThroughTheProjectsDialog) {
    AnsweringUser user;
    // section(" - ", 1) keeps only the second field. For example, "X - Demo" gives "Demo", and "X
    // - A - B" would give "A".
    const std::string original = program().window->windowTitle().section(" - ", 1).toStdString();
    ASSERT_FALSE(original.empty()) << "the window does not name the open project: " << title();
    // The rename asks for a name, and the typed text answers it. Exactly one question is expected
    // afterwards.
    user.typeText(kProjectName);
    inProjectsDialog(user, [&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("projectList");
        // The dialog opens with the current project already selected. Rename then acts on that
        // selection.
        ASSERT_EQ(list->selectedItems().size(), 1) << "the open project is not selected";
        EXPECT_EQ(list->selectedItems().first()->text().toStdString(), original);
        QTest::mouseClick(dialog->findChild<QPushButton*>("renameButton"), Qt::LeftButton);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems().first()->text().toStdString(), kProjectName);
        screenshot("projects-dialog", dialog);
    });
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_TRUE(waitFor([] { return titleNames(kProjectName); })) << "the window is titled " << title();

    const std::string folder = projectFolder(kProjectName);
    // Renaming moves the folder, so nothing may be left under the old name.
    EXPECT_FALSE(fs::exists(projectFolder(original))) << "the old name is still on disk";
    for (const std::string& file : {std::string("Project.xml"), std::string("localSettings.xml"),
                                    std::string("Sequences/") + kSequenceName + ".sxml"})
        EXPECT_TRUE(fs::is_regular_file(folder + file)) << folder + file << " is missing";
    const std::string project = readFile(folder + "Project.xml");
    EXPECT_NE(project.find(kSequenceName), std::string::npos) << project;
    // The closing tag shows that the file was written to the end.
    EXPECT_NE(project.find("</project>"), std::string::npos) << "not written whole:\n" << project;
    // Whatever temporary files were used while writing must be gone afterwards.
    EXPECT_EQ(temporariesIn(folder), std::vector<std::string>());
}

TEST_F(EndToEnd, ANewProjectStartsWithTheDefaultSequenceOnly) {
    AnsweringUser user;
    user.typeText(kNewProjectName);
    inProjectsDialog(user, [](QDialog* dialog) {
        // The new project takes its name from the text typed before the dialog opened.
        QTest::mouseClick(dialog->findChild<QPushButton*>("newButton"), Qt::LeftButton);
        auto* list = dialog->findChild<QListWidget*>("projectList");
        ASSERT_EQ(list->selectedItems().size(), 1) << "the new project is not selected";
        EXPECT_EQ(list->selectedItems().first()->text().toStdString(), kNewProjectName);
    });
    EXPECT_TRUE(user.messages.empty()) << user.messages.front().text.toStdString();
    EXPECT_TRUE(waitFor([] { return titleNames(kNewProjectName); })) << "the window is titled " << title();
    // A new project must hold exactly one sequence, and it must not be the saved one.
    EXPECT_TRUE(waitFor([] { return sequenceNames().size() == 1 && !sequenceNames().contains(kSequenceName); }))
        << sequenceNames().join(", ").toStdString();
    EXPECT_TRUE(waitFor([] { return cues().empty(); })) << cues().size() << " cues in a new project";
}

// What the saved project must show when it is open: the sequence, its two
// cues, the pattern's colour and its mixing.
void expectTheSavedProject(int transparency) {
    // An ASSERT here ends only this helper, and the calling test carries on with its next lines.
    ASSERT_TRUE(waitFor([] { return widget<QComboBox>("cueCombo")->currentText() == kSequenceName; }))
        << "sequences: " << sequenceNames().join(", ").toStdString();
    ASSERT_TRUE(waitFor([] { return cues().size() == 2 && patternCue(); })) << "cues:" << describeCues();
    // Selecting the pattern cue fills the visuals and mixing panels with its stored settings.
    clickCue(patternCue());
    EXPECT_TRUE(waitFor([] { return firstSwatchColour().rgb() == kChosenColour.rgb(); }))
        << "the pattern's colour is " << firstSwatchColour().name().toStdString();
    // Enabled shows that a cue is selected. Checked shows that the addition mode came back.
    EXPECT_TRUE(waitFor([] { return mixing<QPushButton>("addition")->isEnabled() && mixing<QPushButton>("addition")->isChecked(); }))
        << "the copy mode is lost";
    // The expected value is passed in because later tests move the transparency.
    EXPECT_TRUE(waitFor([&] { return mixing<QSlider>("transparency")->value() == transparency; }))
        << "transparency " << mixing<QSlider>("transparency")->value() << ", saved " << transparency;
}

TEST_F(EndToEnd, TheSavedProjectOpensAgainWithItsSequenceCuesAndSettings) {
    AnsweringUser user;
    openProject(user, kProjectName);
    expectTheSavedProject(gTransparency);
    // Gives the window a moment to settle before the screenshot.
    QTest::qWait(300);
    screenshot("projects-reopened");
}

TEST_F(EndToEnd, ASecondSaveOverTheSameNameKeepsTheLaterChange) {
    AnsweringUser user;
    const std::string file = projectFolder(kProjectName) + "Sequences/" + kSequenceName + ".sxml";
    // Snapshot of the sequence file before the change, so the wait below can see the rewrite.
    const std::string first = readFile(file);
    auto* transparency = mixing<QSlider>("transparency");
    transparency->setFocus();
    // A single PageDown. The ASSERT below makes sure it really moved the slider.
    QTest::keyClick(transparency, Qt::Key_PageDown);
    const int changed = transparency->value();
    ASSERT_NE(changed, gTransparency);
    // No explicit save is made: the edit must reach the file by itself.
    EXPECT_TRUE(waitFor([&] { return readFile(file) != first; })) << "the change was not written";
    EXPECT_EQ(temporariesIn(projectFolder(kProjectName)), std::vector<std::string>());


    // Switching away and back reloads from disk, so the check below sees what was written rather
    // than the widget's state.
    openProject(user, kNewProjectName);
    openProject(user, kProjectName);
    expectTheSavedProject(changed);
    // Later tests expect the newer value.
    gTransparency = changed;
}

TEST_F(EndToEnd, ADamagedProjectFileIsRefusedAndTheOpenProjectStays) {
    AnsweringUser user;
    const std::string saved = projectFolder(kProjectName);
    const std::string damaged = projectFolder(kBrokenProjectName);
    // The damaged project starts as a full copy of the saved one, and only its Project.xml is
    // replaced.
    fs::copy(saved, damaged, fs::copy_options::recursive);
    {
        std::ofstream garbage(damaged + "Project.xml", std::ios::binary | std::ios::trunc);
        // Truncated content that starts with the two bytes checked at the end of this part.
        garbage << "\x01\x02<project><deck_cell_sequence_mappings><bank number=\"0\"><cell number=\"";
    }
    // Read now so the test can prove that the failed open leaves the saved project file untouched.
    const std::string projectFile = readFile(saved + "Project.xml");
    chooseProject(user, kBrokenProjectName);
    // Not opened: the same title, and a message that says why.
    EXPECT_TRUE(waitFor([&] { return !user.messages.empty(); }, 3000));
    // The title must still end with " - Gala Night", and the damaged project's longer name does
    // not satisfy that suffix.
    EXPECT_TRUE(titleNames(kProjectName)) << "the window is titled " << title();
    ASSERT_EQ(user.messages.size(), 1u) << "no message about the damaged project";
    EXPECT_TRUE(user.messages.front().text.contains("could not be opened", Qt::CaseInsensitive))
        << user.messages.front().text.toStdString();
    expectTheSavedProject(gTransparency);
    EXPECT_EQ(readFile(saved + "Project.xml"), projectFile);
    // Compares only the first two bytes, which are enough to tell whether the written content
    // survives.
    EXPECT_EQ(readFile(damaged + "Project.xml").substr(0, 2), "\x01\x02") << "the damaged file was overwritten";

    // A damaged sequence file: the project opens without that sequence, says
    // so in the log, and leaves the file for the user to mend.
    const std::string torn = projectFolder(kTornProjectName);
    // A second copy whose sequence file is cut off inside an element, while Project.xml stays
    // intact.
    fs::copy(saved, torn, fs::copy_options::recursive);
    const std::string sequenceFile = torn + "Sequences/" + kSequenceName + ".sxml";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // project is opened.
    std::ofstream(sequenceFile, std::ios::binary | std::ios::trunc) << "<sequence><layer index=\"0\"><cue";
    openProject(user, kTornProjectName);
    // The list must hold some sequence, but not the damaged one.
    EXPECT_TRUE(waitFor([] { return !sequenceNames().isEmpty() && !sequenceNames().contains(kSequenceName); }))
        << sequenceNames().join(", ").toStdString();
    // The pause lets any write-back happen before the file is checked as unchanged.
    QTest::qWait(300);
    EXPECT_EQ(readFile(sequenceFile), "<sequence><layer index=\"0\"><cue") << "the damaged sequence file was overwritten";
    EXPECT_NE(program().log().find(kSequenceName), std::string::npos) << "the log does not name the damaged sequence";
    openProject(user, kProjectName);
    expectTheSavedProject(gTransparency);
}

TEST_F(EndToEnd, CancelledTakenAndRepeatedChoicesChangeNothing) {
    AnsweringUser user;
    // The selected cue keeps addition enabled. Seeing it still enabled later shows the project was
    // not reloaded.
    clickCue(patternCue());
    auto* addition = mixing<QPushButton>("addition");
    ASSERT_TRUE(waitFor([&] { return addition->isEnabled(); }));

    // Cancel after picking another project.
    inProjectsDialog(user, [](QDialog* dialog) {
        clickItem(dialog->findChild<QListWidget*>("projectList"), kNewProjectName);
    }, false);
    // A new project, or the open one renamed, under a taken name.
    for (const char* button : {"newButton", "renameButton"}) {
        // Cleared on each pass so the size check counts only this pass's message.
        user.messages.clear();
        user.typeText(kNewProjectName);
        inProjectsDialog(user, [button](QDialog* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        }, false);
        ASSERT_EQ(user.messages.size(), 1u) << button << ": no message for a taken name";
        EXPECT_TRUE(user.messages.front().text.contains("already exists")) << user.messages.front().text.toStdString();
        EXPECT_TRUE(titleNames(kProjectName)) << button << ": " << title();
    }
    // The open project chosen again is not loaded again: the cue stays selected.
    chooseProject(user, kProjectName);
    // The pause gives a reload time to happen if one were started.
    QTest::qWait(200);
    EXPECT_TRUE(titleNames(kProjectName)) << title();
    EXPECT_TRUE(addition->isEnabled()) << "the open project was loaded again";

    // A switch while the output preview plays.
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    ASSERT_TRUE(transport);
    // The preview is started and left running, so the two switches below happen during playback.
    QTest::mouseClick(transport->getPlayButton(), Qt::LeftButton);
    QTest::qWait(300);
    openProject(user, kNewProjectName);
    openProject(user, kProjectName);
    expectTheSavedProject(gTransparency);
    // Stopped at the end so the following tests start with the preview idle.
    QTest::mouseClick(transport->getStopButton(), Qt::LeftButton);
}

TEST_F(EndToEnd, UndoAndRedoStayWithTheOpenProject) {
    AnsweringUser user;
    // Both actions must exist before undo() and redo() are relied on.
    ASSERT_TRUE(action("actionUndo") && action("actionRedo")) << "the Edit menu has no Undo or Redo";
    clickCue(patternCue());
    auto* transparency = mixing<QSlider>("transparency");
    // Starts from the value left by the earlier tests.
    ASSERT_TRUE(waitFor([&] { return transparency->isEnabled() && transparency->value() == gTransparency; }));
    transparency->setFocus();
    QTest::keyClick(transparency, Qt::Key_PageDown);
    const int changed = transparency->value();
    ASSERT_NE(changed, gTransparency);
    // The thumbnail the edit redraws must not take the edit off the stack.
    QTest::qWait(500);
    // Undo must restore the earlier value, and redo must bring the change back.
    undo();
    EXPECT_TRUE(waitFor([&] { return transparency->value() == gTransparency; })) << transparency->value();
    redo();
    EXPECT_TRUE(waitFor([&] { return transparency->value() == changed; })) << transparency->value();

    // Another project has nothing of this one's to undo, and neither has
    // this one once opened again: its history went with the switch.
    openProject(user, kNewProjectName);
    // The new project has nothing to undo, so its grid stays empty.
    undo();
    EXPECT_TRUE(waitFor([] { return cues().empty(); })) << describeCues();
    openProject(user, kProjectName);
    // After reopening there is no history left, so undo changes nothing and the redone value
    // stays.
    undo();
    QTest::qWait(200);
    expectTheSavedProject(changed);
    gTransparency = changed;
}

TEST_F(EndToEnd, AProjectIsDuplicatedOpenedAndDeletedThroughTheDialog) {
    AnsweringUser user;
    // The duplicate is expected under the original name plus " 001".
    const std::string copy = std::string(kProjectName) + " 001";
    inProjectsDialog(user, [&](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("duplicateButton"), Qt::LeftButton);
        auto* list = dialog->findChild<QListWidget*>("projectList");
        ASSERT_EQ(list->selectedItems().size(), 1) << "the copy is not selected";
        EXPECT_EQ(list->selectedItems().first()->text().toStdString(), copy);
    });
    // Duplicating also opens the copy, so the window must name it.
    EXPECT_TRUE(waitFor([&] { return titleNames(copy); })) << "the window is titled " << title();
    expectTheSavedProject(gTransparency);

    // The open project is not deleted; another one is, once confirmed.
    inProjectsDialog(user, [&](QDialog* dialog) {
        // The copy is open at this point, so deleting it must be refused with one message and its
        // folder must remain.
        QTest::mouseClick(dialog->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
    }, false);
    ASSERT_EQ(user.messages.size(), 1u) << "deleting the open project is not refused";
    EXPECT_TRUE(fs::exists(projectFolder(copy)));
    // Opening the original first makes the copy deletable.
    openProject(user, kProjectName);
    // Answers the delete confirmation with Yes.
    user.onMessage(QMessageBox::Yes);
    inProjectsDialog(user, [&](QDialog* dialog) {
        clickItem(dialog->findChild<QListWidget*>("projectList"), QString::fromStdString(copy));
        QTest::mouseClick(dialog->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
        // The copy must leave the list while the dialog is still open.
        EXPECT_TRUE(dialog->findChild<QListWidget*>("projectList")->findItems(QString::fromStdString(copy), Qt::MatchExactly).isEmpty());
    }, false);
    EXPECT_FALSE(fs::exists(projectFolder(copy))) << "the copy is still on disk";
    EXPECT_TRUE(titleNames(kProjectName)) << title();
    expectTheSavedProject(gTransparency);
}

// Whether deck A's first bank holds the sequence.
bool onDeckA(const std::string& sequence) { return cellHolding(widget<DeckWidget>("pfDeckABanks"), 1, sequence) > 0; }

TEST_F(EndToEnd, ProjectsOpenedInPerformanceModeChangeTheDecks) {
    AnsweringUser user;
    // The performance mode is entered with 2, where programming mode uses 1.
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_TRUE(waitFor([] { return onDeckA(kSequenceName); })) << "deck A does not hold the sequence";
    openProject(user, kNewProjectName);
    // Deck A follows the open project: the new project's decks lack the sequence.
    EXPECT_TRUE(waitFor([] { return !onDeckA(kSequenceName); })) << "the other project's sequence stays on deck A";
    openProject(user, kProjectName);
    EXPECT_TRUE(waitFor([] { return onDeckA(kSequenceName); })) << "the sequence is not back on deck A";
    QTest::qWait(300);
    screenshot("projects-performance");
    // Returning to programming mode leaves the following tests where they expect to be.
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
}

TEST_F(EndToEnd, ThePreferencesAreKeptInTheSettingsFile) {
    AnsweringUser user;
    // If any of the three widgets is missing, the handler rejects the dialog unchanged, and the
    // file wait below then fails.
    user.onDialog([](QDialog* dialog) {
        auto* frequency = dialog->findChild<QComboBox*>("outputFrequencyComboBox");
        auto* subnet = dialog->findChild<QSpinBox*>("subnet");
        auto* universe = dialog->findChild<QSpinBox*>("universe");
        if (!frequency || !subnet || !universe) return int(QDialog::Rejected);
        // If "60" is absent, findText gives -1, and setCurrentIndex(-1) clears the combo's
        // selection.
        frequency->setCurrentIndex(frequency->findText("60"));
        subnet->setValue(3);
        universe->setValue(5);
        screenshot("preferences-dialog", dialog);
        // OK is clicked from inside the handler, and the dialog's result becomes the handler's
        // answer.
        QTest::mouseClick(dialog->findChild<QPushButton*>("preferencesOkButton"), Qt::LeftButton);
        return dialog->result();
    });
    QAction* preferences = action("actionPreferences");
    ASSERT_TRUE(preferences);
    preferences->trigger();
    // dialogsRun counts the dialogs the handler has run.
    ASSERT_TRUE(waitFor([&] { return user.dialogsRun == 1; })) << "the preferences dialog was not shown";
    const std::string settings = fileSystem()->getSettingsPathStr() + "Settings.xml";
    struct Case {
        const char* element;
    } cases[] = {{"<fps>60</fps>"}, {"<subnet>3</subnet>"}, {"<universe>5</universe>"}};
    // Polls for up to 3000 ms, re-reading the file on each try, until all three elements appear.
    EXPECT_TRUE(waitFor([&] {
        const std::string text = readFile(settings);
        for (const Case& wanted : cases)
            if (text.find(wanted.element) == std::string::npos) return false;
        return true;
    }, 3000)) << settings << " holds:\n" << readFile(settings) << listing(fileSystem()->getSettingsPathStr());
    // The closing tag shows the settings file was written to the end.
    EXPECT_NE(readFile(settings).find("</Application>"), std::string::npos) << "not written whole";
    EXPECT_EQ(temporariesIn(fileSystem()->getSettingsPathStr()), std::vector<std::string>());

    // Shown again as stored.
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>("outputFrequencyComboBox")->currentText(), "60");
        EXPECT_EQ(dialog->findChild<QSpinBox*>("subnet")->value(), 3);
        EXPECT_EQ(dialog->findChild<QSpinBox*>("universe")->value(), 5);
        return int(QDialog::Rejected);
    });
    preferences->trigger();
    EXPECT_TRUE(waitFor([&] { return user.dialogsRun == 2; }));
}

}  // namespace
