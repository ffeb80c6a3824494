// Playing from a DMX controller: the program starts while no OLA daemon runs
// and says so once; olad is started beside it (in the program's namespace,
// on its default port) and the program picks it up by itself. A sequence of
// one colour sits in a cell of deck A; in DMX mapping mode the cell's DMX
// dialog learns the channel a lighting desk moves through olad, and that
// channel, raised past half, then triggers the cell: the node's LEDs show
// the sequence. The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "AnsweringUser.h"
#include "DmxSender.h"
#include "Driving.h"
#include "EventRecorder.h"
#include "NodeThread.h"
#include "OlaDaemon.h"
#include "TempHome.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "core/EventBus.h"
#include "model/Application.h"
#include "model/MappingDmx.h"

namespace {

const char* const kSequence = "Blue light";
const QColor kBlue(0, 0, 255);
// The desk's fader the cell learns, counted from 1 as DMX channels are.
constexpr int kChannel = 5;
// olad's own default port, where the program looks without a setting.
constexpr uint16_t kOladPort = 9010;

// olad and the desk live for the whole run; they are gone before the harness
// checks that the program left no child process behind.
struct Lighting {
    std::unique_ptr<OlaDaemon> daemon;
    std::unique_ptr<DmxSender> desk;
};
Lighting gLighting;

class LightingEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        gLighting.desk.reset();
        gLighting.daemon.reset();
    }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new LightingEnvironment);

