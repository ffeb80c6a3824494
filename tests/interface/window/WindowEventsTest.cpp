// The main window's engine-facing half, with the whole window built over the
// in-process engine services: the undo stack, the control-taken overlay, keys,
// the title and the status-bar help, the dialogs the engine asks for, the
// unpacking of the shipped archives, and silence once the window is closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUndoCommand>
#include <QUndoStack>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "ZipFiles.h"
#include "common/CommandEvent.h"
#include "controllers/DeployResourcesEvent.h"
#include "model/Application.h"
#include "model/DeckCellEvent.h"
#include "model/Message.h"
#include "model/Sequence.h"
#include "services/PersistanceService.h"

namespace {

// Counts its runs and whether the stack has deleted it.
class CountingCommand : public QUndoCommand {
public:
    // Counts lives outside the command so the test can still read the tallies after the undo stack
    // has deleted the command; a Counts must outlive every CountingCommand that refers to it.
    struct Counts {
        int redone = 0;
        int undone = 0;
        bool deleted = false;
    };
    explicit CountingCommand(Counts& counts) : counts(counts) {}
    // Flags the deletion so a test can tell when the owning stack has freed the command, for
    // example on ClearUndoStack.
    ~CountingCommand() override { counts.deleted = true; }
    // QUndoStack::push calls redo once on the pushed command, so a single push already shows
    // redone == 1.
    void redo() override { ++counts.redone; }
    void undo() override { ++counts.undone; }

private:
    // A reference, so the tallies stay with the test's local Counts rather than inside the
    // command.
    Counts& counts;
};

// Each test gets a freshly built main window over the in-process services that InterfaceWorld sets
// up.
class WindowEventsTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        window = std::make_unique<QuillamapInterface>();
        // Cleared after the window is built, so whatever the constructor posts does not count
        // toward a test's expectations.
        recorder->clear();
    }
    void TearDown() override {
        // The window goes first, while the services it was built over are still set up.
        window.reset();
        InterfaceWorld::TearDown();
    }

    // Both helpers return std::string so EXPECT_EQ can compare them with plain string literals.
    std::string title() { return window->windowTitle().toStdString(); }
    std::string status() { return window->statusBar()->currentMessage().toStdString(); }
    // The command travels inside the event as a raw pointer; once the window pushes it, the undo
    // stack owns and deletes it.
    void pushCounted(CountingCommand::Counts& counts) {
        post(new CommandEvent(new CountingCommand(counts)));
    }

    std::unique_ptr<QuillamapInterface> window;
};

// Trace: push gives redone 1; Undo gives undone 1; a second Undo finds nothing below the index;
// Redo gives redone 2; a second Redo finds nothing above it. The window's own undo and redo then
// take undone to 2 and redone to 3.
TEST_F(WindowEventsTest, UndoStackRunsPushedCommandsAndSteps) {
    CountingCommand::Counts counts;
    pushCounted(counts);
    EXPECT_EQ(counts.redone, 1) << "a pushed command applies its change at once";
    post(Undo);
    EXPECT_EQ(counts.undone, 1);
    post(Undo);
    EXPECT_EQ(counts.undone, 1) << "nothing left to undo";
    post(Redo);
    EXPECT_EQ(counts.redone, 2);
    post(Redo);
    EXPECT_EQ(counts.redone, 2) << "nothing left to redo";

    // The direct methods work on the same stack as the posted Undo and Redo, so the tallies carry
    // on from the posted steps.
    window->undo();
    window->redo();
    EXPECT_EQ(counts.undone, 2);
    EXPECT_EQ(counts.redone, 3);

    // QUndoStack::clear deletes every command it holds, which is what sets the deleted flag.
    post(ClearUndoStack);
    EXPECT_TRUE(counts.deleted) << "the stack owns its commands";
    post(Undo);
    EXPECT_EQ(counts.undone, 2);
    EXPECT_FALSE(window->getUndoStack()->canUndo());

    // A command event without a command, or a push of the wrong class, is ignored.
    post(new CommandEvent(nullptr));
    // A PushUndoCommand signal carrying an int instead of a CommandEvent, so the window has to
    // check the event's class before taking a command from it.
    post(new GenericEvent<int>(PushUndoCommand, 3));
    EXPECT_EQ(window->getUndoStack()->count(), 0);
}

