/*
 * Tests the project selection dialog end to end. The real project and file system controllers act
 * on project folders under a temporary home, so each button is checked both by the event it posts
 * and by its effect on disk. SetUp makes "Show" the current project with its own folder, creates
 * "Tour" through a NewProject event, then builds the dialog, selects "Show" through
 * ProjectsDialogSelection, shows it and clears the recorder. Each test therefore starts with two
 * listed projects and no recorded events. AnsweringUser supplies typed names and message box
 * answers and keeps the questions and messages that were shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QFileSystemModel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "Patience.h"
#include "common/NameOrder.h"
#include "controllers/FileSystemController.h"
#include "controllers/ProjectController.h"
#include "dialog/ProjectsDialog.h"

namespace {

// The dialog with the real project controller over real folders of a
// temporary home, as the main window shows it.
class ProjectsDialogTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Project names are appended straight onto this string, as in projects + "Show", by both
        // SetUp and exists().
        projects = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getProjectsPathStr();
        application->setCurrentProjectName("Show");
        controller = std::make_shared<ProjectController>();
        saver = std::make_shared<FileSystemController>();
        listen(controller);
        listen(saver);
        post(ApplicationStarted);
        std::filesystem::create_directories(projects + "Show");
        post(new GenericEvent<std::string>(NewProject, "Tour"));
        // The dialog is created after both projects exist, and then it is told which project to
        // highlight.
        dialog = std::make_shared<ProjectsDialog>(nullptr);
        listen(dialog);
        post(new GenericEvent<std::string>(ProjectsDialogSelection, "Show"));
        dialog->show();
        // Without this, the NewProject posted above would count in tests that expect none, such as
        // the one for empty or cancelled input.
        recorder->clear();
    }
    void TearDown() override {
        dialog.reset();
        controller.reset();
        saver.reset();
        InterfaceWorld::TearDown();
    }

    QListWidget* list() { return dialog->findChild<QListWidget*>("projectList"); }
    QStringList names() {
        QStringList shown;
        for (int row = 0; row < list()->count(); ++row) shown << list()->item(row)->text();
        // Sorted here so the content checks do not depend on list order; the order itself is
        // tested by the last two tests.
        shown.sort();
        return shown;
    }
    std::string highlighted() {
        auto selected = list()->selectedItems();
        // Returns "(none)" for no selection and also for a multiple selection.
        return selected.size() == 1 ? selected.first()->text().toStdString() : std::string("(none)");
    }
    // value(0) gives null when no item has exactly that name.
    void select(const char* name) { list()->setCurrentItem(list()->findItems(name, Qt::MatchExactly).value(0)); }
    void click(const char* button) { QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton); }
    bool exists(const std::string& name) { return std::filesystem::is_directory(projects + name); }

    std::string projects;
    std::shared_ptr<ProjectController> controller;
    std::shared_ptr<FileSystemController> saver;
    std::shared_ptr<ProjectsDialog> dialog;
    AnsweringUser user;
};

TEST_F(ProjectsDialogTest, OpensWithTheCurrentProjectHighlighted) {
    EXPECT_EQ(names().join(",").toStdString(), "Show,Tour");
    EXPECT_EQ(highlighted(), "Show");
    EXPECT_EQ(dialog->getSelectedProject(), "Show");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Select Project");
    EXPECT_EQ(dialog->size(), QSize(380, 360));
    click("preferencesOkButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ProjectsDialogTest, NewProjectCreatesItsFolder) {
    user.typeText("Gig");
    click("newButton");
    auto created = recorder->last<GenericEvent<std::string>>(NewProject);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getData(), "Gig");
    EXPECT_TRUE(exists("Gig"));
    EXPECT_EQ(names().join(",").toStdString(), "Gig,Show,Tour");
    EXPECT_EQ(highlighted(), "Gig");
    EXPECT_EQ(dialog->getSelectedProject(), "Gig");
    ASSERT_EQ(user.questions.size(), 1u);
    // The question shows its title, its label and the offered default in brackets, which is empty
    // for a new project.
    EXPECT_EQ(user.questions[0].toStdString(), "New project: Name []");
}

TEST_F(ProjectsDialogTest, TypedNamesThatCannotBeFoldersAreRefused) {
    // Each name is tried as a new name and as a rename of "Tour", and each refusal shows one
    // message, so the 7 names give 14 messages.
    const char* refused[] = {"../Escape", "..", ".hidden", "a/b", "tab\tname", "bell\x07", "C:drive"};
    for (const char* name : refused) {
        user.typeText(QString::fromUtf8(name));
        click("newButton");
        select("Tour");
        user.typeText(QString::fromUtf8(name));
        click("renameButton");
    }
    EXPECT_EQ(recorder->count(NewProject), 0);
    EXPECT_EQ(recorder->count(RenameProject), 0);
    ASSERT_EQ(user.messages.size(), 2 * std::size(refused));
    EXPECT_EQ(user.messages[0].text.toStdString(), "File name is not allowed.");
    EXPECT_EQ(names().join(",").toStdString(), "Show,Tour");
    // Confirms that nothing was created outside the projects folder.
    EXPECT_FALSE(std::filesystem::exists(projects + "../Escape"));
}

TEST_F(ProjectsDialogTest, EmptyOrCancelledInputPostsNothing) {
    // Empty text, a cancelled new name and a cancelled rename each post nothing and show no
    // message.
    user.typeText("");
    click("newButton");
    user.cancelText();
    click("newButton");
    select("Tour");
    user.cancelText();
    click("renameButton");
    EXPECT_EQ(recorder->count(NewProject), 0);
    EXPECT_EQ(recorder->count(RenameProject), 0);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(ProjectsDialogTest, SpacesOnlyNameIsSentUnchanged) {
    user.typeText("   ");
    click("newButton");
    auto created = recorder->last<GenericEvent<std::string>>(NewProject);
    ASSERT_TRUE(created);
    // The name is posted as typed, spaces and all, with no trimming and no refusal.
    EXPECT_EQ(created->getData(), "   ");
}

TEST_F(ProjectsDialogTest, RenameMovesTheFolder) {
    select("Tour");
    user.typeText("Tour 2025");
    click("renameButton");
    auto renamed = recorder->last<GenericPairEvent<std::string, std::string>>(RenameProject);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->getFirst(), "Tour");
    EXPECT_EQ(renamed->getSecond(), "Tour 2025");
    EXPECT_TRUE(exists("Tour 2025"));
    EXPECT_FALSE(exists("Tour"));
    EXPECT_EQ(highlighted(), "Tour 2025");
    ASSERT_FALSE(user.questions.empty());
    // For a rename the offered default is the old name.
    EXPECT_EQ(user.questions.back().toStdString(), "Rename project: New name [Tour]");

    // Renaming a project to its own name still posts a RenameProject event, with the same name on
    // both sides.
    select("Show");
    user.typeText("Show");
    click("renameButton");
    auto same = recorder->last<GenericPairEvent<std::string, std::string>>(RenameProject);
    EXPECT_EQ(same->getFirst(), "Show");
    EXPECT_EQ(same->getSecond(), "Show");
}

TEST_F(ProjectsDialogTest, DuplicateCopiesUnderTheNextFreeName) {
    select("Tour");
    click("duplicateButton");
    auto duplicated = recorder->last<GenericEvent<std::string>>(DuplicateProject);
    ASSERT_TRUE(duplicated);
    EXPECT_EQ(duplicated->getData(), "Tour");
    EXPECT_EQ(names().size(), 3);
    // The copy's name is not fixed here, only that it is new, is highlighted and has a folder.
    EXPECT_NE(highlighted(), "Tour");
    EXPECT_TRUE(exists(highlighted()));
}

TEST_F(ProjectsDialogTest, DeleteAsksFirst) {
    select("Tour");
    // Answering No posts nothing and leaves the folder. The later Yes deletes it, so two question
    // messages are recorded in all.
    user.onMessage(QMessageBox::No);
    click("deleteButton");
    EXPECT_EQ(recorder->count(DeleteProject), 0);
    EXPECT_TRUE(exists("Tour"));

    user.onMessage(QMessageBox::Yes);
    click("deleteButton");
    ASSERT_EQ(recorder->count(DeleteProject), 1);
    EXPECT_FALSE(std::filesystem::exists(projects + "Tour"));
    EXPECT_EQ(names().join(",").toStdString(), "Show");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Question);
    EXPECT_NE(user.messages[0].text.indexOf("Tour"), -1);
}

// For the open project the dialog shows one information message and never asks the delete
// question.
TEST_F(ProjectsDialogTest, NeverDeletesTheOpenProject) {
    select("Show");
    user.onMessage(QMessageBox::Yes);
    click("deleteButton");
    EXPECT_EQ(recorder->count(DeleteProject), 0);
    EXPECT_TRUE(exists("Show"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Information);
}

TEST_F(ProjectsDialogTest, ButtonsWithoutASelectionPostNothing) {
    // An unknown name clears the highlight but keeps the chosen project. With nothing highlighted,
    // every button does nothing and no name is asked for.
    post(new GenericEvent<std::string>(ProjectsDialogSelection, "Nowhere"));
    EXPECT_EQ(highlighted(), "(none)");
    EXPECT_EQ(dialog->getSelectedProject(), "Show") << "an unknown name keeps the chosen project";
    user.typeText("Other");
    click("renameButton");
    click("duplicateButton");
    user.onMessage(QMessageBox::Yes);
    click("deleteButton");
    EXPECT_EQ(recorder->count(RenameProject), 0);
    EXPECT_EQ(recorder->count(DuplicateProject), 0);
    EXPECT_EQ(recorder->count(DeleteProject), 0);
    EXPECT_TRUE(user.questions.empty());
}

TEST_F(ProjectsDialogTest, ChoosingAndDoubleClicking) {
    select("Tour");
    EXPECT_EQ(dialog->getSelectedProject(), "Tour");
    QListWidgetItem* item = list()->findItems("Show", Qt::MatchExactly).value(0);
    ASSERT_TRUE(item);
    QRect cell = list()->visualItemRect(item);
    // The single click selects "Show" first, then the double click on the same cell accepts the
    // dialog with it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->getSelectedProject(), "Show");
    click("preferencesCancelButton");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(recorder->count(OpenProject), 0) << "the dialog posts nothing on closing";
}

// The names as the Files tab orders folders of those names.
QStringList filesTabOrder(const QString& folder) {
    // Builds a fresh model each call, so every comparison reads the folder anew.
    QFileSystemModel model;
    model.setRootPath(folder);
    const QModelIndex parent = model.index(folder);
    // The model reads the folder on a thread of its own; a folder not read in
    // time shows as a wrong order in the caller's comparison.
    (void)QTest::qWaitFor([&] { return model.rowCount(parent) > 0 && !model.canFetchMore(parent); },
                          patience::scaled(5000));
    // Sorts only after the rows are loaded, so that every name takes part in the order.
    model.sort(0, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model.rowCount(parent); ++row) shown << model.index(row, 0, parent).data().toString();
    return shown;
}

// The expected order ignores case and compares numbers by value: "b-side" comes before "Encore",
// and "show 1", "Show 2", "Show 10" run 1, 2, 10.
TEST_F(ProjectsDialogTest, ProjectsAreListedByNameAsTheFilesTabListsFolders) {
    // A locale that sorts numbers by their value; the Files tab follows it too.
    struct LocaleKept {
        QLocale before;
        ~LocaleKept() { QLocale::setDefault(before); }
    } kept;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<std::string> received = {"tour", "Show 10", "b-side", "Show 2", "Archive", "show 1", "Encore"};
    const std::string expected = "Archive, b-side, Encore, show 1, Show 2, Show 10, tour";
    // The names arrive in a mixed order, so the list order must come from the dialog's own
    // sorting.
    post(new GenericListEvent<std::string>(ProjectNames, received));
    QStringList shown;
    for (int row = 0; row < list()->count(); ++row) shown << list()->item(row)->text();
    EXPECT_EQ(shown.join(", ").toStdString(), expected);

    const std::string folders = home.path() + "/files";
    // These folders lie under home/files, apart from the projects folder, and only feed the model
    // comparison.
    for (const std::string& name : received) std::filesystem::create_directories(folders + "/" + name);
    EXPECT_EQ(filesTabOrder(QString::fromStdString(folders)).join(", ").toStdString(), expected);

    // Picking still goes by name.
    select("Show 10");
    EXPECT_EQ(dialog->getSelectedProject(), "Show 10");
    // In the expected order "Show 10" is row 5, after Archive, b-side, Encore, show 1 and Show 2.
    EXPECT_EQ(list()->currentRow(), 5);
}

// Started without LANG (as the run script starts the program) the locale is
// C, whose collation compares code points: numbers must still go by value,
// and letters by name, as in a UTF-8 locale.
TEST_F(ProjectsDialogTest, NumbersGoByValueInEveryLocale) {
    struct LocaleKept {
        QLocale before;
        ~LocaleKept() { QLocale::setDefault(before); }
    } kept;
    // "show 2" in lower case must still come before "Show 9", and "Show 9" before "Show 10".
    const std::vector<std::string> received = {"Show 10", "b", "Show 9", "A", "show 2"};
    const std::string expected = "A, b, show 2, Show 9, Show 10";
    const struct {
        const char* name;
        QLocale locale;
    } locales[] = {{"C", QLocale::c()},
                   {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
                   {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
                   {"sr_RS", QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)}};
    const std::string folders = home.path() + "/files";
    for (const std::string& name : received) std::filesystem::create_directories(folders + "/" + name);
    // Each locale reposts the same names and rereads the folders, so each result depends only on
    // that locale.
    for (const auto& row : locales) {
        QLocale::setDefault(row.locale);
        post(new GenericListEvent<std::string>(ProjectNames, received));
        QStringList shown;
        for (int line = 0; line < list()->count(); ++line) shown << list()->item(line)->text();
        EXPECT_EQ(shown.join(", ").toStdString(), expected) << "projects dialog, locale " << row.name;

        // What the program does at start, before the window and its Files tab exist.
        NameOrder::useForQtViews();
        EXPECT_EQ(filesTabOrder(QString::fromStdString(folders)).join(", ").toStdString(), expected)
            << "Files tab, locale " << row.name;
    }
    // The numbers the program writes stay as the C locale writes them.
    QLocale::setDefault(QLocale::c());
    NameOrder::useForQtViews();
    EXPECT_EQ(QLocale().toString(12345).toStdString(), "12345");
}

}  // namespace