std::string pluginLog() { return readFile(logFileInHome(program().home, "plugin_log.txt")); }
bool pluginLogHolds(const std::string& text) { return pluginLog().find(text) != std::string::npos; }
int pluginLogCount(const std::string& text) {
    const std::string log = pluginLog();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// The desk sets the fader of kChannel (all others at 0).
void fader(int level) {
    ASSERT_TRUE(gLighting.desk) << "no desk";
    std::vector<uint8_t> levels(kChannel, 0);
    levels[kChannel - 1] = static_cast<uint8_t>(level);
    ASSERT_TRUE(gLighting.desk->send(0, levels)) << "the desk's frame did not reach olad";
}

DeckWidget* deckA() { return widget<DeckWidget>("pfDeckABanks"); }
int gCell = 0;

TEST_F(EndToEnd, WithoutOladTheProgramSaysSoOnceAndPicksOladUpWhenItStarts) {
    const std::string noDaemon = "no OLA daemon (olad) on 127.0.0.1:9010; DMX input off";
    ASSERT_TRUE(waitFor([&] { return pluginLogHolds(noDaemon); }, 10000)) << "plug-in log:\n" << pluginLog();

    std::string why;
    if (!OlaDaemon::available(&why)) {
        if (OlaDaemon::required()) FAIL() << why;
        GTEST_SKIP() << "no DMX input to drive: " << why;
    }
    gLighting.daemon = std::make_unique<OlaDaemon>(kOladPort);
    ASSERT_TRUE(gLighting.daemon->start(&why)) << why;
    // The program tries again every few seconds.
    EXPECT_TRUE(waitFor([] { return pluginLogHolds("DMX input from universe 0 through olad on 127.0.0.1:9010"); }, 30000))
        << "plug-in log:\n" << pluginLog();
    EXPECT_EQ(pluginLogCount(noDaemon), 1) << "plug-in log:\n" << pluginLog();
    gLighting.desk = std::make_unique<DmxSender>(kOladPort);
    ASSERT_TRUE(gLighting.desk->connect()) << "the desk does not reach olad";
}

TEST_F(EndToEnd, ASequenceOfOneColourSitsInACellOfDeckA) {
    ASSERT_NO_FATAL_FAILURE(placeTheNode());
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(kBlue);
    const std::string path = savePicture("blue.png", picture);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    ASSERT_NO_FATAL_FAILURE(makeSequenceOfPicture(kSequence, path));
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_TRUE(deckA()) << "the form has no deck A";
    ASSERT_TRUE(waitFor([] { return (gCell = cellHolding(deckA(), 1, kSequence)) > 0; }, 5000))
        << "deck A's first bank holds:" << cellNames(deckA(), 1);
}

TEST_F(EndToEnd, TheCellsDmxDialogLearnsTheChannelTheDeskMoves) {
    ASSERT_TRUE(gLighting.desk && gCell > 0) << "no desk or no cell";
    QAction* dmxMode = action("actionDmxMapping");
    ASSERT_TRUE(dmxMode) << "the form has no DMX mapping action";
    dmxMode->trigger();
    ASSERT_TRUE(waitFor([] { return application()->getControlMappingMode() == CONTROL_MAPPING_MODE_DMX; }, 2000));
    PFSequenceWidget* cell = deckA()->getCell(1, gCell);
    DeckCellControlMappingOverlay* overlay = cell->getOverlay();
    ASSERT_TRUE(overlay);

    // Its context menu opens the DMX dialog: Learn, the desk's fader, OK.
    AnsweringUser user;
    user.chooseMenuEntry("DMX mapping...");
    int learned = -1;
    bool learningEnded = false;
    user.onDialog([&](QDialog* dialog) {
        auto* learn = dialog->findChild<QPushButton*>("learnButton");
        auto* ok = dialog->findChild<QPushButton*>("okButton");
        auto* channel = dialog->findChild<QSpinBox*>("dmxChannelValue");
        if (!learn || !ok || !channel) {
            ADD_FAILURE() << "the DMX dialog has no Learn or OK button or no channel box";
            return int(QDialog::Rejected);
        }
        QTest::mouseClick(learn, Qt::LeftButton);
        fader(200);
        // Learning ends with the press, which gives the controls back.
        learningEnded = waitFor([&] { return learn->isEnabled() && channel->value() == kChannel; }, 10000);
        learned = channel->value();
        screenshot("dmx-learned", dialog);
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(overlay, Qt::RightButton, {}, overlay->rect().center());
    EXPECT_EQ(user.dialogsRun, 1) << "no DMX dialog was opened";
    EXPECT_TRUE(learningEnded) << "the dialog did not learn the desk's channel; it shows " << learned
                               << "; plug-in log:\n" << pluginLog();
    EXPECT_EQ(learned, kChannel);
    auto* dmxLabel = overlay->findChild<QLabel*>("mappedDmx");
    ASSERT_TRUE(dmxLabel);
    EXPECT_TRUE(waitFor([&] { return dmxLabel->isVisible() && dmxLabel->text() == QString::number(kChannel); }, 2000))
        << "the cell shows the channel '" << dmxLabel->text().toStdString() << "'";
    screenshot("dmx-mapping");
    dmxMode->trigger();
    ASSERT_TRUE(waitFor([] { return application()->getControlMappingMode() == CONTROL_MAPPING_MODE_NONE; }, 2000));
}

// The DMX input the program posts, kept to know when a fader's move has been
// taken in before the next one is made.
class DmxInputSeen : public EventRecorder {
public:
    // How often the program took in the channel at that level.
    int times(int level) {
        int seen = 0;
        for (const auto& event : of(DmxPressed))
            if (auto dmx = std::dynamic_pointer_cast<GenericEvent<MappingDmx>>(event))
                seen += dmx->getData().getControlIndex() == kChannel && dmx->getData().getValue() == level;
        return seen;
    }
};
Signal gDmxSignals[] = {DmxPressed};

TEST_F(EndToEnd, TheLearnedChannelRaisedPastHalfTriggersTheCellOntoTheLeds) {
    ASSERT_TRUE(gLighting.desk && gCell > 0) << "no desk or no cell";
    PFSequenceWidget* cell = deckA()->getCell(1, gCell);
    ASSERT_FALSE(cell->isSelected()) << "the cell was triggered while the dialog learned";
    program().node->forgetPixels();
    auto seen = std::make_shared<DmxInputSeen>();
    T_StaticSingleton<EventBus>::Instance().addListener(seen, 1, gDmxSignals);
    DmxInputSeen& input = *seen;
    // The fader stands at the learned 200: down, then up past half.
    ASSERT_NO_FATAL_FAILURE(fader(0));
    ASSERT_TRUE(waitFor([&] { return input.times(0) == 1; }, 10000)) << "the fader's move to 0 was not taken in";
    ASSERT_NO_FATAL_FAILURE(fader(255));
    EXPECT_TRUE(waitFor([&] { return cell->isSelected() && ledsShow(kBlue); }, 15000))
        << "the channel did not trigger the cell; the node's LEDs:" << describe(nodeLeds());
    screenshot("dmx-playing");
    // Down and up again: the cell lets go, as a second press of its key does.
    ASSERT_NO_FATAL_FAILURE(fader(0));
    ASSERT_TRUE(waitFor([&] { return input.times(0) == 2; }, 10000)) << "the fader's second move to 0 was not taken in";
    EXPECT_TRUE(cell->isSelected()) << "lowering the fader released the cell";
    ASSERT_NO_FATAL_FAILURE(fader(255));
    EXPECT_TRUE(waitFor([&] { return !cell->isSelected(); }, 5000)) << "the second rise did not release the cell";
    T_StaticSingleton<EventBus>::Instance().removeListener(seen, 1, gDmxSignals);
}

}  // namespace