// Deletes a sequence through the programming page's remove button, then checks that the step
// restores and removes the sequence, its selection and its file on disk.
TEST_F(WindowEventsTest, ADeletedSequenceComesBackWithUndoAndGoesAgainWithRedo) {
    application->setCurrentProjectName("Show");
    post(new GenericEvent<std::string>(CreateSequence, "Intro"));
    post(new GenericEvent<std::string>(CreateSequence, "Outro"));
    post(new GenericEvent<std::string>(SelectSequence, "Intro"));
    // Beside the window's first sequence.
    const size_t count = application->getSequences().size();
    ASSERT_GE(count, 2u);
    ASSERT_EQ(application->getProgrammingCue()->getName(), "Intro");
    // The sequence's file is looked up in the persistence service's current sequence folder, so
    // the test can see the file disappear and come back.
    const std::string folder =
        T_StaticSingleton<ServiceManager>::Instance().getPersistanceService()->createAndGetCurrentSequenceFolder();
    const std::string file = folder + "Intro.sxml";
    ASSERT_TRUE(std::filesystem::exists(file));
    auto* menu = window->findChild<QWidget*>("pmSequenceMenu");
    ASSERT_TRUE(menu);
    auto* sequences = menu->findChild<QComboBox*>("cueCombo");
    QUndoStack* stack = window->getUndoStack();

    // The answering user returns Yes to the removal confirmation, so the click goes ahead without
    // waiting on a modal box.
    AnsweringUser user;
    user.onMessage(QMessageBox::Yes);
    QTest::mouseClick(menu->findChild<QPushButton*>("pushButtonRemoveSeq"), Qt::LeftButton);
    ASSERT_FALSE(application->getSequenceByName("Intro"));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(application->getProgrammingCue());
    // After a deletion the combo must show whichever sequence became the programming cue, not a
    // stale entry.
    EXPECT_EQ(sequences->currentText().toStdString(), application->getProgrammingCue()->getName());
    ASSERT_EQ(stack->count(), 1) << "the deletion is the one step to undo";

    post(Undo);
    Sequence* restored = application->getSequenceByName("Intro");
    ASSERT_TRUE(restored) << "undone";
    EXPECT_EQ(application->getProgrammingCue(), restored) << "and selected";
    EXPECT_TRUE(std::filesystem::exists(file)) << "with its file";
    EXPECT_EQ(sequences->currentText().toStdString(), "Intro");
    EXPECT_EQ(application->getSequences().size(), count);
    // Selecting the restored sequence must not push a step of its own, because QUndoStack::push
    // drops every command above the index and the redo would be lost.
    ASSERT_TRUE(stack->canRedo()) << "selecting the restored sequence keeps the step";

    post(Redo);
    EXPECT_FALSE(application->getSequenceByName("Intro")) << "redone";
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(application->getProgrammingCue());
    EXPECT_EQ(sequences->currentText().toStdString(), application->getProgrammingCue()->getName());
    EXPECT_TRUE(stack->canUndo());
    post(Undo);
    EXPECT_TRUE(application->getSequenceByName("Intro")) << "and undone again";

    // The last sequence stays, and the refusal is no step: the undo after it
    // brings back the sequence deleted before.
    for (size_t left = count; left > 1; --left) {
        user.onMessage(QMessageBox::Yes);
        QTest::mouseClick(menu->findChild<QPushButton*>("pushButtonRemoveSeq"), Qt::LeftButton);
        ASSERT_EQ(application->getSequences().size(), left - 1);
    }
    // A further confirmed click on the last sequence is refused: the count stays at one and
    // nothing is pushed.
    user.onMessage(QMessageBox::Yes);
    QTest::mouseClick(menu->findChild<QPushButton*>("pushButtonRemoveSeq"), Qt::LeftButton);
    EXPECT_EQ(application->getSequences().size(), 1u) << "the last sequence is not deleted";
    EXPECT_EQ(stack->count(), 1);
    // Because the refusal pushed nothing, this Undo restores the sequence deleted before it,
    // taking the count from 1 to 2.
    post(Undo);
    EXPECT_EQ(application->getSequences().size(), 2u);
}

// The 220 by 25 frame sits at x = (width - 220) / 2 and y = height / 3 in integer arithmetic. For
// example, 1440 x 758 gives x 610 and y 252 (758 / 3 is 252.67), and 1921 x 1081 gives 850 and
// 360.
TEST_F(WindowEventsTest, ControlTakenOverlaySitsCentredAtAThirdOfTheHeight) {
    const struct {
        int width, height, x, y;
    } cases[] = {{1440, 758, 610, 252}, {1280, 640, 530, 213}, {1921, 1081, 850, 360}};
    for (const auto& c : cases) {
        window->resize(c.width, c.height);
        // Qt holds back the resize event of a window that is not shown, so the event is sent by
        // hand to make the window place its overlay.
        QResizeEvent resize(QSize(c.width, c.height), QSize());
        QApplication::sendEvent(window.get(), &resize);
        EXPECT_EQ(window->getControlTakenFrame()->geometry(), QRect(c.x, c.y, 220, 25))
            << c.width << "x" << c.height;
    }
    // Placing the overlay on resize does not show it.
    EXPECT_FALSE(window->getControlTakenFrame()->isVisibleTo(window.get()));
}

