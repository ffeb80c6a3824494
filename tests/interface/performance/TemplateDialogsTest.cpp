/*
 * Tests the key-mapping template dialogs (save, load, edit) together with the real
 * `KeyMappingsController` through the event bus. `TemplateWindow` refreshes and runs the dialogs
 * modally, posts their results and opens the edit dialog on request. Each test queues
 * `AnsweringUser` handlers that fill in and close the next dialog, then checks the key-mappings
 * folder, the application model, the events the recorder captured and the messages posted. `SetUp`
 * registers the controller before the dialogs and the window, starts the bus only then, and clears
 * the recorder so each test sees only its own events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "AnsweringUser.h"
#include "FileContents.h"
#include "InterfaceWorld.h"
#include "common/ModalDialogs.h"
#include "common/ResourcesDeployer.h"
#include "controllers/KeyMappingsController.h"
#include "dialog/EditKeyMappingTemplateDialog.h"
#include "dialog/LoadKeyMappingTemplateDialog.h"
#include "dialog/SaveKeyMappingTemplateDialog.h"
#include "model/Application.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/KeyMappingTemplate.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/Message.h"
#include "services/PersistanceService.h"

namespace fs = std::filesystem;

namespace {

// Carries two strings; for templates these are the name and then the description.
typedef GenericPairEvent<std::string, std::string> PairEvent;

// What the main window does for the template dialogs: refresh and run them,
// post their results, and run the edit dialog when the load dialog asks.
class TemplateWindow : public EventListener {
public:
    // Subscribes to exactly one signal. The count is written by hand and must match the length of
    // the static array.
    Signal* getSubscribedSignals() override {
        static Signal list[] = {EditKeyMappingTemplateRequested};
        subscribedSignalsCount = 1;
        return list;
    }
    // Events of other types are ignored. The name and description are passed on as
    // `EditKeyMappingTemplate`, so the edit dialog is filled before `exec` runs it. `exec` returns
    // only once the queued handler closes it.
    void receiveEvent(std::shared_ptr<Event> event) override {
        auto request = std::dynamic_pointer_cast<PairEvent>(event);
        if (!request) return;
        bus().postEvent(new PairEvent(EditKeyMappingTemplate, request->getFirst(), request->getSecond()));
        ModalDialogs::exec(edit.get());
    }
    // Posts the refresh first, so the dialogs listening on the bus rebuild their lists before one
    // is shown. Only an accepted dialog posts `LoadKeyMappingTemplate`; a cancelled one posts
    // nothing.
    void showLoad() {
        bus().postEvent(new GenericEvent<std::string>(KeyMappingTemplatesChanged, std::string()));
        if (ModalDialogs::exec(load.get()) == QDialog::Accepted)
            bus().postEvent(new GenericEvent<std::string>(LoadKeyMappingTemplate, load->getSelectedTemplateName()));
    }
    // The signal posted is whichever one the save dialog reports. In update mode the tests see
    // `OverwriteKeyMappingTemplate`.
    void showSave() {
        bus().postEvent(new GenericEvent<std::string>(KeyMappingTemplatesChanged, std::string()));
        if (ModalDialogs::exec(save.get()) == QDialog::Accepted)
            bus().postEvent(new PairEvent(save->getResultSignal(), save->getTemplateName(), save->getTemplateDescription()));
    }
    static EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

    // Built in `SetUp` with no parent and registered on the bus before `TemplateWindow` itself.
    std::shared_ptr<LoadKeyMappingTemplateDialog> load;
    std::shared_ptr<SaveKeyMappingTemplateDialog> save;
    std::shared_ptr<EditKeyMappingTemplateDialog> edit;
};

class TemplateDialogsTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Used with file names appended directly, as in `folder + "Generic Keyboard.xml"`.
        folder = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getKeyMappingsPathStr();
        fs::create_directories(folder);
        controller = std::make_shared<KeyMappingsController>();
        listen(controller);
        window = std::make_shared<TemplateWindow>();
        window->load = std::make_shared<LoadKeyMappingTemplateDialog>(nullptr);
        window->save = std::make_shared<SaveKeyMappingTemplateDialog>(nullptr);
        window->edit = std::make_shared<EditKeyMappingTemplateDialog>(nullptr);
        listen(window->load);
        listen(window->save);
        listen(window->edit);
        listen(window);
        T_StaticSingleton<EventBus>::Instance().start();
        recorder->clear();
    }
    // Drops the window, with its dialogs, and the controller before the base class tears down the
    // shared world.
    void TearDown() override {
        window.reset();
        controller.reset();
        InterfaceWorld::TearDown();
    }

    // Creates a template straight through the controller, bypassing the dialogs; the tests that
    // call it rely on the file and model entry being there afterwards.
    void create(const std::string& name, const std::string& description) {
        post(new PairEvent(CreateKeyMappingTemplate, name, description));
    }
    // File names only, in a set, so comparisons do not depend on directory order.
    std::set<std::string> files() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    // Collects every recorded `ShowMessage` in posting order, so a refusal must produce exactly
    // one message to match a one-element expectation.
    std::vector<Message> messages() {
        std::vector<Message> shown;
        for (const auto& event : recorder->of(ShowMessage))
            shown.push_back(std::dynamic_pointer_cast<GenericEvent<Message>>(event)->getData());
        return shown;
    }
    // Row texts of the dialog's `templateList`, in the order shown.
    static QStringList rows(QDialog* dialog) {
        QStringList names;
        auto* list = dialog->findChild<QListWidget*>("templateList");
        for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
        return names;
    }
    static void click(QDialog* dialog, const char* name) {
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
    static void type(QDialog* dialog, const QString& name, const QString& description) {
        dialog->findChild<QLineEdit*>("txtName")->setText(name);
        dialog->findChild<QTextEdit*>("txtDescription")->setPlainText(description);
    }
    // Clears the selection and then sets both the selection and the current item to the row, so
    // the dialog's selected template becomes that row.
    void selectInLoad(const char* name) {
        auto* list = window->load->findChild<QListWidget*>("templateList");
        QListWidgetItem* row = list->findItems(name, Qt::MatchExactly).value(0);
        list->clearSelection();
        row->setSelected(true);
        list->setCurrentItem(row);
    }

    std::string folder;
    std::shared_ptr<KeyMappingsController> controller;
    std::shared_ptr<TemplateWindow> window;
    AnsweringUser user;
};

// The placeholder texts are checked before typing. Accepting the dialog must write exactly
// `Club.xml` and add the template with its description.
TEST_F(TemplateDialogsTest, SavingANewTemplateWritesItsFile) {
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(Qt::Key_F, 0));
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("txtName")->text().toStdString(), "Enter template name here");
        EXPECT_EQ(dialog->findChild<QTextEdit*>("txtDescription")->toPlainText().toStdString(),
                  "Enter template description here");
        type(dialog, "Club", "Small room");
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showSave();
    EXPECT_EQ(files(), (std::set<std::string>{"Club.xml"}));
    ASSERT_EQ(application->getKeyMappingTemplates().count("Club"), 1u);
    EXPECT_EQ(application->getKeyMappingTemplates().at("Club")->getDescription(), "Small room");
}

// The description fields take no more than a template keeps: what is typed or
// pasted past it is not taken, whole characters stay, the text around the
// cursor is kept, and what the field shows is what is saved.
TEST_F(TemplateDialogsTest, DescriptionFieldsTakeNoMoreThanIsKept) {
    // The limit is in UTF-8 bytes, while the cursor and `QString` sizes count UTF-16 units. Worked
    // through the cases: euros fit `limit/3` signs; the 4-byte characters fit `limit/4` whole
    // ones, that is `limit/4*2` units; `full` is `(limit-3)` bytes plus 3, exactly the limit, so
    // typing `x` changes nothing; the last case has 2 bytes left, so only `xy` of `xyz` enters, at
    // the cursor in the middle of the `a`s.
    const int limit = static_cast<int>(KeyMappingTemplate::MaxDescriptionBytes);
    const QString euros(3000, QChar(0x20AC));                 // 3 bytes each
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(300);  // 4 bytes, two UTF-16 units
    struct Case {
        const char* what;
        QString before;      // the field's text, the cursor after its first half
        QString pasted;      // pasted at the cursor, then typed
        QString typed;
        QString expected;
    };
    const QString full = QString(limit - 3, 'a') + QChar(0x20AC);
    const Case cases[] = {
        {"3,000 euro signs pasted", "", euros, "", QString(limit / 3, QChar(0x20AC))},
        {"faces pasted", "", faces, "", faces.left(limit / 4 * 2)},
        {"a key typed into a full field", full, "", "x", full},
        {"pasted into the middle", "[]", euros, "", "[" + QString((limit - 2) / 3, QChar(0x20AC)) + "]"},
        {"room for part of what is typed", QString(limit - 2, 'a'), "", "xyz",
         QString((limit - 2) / 2, 'a') + "xy" + QString((limit - 2) / 2, 'a')},
    };
    // Fills the field, puts the cursor at half of `before`'s UTF-16 length, pastes and then types.
    // It checks the byte size and the exact text, and returns what is shown so the saved
    // description can be compared with it.
    auto check = [&](QTextEdit* field, const Case& c) {
        field->setPlainText(c.before);
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(static_cast<int>(c.before.size() / 2));
        field->setTextCursor(cursor);
        if (!c.pasted.isEmpty()) {
            QApplication::clipboard()->setText(c.pasted);
            field->paste();
        }
        if (!c.typed.isEmpty()) QTest::keyClicks(field, c.typed);
        const QString shown = field->toPlainText();
        EXPECT_LE(shown.toUtf8().size(), limit) << c.what;
        EXPECT_EQ(shown.toStdString(), c.expected.toStdString()) << c.what;
        return shown.toStdString();
    };

    // Each case saves a new template named after the case's index, then reopens that template in
    // the edit dialog and applies the same input again. Both descriptions must equal what the
    // field showed, with no errors logged.
    for (const Case& c : cases) {
        recorder->clear();
        logger->clear();
        std::string shown;
        user.onDialog([&](QDialog* dialog) {
            // `&c - cases` is the case's index; the third case, for example, is saved as `Saved
            // 2`.
            type(dialog, QString("Saved %1").arg(&c - cases), "");
            shown = check(dialog->findChild<QTextEdit*>("txtDescription"), c);
            click(dialog, "btnOk");
            return dialog->result();
        });
        window->showSave();
        const std::string name = "Saved " + std::to_string(&c - cases);
        ASSERT_EQ(application->getKeyMappingTemplates().count(name), 1u) << c.what;
        EXPECT_EQ(application->getKeyMappingTemplates().at(name)->getDescription(), shown) << c.what;

        // Posted straight to the edit dialog so it is filled before `exec` runs it. `check`
        // replaces the `short` description with the case's own text.
        post(new PairEvent(EditKeyMappingTemplate, name, "short"));
        user.onDialog([&](QDialog* edit) {
            shown = check(edit->findChild<QTextEdit*>("txtDescription"), c);
            click(edit, "btnOk");
            return edit->result();
        });
        ModalDialogs::exec(window->edit.get());
        ASSERT_EQ(application->getKeyMappingTemplates().count(name), 1u) << c.what;
        EXPECT_EQ(application->getKeyMappingTemplates().at(name)->getDescription(), shown) << c.what << ", edited";
        EXPECT_TRUE(logger->errors().empty()) << c.what << ": " << logger->all();
    }
}

// Each handler clicks OK, records whether the dialog is still visible right after the click, and
// then rejects it itself so `exec` returns. `Club` exists beforehand so that the duplicate name is
// refused.
TEST_F(TemplateDialogsTest, RefusedNamesKeepTheDialogOpenAndWriteNothing) {
    create("Club", "Small room");
    struct Case {
        const char* name;
        const char* description;
        Message message;
    } cases[] = {
        {"Enter template name here", "A", MESSAGE_TEMPLATE_NAME_MISSING},
        {"Hall", "Enter template description here", MESSAGE_TEMPLATE_DESCRIPTION_MISSING},
        {"Club", "Again", MESSAGE_TEMPLATE_NAME_EXISTS},
        {"", "Nameless", MESSAGE_TEMPLATE_NAME_MISSING},
        {".hidden", "Dot", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"a:b", "Colon", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"../escape", "Outside", MESSAGE_FILE_NAME_NOT_ALLOWED},
    };
    for (const Case& c : cases) {
        recorder->clear();
        bool stayedOpen = false;
        user.onDialog([&](QDialog* dialog) {
            type(dialog, c.name, c.description);
            click(dialog, "btnOk");
            stayedOpen = dialog->isVisible();
            EXPECT_EQ(dialog->findChild<QLineEdit*>("txtName")->text().toStdString(), c.name) << "the texts stay";
            return QDialog::Rejected;
        });
        window->showSave();
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_EQ(messages(), (std::vector<Message>{c.message})) << c.name;
    }
    EXPECT_EQ(files(), (std::set<std::string>{"Club.xml"}));
    // Because `folder` ends in a separator, the first `parent_path` only drops that separator. The
    // second therefore names the folder's parent, which is where `../escape.xml` would land.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "escape.xml"));
}

// In update mode the list is enabled and the name field disabled. With `Alpha` and `Beta` present,
// the overwrite goes to `Alpha` and carries its stored description `First`, not typed text, with
// no message shown.
TEST_F(TemplateDialogsTest, UpdatingAnExistingTemplateKeepsItsDescription) {
    create("Alpha", "First");
    create("Beta", "Second");
    user.onDialog([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>("rbUseExistingTempate"), Qt::LeftButton);
        EXPECT_TRUE(dialog->findChild<QListWidget*>("templateList")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("txtName")->isEnabled());
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showSave();
    auto overwrite = recorder->last<PairEvent>(OverwriteKeyMappingTemplate);
    ASSERT_TRUE(overwrite);
    EXPECT_EQ(overwrite->getFirst(), "Alpha");
    EXPECT_EQ(overwrite->getSecond(), "First");
    EXPECT_TRUE(messages().empty());
}

// The first save switches to update mode and cancels. The second must open still in that mode with
// one row selected, after the load dialog has also heard the refresh, so that OK overwrites
// `Alpha`.
TEST_F(TemplateDialogsTest, EachDialogKeepsItsChoiceWhenTheOtherRefreshes) {
    create("Alpha", "First");
    create("Beta", "Second");
    // The main window's order: the save dialog hears every refresh first.
    T_StaticSingleton<EventBus>::Instance().removeListener(window->load);
    listen(window->load);
    user.onDialog([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>("rbUseExistingTempate"), Qt::LeftButton);
        return QDialog::Rejected;
    });
    window->showSave();
    // Opened again in the update mode it was left in.
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QListWidget*>("templateList")->selectedItems().size(), 1);
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showSave();
    auto overwrite = recorder->last<PairEvent>(OverwriteKeyMappingTemplate);
    ASSERT_TRUE(overwrite) << "the load dialog's refresh did not take the save dialog's choice";
    EXPECT_EQ(overwrite->getFirst(), "Alpha");
}

// Rows are listed in byte order, so capitals come first: `Z` (0x5A) sorts before `b` (0x62),
// giving `Alpha,Zulu,beta`. The description shown is the first row's. `F` is mapped while the
// templates are created and cleared before loading, so the loaded `Alpha` must bring it back.
TEST_F(TemplateDialogsTest, LoadingListsInByteOrderAndAppliesTheChoice) {
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(MappingKey(Qt::Key_F, 0));
    create("beta", "lower");
    create("Alpha", "upper");
    create("Zulu", "last");
    application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).clear();
    user.onDialog([](QDialog* dialog) {
        EXPECT_EQ(rows(dialog).join(",").toStdString(), "Alpha,Zulu,beta");
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("txtDescription")->toPlainText().toStdString(), "upper");
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showLoad();
    auto loaded = recorder->last<GenericEvent<std::string>>(LoadKeyMappingTemplate);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getData(), "Alpha");
    EXPECT_EQ(application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).getMappingKey().getKey(),
              Qt::Key_F);
}

// The keys a template file holds: (cell, key) of deck A's cells and
// (component, key) of the other controls.
struct TemplateKeys {
    // Pairs in the order they appear in the file: deck A's cells, and the other mappable
    // components.
    std::vector<std::pair<int, int>> cells, components;
};

// Each "<lead>N" key="M"" of the text, as (N, M).
std::vector<std::pair<int, int>> numberPairs(const std::string& text, const std::string& lead) {
    std::vector<std::pair<int, int>> pairs;
    const std::string between = "\" key=\"";
    for (size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
        const size_t first = at + lead.size();
        const size_t firstEnd = text.find_first_not_of("0123456789", first);
        if (firstEnd == first || firstEnd == std::string::npos || text.compare(firstEnd, between.size(), between) != 0)
            continue;
        const size_t second = firstEnd + between.size();
        const size_t secondEnd = text.find_first_not_of("0123456789", second);
        if (secondEnd == second || secondEnd == std::string::npos || text[secondEnd] != '"') continue;
        pairs.emplace_back(std::stoi(text.substr(first, firstEnd - first)),
                           std::stoi(text.substr(second, secondEnd - second)));
    }
    return pairs;
}

// Returns no pairs if either deck A tag is missing. Cells are read only between the opening and
// closing tags, while components are read from the whole text.
TemplateKeys keysIn(const std::string& text) {
    TemplateKeys keys;
    const std::string open = "<deck_a_keyboard_mapping>", close = "</deck_a_keyboard_mapping>";
    const size_t from = text.find(open), to = text.find(close);
    if (from == std::string::npos || to == std::string::npos) return keys;
    const std::string cells = text.substr(from, to - from);
    keys.cells = numberPairs(cells, "<cell number=\"");
    keys.components = numberPairs(text, "control_mappable_component=\"");
    return keys;
}

// Deploys the built resources archive into the data folder and reads the deployed `Generic
// Keyboard.xml`. It then gives the user a `K` on cell 5 and, on BPM tap, the key of the first
// shipped component. After the template is loaded, every shipped key must be in the model, in the
// page's cell event and in the saved project, and the user's BPM tap key must be gone.
TEST_F(TemplateDialogsTest, TheShippedKeyboardTemplateGivesEveryKeyItHoldsOverTheUsersOwn) {
    auto files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService();
    application->setCurrentProjectName("Show");
    fs::create_directories(home.path() + "/share/lumivane");
    fs::copy_file(LUMIVANE_BUILT_SHARE_DIR "/controllerTemplates.dat", home.path() + "/share/lumivane/controllerTemplates.dat");
    ASSERT_TRUE(ResourcesDeployer().deploy(files->getKeyMappingResourcesArchivePath(), files->getDataFolderPath()))
        << logger->all();
    const TemplateKeys shipped = keysIn(readFile(folder + "Generic Keyboard.xml"));
    ASSERT_EQ(shipped.cells.size(), 36u) << "the number and letter rows";
    ASSERT_EQ(shipped.components.size(), 12u) << "F1 to F12";

    // The user's own K, on another cell and on a control, is in the model when
    // the templates are read, as at the start of the program.
    ControlMappingsGroup& cellsA = *application->getDeckA().getDeckCellControlMappings();
    MappingKey k(Qt::Key_K, 0);
    cellsA.getControlMapping(5).setMappingKey(k);
    // The key of the first shipped component, so that the user's own BPM tap mapping collides with
    // the template.
    MappingKey f1(shipped.components[0].second, 0);
    application->getControlMappableComponentMappings().getControlMapping(CMC_BPM_TAP).setMappingKey(f1);
    persistence->loadKeyMappingTemplates();

    user.onDialog([&](QDialog* dialog) {
        selectInLoad("Generic Keyboard");
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showLoad();
    ASSERT_TRUE(recorder->last<GenericEvent<std::string>>(LoadKeyMappingTemplate));

    // The project named `Show` above is expected to have been written by the load.
    const std::string project = readFile(files->getProjectsPathStr() + "Show/Project.xml");
    auto shown = recorder->of(CellControlMappings);
    ASSERT_FALSE(shown.empty());
    // Only the first `CellControlMappings` event is examined; it must list every shipped cell.
    const auto& shownA = std::dynamic_pointer_cast<DeckCellControlMappingEvent>(shown[0])->getDeckCellControlMappings();
    EXPECT_EQ(shownA.size(), shipped.cells.size()) << "the page is told every cell";
    for (const auto& [cell, key] : shipped.cells) {
        EXPECT_EQ(cellsA.getControlMapping(static_cast<unsigned short>(cell)).getMappingKey().getKey(), key)
            << "cell " << cell;
        auto told = shownA.find(static_cast<unsigned int>(cell));
        EXPECT_TRUE(told != shownA.end() && told->second.getMappingKey().getKey() == key) << "shown, cell " << cell;
        const std::string saved = "<cell number=\"" + std::to_string(cell) + "\" key=\"" + std::to_string(key) + "\"";
        EXPECT_NE(project.find(saved), std::string::npos) << "saved: " << saved;
    }
    for (const auto& [component, key] : shipped.components) {
        EXPECT_EQ(application->getControlMappableComponentMappings()
                      .getControlMapping(static_cast<ControlMappableComponent>(component))
                      .getMappingKey()
                      .getKey(),
                  key)
            << "component " << component;
        const std::string saved = "control_mappable_component=\"" + std::to_string(component) + "\" key=\"" +
                                  std::to_string(key) + "\"";
        EXPECT_NE(project.find(saved), std::string::npos) << "saved: " << saved;
    }
    EXPECT_FALSE(application->getControlMappableComponentMappings().getControlMapping(CMC_BPM_TAP).getMappingKey().mapped())
        << "the user's own assignments are replaced";
}

// The menu entry and the Yes answer are queued before the context menu is requested, and that
// request runs the whole delete while the handler waits. Afterwards only `Alpha` remains and is
// selected, exactly one confirmation was shown, and rejecting the dialog loads nothing.
TEST_F(TemplateDialogsTest, DeletingFromTheMenuSelectsTheFirstRemaining) {
    create("Alpha", "a");
    create("Zulu", "z");
    user.onDialog([&](QDialog* dialog) {
        selectInLoad("Zulu");
        user.chooseMenuEntry("Delete...");
        user.onMessage(QMessageBox::Yes);
        emit dialog->findChild<QListWidget*>("templateList")->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(rows(dialog).join(",").toStdString(), "Alpha");
        EXPECT_EQ(window->load->getSelectedTemplateName(), "Alpha");
        return QDialog::Rejected;
    });
    window->showLoad();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title.toStdString(), "Zandrel Lumivane");
    EXPECT_EQ(user.messages[0].text.toStdString(),
              "Do you really want to delete mapping template \"Zulu\" ? This operation is not undoable.");
    EXPECT_EQ(files(), (std::set<std::string>{"Alpha.xml"}));
    EXPECT_FALSE(recorder->last<GenericEvent<std::string>>(LoadKeyMappingTemplate)) << "Cancel loads nothing";
}

// The cases share state and run in order: the second expects `Yankee.xml` left by the first.
// Renaming `Alpha` to `ALPHA`, which differs only in case, must still leave a single file under
// the new name.
TEST_F(TemplateDialogsTest, RenamingLeavesOneFileUnderTheNewName) {
    create("Alpha", "a");
    create("Zulu", "z");
    struct Case {
        const char* from;
        const char* to;
        std::set<std::string> files;
    } cases[] = {
        {"Zulu", "Yankee", {"Alpha.xml", "Yankee.xml"}},
        {"Alpha", "ALPHA", {"ALPHA.xml", "Yankee.xml"}},
    };
    for (const Case& c : cases) {
        // The inner handler is queued inside the outer one, so it answers the edit dialog that the
        // `Edit...` entry opens through `TemplateWindow::receiveEvent`.
        user.onDialog([&](QDialog* dialog) {
            selectInLoad(c.from);
            user.chooseMenuEntry("Edit...");
            user.onDialog([&](QDialog* edit) {
                EXPECT_EQ(edit->findChild<QLineEdit*>("txtName")->text().toStdString(), c.from);
                edit->findChild<QLineEdit*>("txtName")->setText(c.to);
                click(edit, "btnOk");
                return edit->result();
            });
            emit dialog->findChild<QListWidget*>("templateList")->customContextMenuRequested(QPoint(5, 5));
            EXPECT_EQ(window->load->getSelectedTemplateName(), c.to) << "the load dialog selects the new name";
            return QDialog::Rejected;
        });
        window->showLoad();
        EXPECT_EQ(files(), c.files) << c.from << " to " << c.to;
    }
}

// Each case opens `Zulu` for editing, tries a refused name, and expects exactly one message with
// the dialog still open. Neither file changes.
TEST_F(TemplateDialogsTest, ARefusedRenameKeepsTheEditDialogOpen) {
    create("Alpha", "a");
    create("Zulu", "z");
    struct Case {
        const char* name;
        Message message;
    } cases[] = {{"Alpha", MESSAGE_TEMPLATE_NAME_EXISTS}, {"", MESSAGE_TEMPLATE_NAME_MISSING}, {".hidden", MESSAGE_FILE_NAME_NOT_ALLOWED},
                 {"Enter template name here", MESSAGE_TEMPLATE_NAME_MISSING}};
    for (const Case& c : cases) {
        recorder->clear();
        post(new PairEvent(EditKeyMappingTemplate, "Zulu", "z"));
        user.onDialog([&](QDialog* edit) {
            edit->findChild<QLineEdit*>("txtName")->setText(c.name);
            click(edit, "btnOk");
            EXPECT_TRUE(edit->isVisible()) << c.name;
            return QDialog::Rejected;
        });
        ModalDialogs::exec(window->edit.get());
        EXPECT_EQ(messages(), (std::vector<Message>{c.message})) << c.name;
    }
    EXPECT_EQ(files(), (std::set<std::string>{"Alpha.xml", "Zulu.xml"}));
}

// A file choice is queued before each action: one for the export, and the same path for the first
// import, which adds the template `Stage`, named after the file, and selects it. The third dialog
// has no choice queued, so three file dialogs open but only one import is posted.
TEST_F(TemplateDialogsTest, ExportAndImportGoThroughTheFileDialogs) {
    create("Alpha", "a");
    const std::string exported = home.path() + "/export/Stage.xml";
    fs::create_directories(home.path() + "/export");
    user.onDialog([&](QDialog* dialog) {
        user.chooseMenuEntry("Export...");
        user.chooseFile(QString::fromStdString(exported));
        emit dialog->findChild<QListWidget*>("templateList")->customContextMenuRequested(QPoint(5, 5));
        user.chooseFile(QString::fromStdString(exported));
        click(dialog, "btnImport");
        EXPECT_EQ(rows(dialog).join(",").toStdString(), "Alpha,Stage");
        EXPECT_EQ(window->load->getSelectedTemplateName(), "Stage") << "the imported template is selected";
        // A cancelled file dialog posts nothing.
        click(dialog, "btnImport");
        return QDialog::Rejected;
    });
    window->showLoad();
    EXPECT_TRUE(fs::exists(exported));
    EXPECT_EQ(files(), (std::set<std::string>{"Alpha.xml", "Stage.xml"}));
    EXPECT_EQ(user.fileDialogs, (std::vector<QString>{"Export Template", "Import Template", "Import Template"}));
    EXPECT_EQ(recorder->count(ImportKeyMappingTemplate), 1);
}

// With no templates there is no selection, so a context-menu request shows no menu and OK loads
// nothing. Saving in update mode with an empty list posts no overwrite.
TEST_F(TemplateDialogsTest, AnEmptyLibraryOffersNothing) {
    user.onDialog([&](QDialog* dialog) {
        EXPECT_TRUE(rows(dialog).isEmpty());
        EXPECT_EQ(window->load->getSelectedTemplateName(), "");
        emit dialog->findChild<QListWidget*>("templateList")->customContextMenuRequested(QPoint(5, 5));
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showLoad();
    EXPECT_TRUE(user.menus.empty()) << "no context menu without a selection";
    EXPECT_FALSE(recorder->last<GenericEvent<std::string>>(LoadKeyMappingTemplate));

    user.onDialog([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>("rbUseExistingTempate"), Qt::LeftButton);
        click(dialog, "btnOk");
        return dialog->result();
    });
    window->showSave();
    EXPECT_EQ(recorder->count(OverwriteKeyMappingTemplate), 0);
}

// The first reset is answered No and the second Yes; only the confirmed one posts
// `ResetKeyMappingTemplates`, so the count is 1.
TEST_F(TemplateDialogsTest, ResetAsksFirst) {
    user.onDialog([&](QDialog* dialog) {
        user.onMessage(QMessageBox::No);
        click(dialog, "btnReset");
        user.onMessage(QMessageBox::Yes);
        click(dialog, "btnReset");
        return QDialog::Rejected;
    });
    window->showLoad();
    EXPECT_EQ(recorder->count(ResetKeyMappingTemplates), 1);
}

}  // namespace