// A post from a thread other than the GUI thread must be queued; the overlay changes only when the
// GUI thread processes its events.
TEST_F(WindowEventsTest, FeedbackMessagesFromAnInputThreadReachTheOverlayOnTheGuiThread) {
    QFrame* frame = window->getControlTakenFrame();
    QLabel* label = window->getControlTakenLabel();
    std::thread input([this] { post(new GenericEvent<FeedbackMessage>(ShowFeedbackMessage, FEEDBACK_MESSAGE_CONTROL_TAKEN)); });
    input.join();
    EXPECT_FALSE(frame->isVisibleTo(window.get())) << "a widget was touched off the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isVisibleTo(window.get()));
    EXPECT_EQ(label->text().toStdString(), "Control already taken");
    EXPECT_TRUE(label->font().bold());
    // The label is 200 by 20 at y 5, with x set to (220 - text width) / 2, so its text lands
    // centred in the 220-wide frame.
    int textWidth = QFontMetrics(label->font()).boundingRect(label->text()).width();
    EXPECT_EQ(label->geometry(), QRect((220 - textWidth) / 2, 5, 200, 20));

    // Posted on the GUI thread, the message is handled at once, with no processEvents needed.
    post(new GenericEvent<FeedbackMessage>(ShowFeedbackMessage, FEEDBACK_MESSAGE_KEY_TAKEN));
    EXPECT_EQ(label->text().toStdString(), "Key already taken");
    post(new GenericEvent<FeedbackMessage>(ShowFeedbackMessage, FEEDBACK_MESSAGE_HIDE));
    EXPECT_FALSE(frame->isVisibleTo(window.get()));
    EXPECT_TRUE(label->text().isEmpty());
    // Hiding empties the text, so the text width is 0 and x becomes (220 - 0) / 2 = 110.
    EXPECT_EQ(label->geometry().topLeft(), QPoint(110, 5));
}

// Of the five events only the first press and the final release without auto-repeat are posted;
// each carries the key and the modifiers as ints.
TEST_F(WindowEventsTest, KeysBecomeOnePressAndOneReleaseWithoutRepeats) {
    const struct {
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
    } keys[] = {{QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, false},
                {QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, true},
                {QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, true},
                {QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier, true},
                {QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier, false}};
    for (const auto& k : keys) {
        QKeyEvent event(k.type, k.key, k.modifiers, QString(), k.repeat);
        QApplication::sendEvent(window.get(), &event);
    }
    ASSERT_EQ(recorder->count(KeyPressed), 1);
    ASSERT_EQ(recorder->count(KeyReleased), 1);
    for (Signal signal : {KeyPressed, KeyReleased}) {
        auto key = recorder->last<GenericPairEvent<int, int>>(signal);
        EXPECT_EQ(key->getFirst(), Qt::Key_Q);
        EXPECT_EQ(key->getSecond(), static_cast<int>(Qt::ControlModifier));
    }
}

TEST_F(WindowEventsTest, ShiftWithANumberKeyLatchesTheCellOfThatKeyInNoLatchMode) {
    // Read before the window's first Shift-ed key builds the keyboard map.
    qputenv("XKB_DEFAULT_LAYOUT", "us");
    // Maps deck A's first control to the plain 1 key, so the shifted 1 below can reach that cell.
    application->getDeckA().getDeckCellControlMappings()->getControlMapping(0).setMappingKey(MappingKey(Qt::Key_1, 0));
    post(PerformanceModeEntered);
    post(ToggleLatchMode);
    ASSERT_FALSE(application->getLatchMode());
    // Cleared so that only the key sequence below is counted.
    recorder->clear();
    // XKB keycode 50 is the left Shift key and 10 the "1" key, "!" with Shift on this layout.
    // As from a display server, a modifier key's own event holds the modifiers from before it.
    const struct {
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode, keysym, nativeModifiers;
        const char* text;
    } keys[] = {{QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0, ""},
                {QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 1, "!"},
                {QEvent::KeyRelease, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 1, "!"},
                {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 1, ""}};
    for (const auto& k : keys) {
        // The native constructor carries the scan code, keysym and native modifiers, which the
        // window needs to turn the shifted "!" back into the 1 key.
        QKeyEvent event(k.type, k.key, k.modifiers, k.scanCode, k.keysym, k.nativeModifiers, k.text);
        QApplication::sendEvent(window.get(), &event);
    }
    auto posted = [this](Signal signal) {
        std::vector<std::pair<int, int>> keys;
        for (const auto& event : recorder->of(signal))
            if (auto key = std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event))
                keys.emplace_back(key->getFirst(), key->getSecond());
        return keys;
    };
    const int shift = static_cast<int>(Qt::ShiftModifier);
    // The posted modifiers are the state after each key: the Shift press reports Shift although
    // its event held none, and the Shift release reports 0. The "!" press and release are both
    // reported as Key_1 with Shift.
    EXPECT_EQ(posted(KeyPressed), (std::vector<std::pair<int, int>>{{Qt::Key_Shift, shift}, {Qt::Key_1, shift}}));
    EXPECT_EQ(posted(KeyReleased), (std::vector<std::pair<int, int>>{{Qt::Key_1, shift}, {Qt::Key_Shift, 0}}));
    auto triggered = recorder->last<DeckCellEvent>(DeckCellTriggered);
    ASSERT_TRUE(triggered) << "Shift+1 plays the cell of the 1 key";
    EXPECT_EQ(triggered->getComponentId(), DECK_A);
    EXPECT_EQ(triggered->getCellNumber(), 0);
    // In no-latch mode Shift makes the press latch the cell, so releasing the key posts no
    // DeckCellReleased.
    EXPECT_EQ(recorder->count(DeckCellReleased), 0) << "Shift latches: the release leaves the cell playing";
}

TEST_F(WindowEventsTest, TitleFollowsTheLoadedProjectAndHelpTheStatusBar) {
    const struct {
        const char* project;
        const char* title;
    } titles[] = {{"Demo", "Lumivane 1.2 - Demo"}, {"", "Lumivane 1.2"}, {"Ljeto \xC5\xBD", "Lumivane 1.2 - Ljeto \xC5\xBD"}};
    // An empty project name leaves the title without the " - " suffix, and a non-ASCII name passes
    // through unchanged.
    for (const auto& t : titles) {
        post(new GenericEvent<std::string>(ProjectLoaded, t.project));
        EXPECT_EQ(title(), t.title);
    }
    post(new GenericEvent<std::string>(ShowHelpText, "Set new BPM value by clicking."));
    EXPECT_EQ(status(), "Set new BPM value by clicking.");
    QCoreApplication::processEvents();
    // The help is shown without a timeout, so running the event loop does not clear it.
    EXPECT_EQ(status(), "Set new BPM value by clicking.") << "the help stays until the next message";
    post(new GenericEvent<std::string>(ShowHelpText, ""));
    EXPECT_EQ(status(), "");
}

TEST_F(WindowEventsTest, MessagesAndTheTemplateDialogsRunModally) {
    AnsweringUser user;
    // A Message value is shown as an information box with the program's title.
    post(new GenericEvent<Message>(ShowMessage, MESSAGE_PROJECT_NAME_EXISTS));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title.toStdString(), "Zandrel Lumivane");
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Information);
    // The programming page's two refusals by text key are told too; an unknown key is not shown.
    post(new GenericEvent<std::string>(ShowMessage, "addinlayer.noavailablelayer"));
    post(new GenericEvent<std::string>(ShowMessage, "addatcursor.noavailablelayer"));
    post(new GenericEvent<std::string>(ShowMessage, "no.such.key"));
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[1].text.toStdString(), "There is no empty layer left for the visual.");
    EXPECT_EQ(user.messages[2].text.toStdString(), "No layer has room for the visual at the cursor position.");

    // Declined dialogs post their refresh only.
    post(ShowLoadKeyMappingDialog);
    post(ShowSaveKeyMappingDialog);
    // Both template dialogs ran, and each still posted one KeyMappingTemplatesChanged.
    EXPECT_EQ(user.dialogsRun, 2);
    EXPECT_EQ(recorder->count(KeyMappingTemplatesChanged), 2);
    EXPECT_EQ(recorder->count(LoadKeyMappingTemplate), 0);
    EXPECT_EQ(recorder->count(CreateKeyMappingTemplate) + recorder->count(OverwriteKeyMappingTemplate), 0);

    // The name and description reach EditKeyMappingTemplate unchanged, in the same order.
    post(new GenericPairEvent<std::string, std::string>(EditKeyMappingTemplateRequested, "Pads", "Two rows"));
    EXPECT_EQ(user.dialogsRun, 3);
    auto edit = recorder->last<GenericPairEvent<std::string, std::string>>(EditKeyMappingTemplate);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->getFirst(), "Pads");
    EXPECT_EQ(edit->getSecond(), "Two rows");
}

// Both deploy handlers go through the same checks: a good archive unpacks and posts its deployed
// signal once, while a broken archive writes nothing, posts nothing and logs the handler's own
// failure text.
TEST_F(WindowEventsTest, DeployHandlersReportOnlyAWholeUnpacking) {
    std::string archive = home.path() + "/shipped.zip";
    std::string folder = home.path() + "/data";
    ASSERT_TRUE(writeZip(archive, {{"Videos/bars.txt", "colour bars"}, {"Videos/count.txt", "3 2 1"}}));
    std::string escaping = home.path() + "/escaping.zip";
    // The "../" entry would land outside the target folder, so the whole archive has to be
    // refused, its valid entry included.
    ASSERT_TRUE(writeZip(escaping, {{"Videos/ok.txt", "fine"}, {"../outside.txt", "no"}}));

    const struct {
        Signal request;
        Signal deployed;
        const char* failure;
    } handlers[] = {{DeployResources, ResourcesDeployed, "Application was unable to deploy resources."},
                    {DeployControlMappingResources, ControlMappingResourcesDeployed,
                     "Application was unable to deploy control mapping resources."}};
    for (const auto& h : handlers) {
        SCOPED_TRACE(h.request);
        recorder->clear();
        // Emptied before each run, so files left by an earlier handler cannot satisfy the checks.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        post(new DeployResourcesEvent(h.request, archive, folder, 0));
        EXPECT_EQ(recorder->count(h.deployed), 1);
        std::ifstream unpacked(folder + "/Videos/count.txt");
        std::string text;
        std::getline(unpacked, text);
        EXPECT_EQ(text, "3 2 1");

        // Two kinds of failure: an archive with an escaping entry, and an archive that does not
        // exist.
        for (const std::string& broken : {escaping, home.path() + "/missing.zip"}) {
            recorder->clear();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            post(new DeployResourcesEvent(h.request, broken, folder, 0));
            EXPECT_EQ(recorder->count(h.deployed), 0) << broken;
            EXPECT_FALSE(std::filesystem::exists(folder + "/Videos/ok.txt")) << "a refused archive left files";
            EXPECT_FALSE(std::filesystem::exists(home.path() + "/outside.txt"));
            EXPECT_TRUE(logger->logged(h.failure));
        }
    }
}

// After close reports the window is no longer alive, every kind of event must go without effect,
// without a dialog and without an error log.
TEST_F(WindowEventsTest, AClosedWindowIgnoresEveryEvent) {
    post(new GenericEvent<std::string>(ProjectLoaded, "Before"));
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isAlive());
    recorder->clear();
    // Baseline, so that only errors logged after the close are compared.
    size_t errorsBefore = logger->errors().size();

    AnsweringUser user;
    CountingCommand::Counts counts;
    // Kept as a raw pointer because a closed window does not push it, so ownership never passes to
    // a stack.
    auto* command = new CountingCommand(counts);
    post(new CommandEvent(command));
    post(new GenericEvent<std::string>(ProjectLoaded, "After"));
    post(new GenericEvent<std::string>(ShowHelpText, "late help"));
    post(new GenericEvent<Message>(ShowMessage, MESSAGE_PROJECT_NAME_EXISTS));
    post(new GenericEvent<FeedbackMessage>(ShowFeedbackMessage, FEEDBACK_MESSAGE_CONTROL_TAKEN));
    post(new DeployResourcesEvent(DeployResources, home.path() + "/missing.zip", home.path(), 0));
    post(ShowLoadKeyMappingDialog);
    // Closing already posted StoreApplicationGeometry, and the recorder was cleared after that; a
    // count of 0 below shows that QuitRequested got no answer.
    post(QuitRequested);
    // Runs anything that was queued, so a late handler would show up in the checks below.
    QCoreApplication::processEvents();

    EXPECT_EQ(counts.redone, 0);
    EXPECT_EQ(title(), "Lumivane 1.2 - Before");
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(window->getControlTakenFrame()->isVisibleTo(window.get()));
    EXPECT_EQ(user.messages.size(), 0u);
    EXPECT_EQ(user.dialogsRun, 0);
    EXPECT_EQ(recorder->count(StoreApplicationGeometry), 0);
    EXPECT_EQ(recorder->count(KeyMappingTemplatesChanged), 0);
    EXPECT_EQ(logger->errors().size(), errorsBefore) << logger->all();
    delete command;  // never pushed, so nobody else owns it
}

}  // namespace
