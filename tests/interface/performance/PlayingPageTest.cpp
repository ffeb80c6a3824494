#include <gtest/gtest.h>

#include <thread>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "AnsweringUser.h"
#include "Artefacts.h"
#include "EventsServices.h"
#include "PageWorld.h"
#include "UndoDesk.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/GuiThreadListener.h"
#include "core/CEffectRegistry.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "dialog/MidiMappingDialog.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Message.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "preview/VideoControls.h"
#include "preview/VideoSurface.h"
#include "services/HardwareEventsServiceWrapper.h"

// The script engine keeps a little data per thread that ran a script, freed
// only by a call on that thread before it ends; the performance engine's thread
// does not make it. The script plug-in's own tests look after its memory.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:trellscript.so\n"; }

namespace {

const unsigned kRed = 0xE01010;
const unsigned kBlue = 0x1010E0;

const std::vector<std::string> kPatterns = {"plasma.ks",      "colour-wash.ks", "moving-bars.ks",
                                            "radial-pulse.ks", "flames.ks",      "gradient-cycle.ks",
                                            "strip-chase.ks",  "all-colours.ks", "beat-flash.ks"};

QColor centreOf(const QPixmap& picture) {
    QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(const QColor& seen, unsigned colour) {
    QColor expected(static_cast<QRgb>(colour));
    return std::abs(seen.red() - expected.red()) < 24 && std::abs(seen.green() - expected.green()) < 24 &&
           std::abs(seen.blue() - expected.blue()) < 24;
}

// The page over the real blitter and script plug-ins: both decks play
// sequences of pattern scripts on the performance engine's clock.
class PlayingPageTest : public PageWorld {
protected:
    void SetUp() override {
        PageWorld::SetUp();
        int missing = PerformanceScene::loadPlugins({"ffmpeg.so", "rastrix.so", "trellscript.so"});
        ASSERT_EQ(missing & 0x2, 0) << "the video service, the engine's bitmap allocator, is bound";
        ASSERT_EQ(missing & 0x4, 0) << "the blitter service is bound";
        ASSERT_EQ(missing & 0x10, 0) << "the script service is bound";
        application->setOutputFPS(25);
        PerformanceScene::setCanvas(*application, 192, 108);
    }
    VideoSurface* output() { return ui().pfOutputPreview; }
    VideoSurface* previewA() { return ui().pfDeckAPreview; }
    VideoSurface* previewB() { return ui().pfDeckBPreview; }
    // Waits for a frame of the output preview whose centre has that colour.
    bool outputShows(unsigned colour) {
        return waitFor([&] { return !output()->getPicture().isNull() && near(centreOf(output()->getPicture()), colour); });
    }
};

TEST_F(PlayingPageTest, Screenshot) {
    PerformanceScene::installPatterns(kPatterns);
    for (int bank = 0; bank < 2; ++bank)
        for (int cell = 0; cell < 36; ++cell) {
            int index = bank * 36 + cell;
            PerformanceScene::addSequence(*application, "Scene " + std::to_string(index + 1),
                                          kPatterns[index % kPatterns.size()], index * 47, bank, cell);
        }
    buildPage();
    scene->play(ui().pfDeckABanks, 1, 8);
    scene->play(ui().pfDeckBBanks, 2, 15);
    ui().pfDeckBalanceSlider->setValue(110);
    ASSERT_TRUE(waitFor([&] {
        return !previewA()->getPicture().isNull() && !previewB()->getPicture().isNull() && !output()->getPicture().isNull();
    }, 15000)) << "both decks and the output show frames";
    // A few more frames, so that the scripts have drawn something.
    QTest::qWait(600);
    EXPECT_TRUE(ui().pfDeckABanks->getCell(1, 8)->isSelected());
    EXPECT_TRUE(ui().pfDeckBBanks->getCell(2, 15)->isSelected());

    QPixmap shot = scene->top->grab();
    EXPECT_TRUE(shot.save(
        artefactFile(QString("performance-page") + (qgetenv("QT_QPA_PLATFORM") == "xcb" ? "-xvfb" : "") + ".png")));
    EXPECT_EQ(shot.size(), QSize(1600, 900));
}

TEST_F(PlayingPageTest, TheCrossfaderAndBlackoutReachTheOutputMix) {
    std::string red = PerformanceScene::installSolidPattern(kRed);
    std::string blue = PerformanceScene::installSolidPattern(kBlue);
    PerformanceScene::addSequence(*application, "Red", red, 0, 0, 0);
    PerformanceScene::addSequence(*application, "Blue", blue, 240, 1, 0);
    buildPage();
    scene->play(ui().pfDeckABanks, 1, 1);
    scene->play(ui().pfDeckBBanks, 2, 1);
    EXPECT_TRUE(outputShows(kRed)) << "at 0 the output is deck A";
    EXPECT_TRUE(waitFor([&] { return !previewB()->getPicture().isNull() && near(centreOf(previewB()->getPicture()), kBlue); }));
    QTest::mouseClick(ui().pfDeckBalanceRightArrowButton, Qt::LeftButton);
    EXPECT_TRUE(outputShows(kBlue)) << "full deck B";
    QTest::mouseClick(ui().pfBlackOutButton, Qt::LeftButton);
    EXPECT_TRUE(outputShows(0x000000)) << "blackout";
    QTest::mouseClick(ui().pfBlackOutButton, Qt::LeftButton);
    EXPECT_TRUE(outputShows(kBlue));
}

TEST_F(PlayingPageTest, ADeckShowsStopWhenItsPlayedOnceClipHasEndedAndPlayForTheNextClip) {
    const std::pair<unsigned, int> clips[] = {{kRed, 1}, {kBlue, 2}};
    for (const auto& [colour, cell] : clips) {
        Sequence* sequence = PerformanceScene::addSequence(*application, "Clip " + std::to_string(cell),
                                                           PerformanceScene::installSolidPattern(colour), 0, 0, cell - 1);
        // Two beats, so that the clip ends soon.
        sequence->getLayer(0)->getVisualElement(0)->setDurationInCells(16);
    }
    buildPage();
    VideoControls* controls = ui().pfDeckAPreviewCtrl;
    auto previewShows = [&](unsigned colour) {
        return waitFor([&] { return !previewA()->getPicture().isNull() && near(centreOf(previewA()->getPicture()), colour); });
    };
    QTest::mouseClick(ui().pfDeckABanks->getCell(1, 1), Qt::LeftButton);
    QTest::mouseClick(controls->getPlayButton(), Qt::LeftButton);
    EXPECT_TRUE(previewShows(kRed));
    EXPECT_TRUE(waitFor([&] { return controls->getStopButton()->isChecked(); }, 15000)) << "played once to its end";
    EXPECT_FALSE(controls->getPlayButton()->isChecked());
    EXPECT_TRUE(previewShows(0x000000)) << "over a black deck";

    QTest::mouseClick(ui().pfDeckABanks->getCell(1, 2), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return controls->getPlayButton()->isChecked(); })) << "the next clip plays once";
    EXPECT_TRUE(previewShows(kBlue));
}

// A deck's marked cell given a sequence, or cleared and given it back by an
// undo: the deck plays what the cell holds now, as a press on it would.
TEST_F(PlayingPageTest, TheMarkedCellOfADeckPlaysTheSequenceItIsGiven) {
    // Only a far cell holds the sequence at first.
    PerformanceScene::addSequence(*application, "Red", PerformanceScene::installSolidPattern(kRed), 0, 15, 35);
    buildPage();
    auto desk = std::make_shared<UndoDesk>();
    listen(desk);
    AnsweringUser user;
    PFSequenceWidget* cell = ui().pfDeckBBanks->getCell(2, 1);
    auto pencil = [&](const char* entry) {
        user.chooseMenuEntry(entry);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->getEditButton()->geometry().center());
        settle();
    };
    auto holds = [&](const std::string& name) { return waitFor([&] { return cell->getSequenceName() == name; }); };
    auto previewShows = [&](unsigned colour) {
        return waitFor([&] { return !previewB()->getPicture().isNull() && near(centreOf(previewB()->getPicture()), colour); });
    };

    // The press on the pencil of the empty cell marks it (the deck holds nothing),
    // then its menu sets the sequence.
    pencil("Red");
    ASSERT_TRUE(holds("Red"));
    ASSERT_TRUE(waitFor([&] { return cell->isSelected(); }));
    QTest::mouseClick(ui().pfDeckBPreviewCtrl->getLoopButton(), Qt::LeftButton);
    EXPECT_TRUE(previewShows(kRed)) << "the sequence set into the marked cell plays";

    pencil("Clear");
    ASSERT_TRUE(holds(""));
    EXPECT_TRUE(previewShows(0x000000)) << "the cleared cell leaves the deck black";
    desk->stack.undo();
    settle();
    ASSERT_TRUE(holds("Red"));
    EXPECT_TRUE(waitFor([&] { return cell->isSelected(); }));
    EXPECT_TRUE(previewShows(kRed)) << "the clear undone gives the deck the sequence back";

    // The setting undone and redone goes and comes with the deck.
    desk->stack.undo();
    settle();
    ASSERT_TRUE(holds(""));
    EXPECT_TRUE(previewShows(0x000000));
    desk->stack.redo();
    settle();
    EXPECT_TRUE(previewShows(kRed));
}

// Controls learned from a MIDI controller and a DMX desk through the real
// hardware-events plug-in, whose input is delivered on a thread of its own.
class HardwareLearningTest : public PageWorld {
protected:
    void SetUp() override {
        PageWorld::SetUp();
        PerformanceScene::loadPlugins({"events.so"});
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        events = static_cast<EventsService*>(services.getPluginRegistry()->getService(kServiceEvents));
        ASSERT_TRUE(events) << "the events plug-in is loaded";
        buildPage();
    }
    // Input as the controller sends it, delivered on the hardware-events thread.
    void deliver(const std::function<void()>& input) {
        input();
        std::thread hardware([] { T_StaticSingleton<ServiceManager>::Instance().getHardwareEventsService()->processEvents(); });
        hardware.join();
        settle();
    }
    void learningMode(ControlMappingMode mode) {
        post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, mode));
        settle();
    }
    QLabel* label(int cell, const char* name) {
        return ui().pfDeckABanks->getCell(1, cell)->getOverlay()->findChild<QLabel*>(name);
    }
    EventsService* events = nullptr;
};

TEST_F(HardwareLearningTest, AMidiNoteAndADmxChannelLearnedForCells) {
    learningMode(CONTROL_MAPPING_MODE_MIDI);
    QTest::mouseClick(ui().pfDeckABanks->getCell(1, 2), Qt::LeftButton);
    deliver([&] { events->PostMIDINote(60, 100, 0); });
    EXPECT_EQ(label(2, "mappedMidi")->text().toStdString(), "1/C3");
    QImage tinted = ui().pfDeckABanks->getCell(1, 2)->grab().toImage();
    QColor inside = tinted.pixelColor(tinted.width() / 2, tinted.height() / 2);
    EXPECT_GT(inside.blue(), inside.red() + 60) << "the MIDI tint is blue";

    // The same note for another cell is taken.
    QTest::mouseClick(ui().pfDeckABanks->getCell(1, 3), Qt::LeftButton);
    recorder->clear();
    deliver([&] { events->PostMIDINote(60, 90, 0); });
    auto feedback = recorder->last<GenericEvent<FeedbackMessage>>(ShowFeedbackMessage);
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->getData(), FEEDBACK_MESSAGE_CONTROL_TAKEN);
    EXPECT_TRUE(label(3, "mappedMidi")->text().isEmpty());

    learningMode(CONTROL_MAPPING_MODE_DMX);
    QTest::mouseClick(ui().pfDeckABanks->getCell(1, 4), Qt::LeftButton);
    deliver([&] { events->PostDMXValue(9, 200); });
    EXPECT_EQ(label(4, "mappedDmx")->text().toStdString(), "10");
    QColor green = ui().pfDeckABanks->getCell(1, 4)->grab().toImage().pixelColor(1, 1);
    EXPECT_EQ(green, QColor(0, 255, 0));

    // Outside learning the learned note plays the cell.
    learningMode(CONTROL_MAPPING_MODE_NONE);
    deliver([&] { events->PostMIDINote(60, 100, 0); });
    EXPECT_TRUE(ui().pfDeckABanks->getCell(1, 2)->isSelected());
}

TEST_F(HardwareLearningTest, TheMidiDialogLearnsFromTheController) {
    auto dialog = makeGuiShared<MidiMappingDialog>(nullptr);
    listen(dialog);
    dialog->setMapping(MappingMidi(), ControlMappingId(ControlMappingIdGroup(CMC_FREEZE), MAPPING_TYPE_MIDI));
    dialog->show();
    QTest::mousePress(dialog->findChild<QPushButton*>("learnButton"), Qt::LeftButton);
    deliver([&] { events->PostMIDIControl(74, 64, 2); });
    EXPECT_EQ(dialog->findChild<QComboBox*>("channelComboBox")->currentIndex(), 2);
    EXPECT_EQ(dialog->findChild<QComboBox*>("eventComboBox")->currentIndex(), MIDI_CONTROL_CONTROLLER);
    EXPECT_EQ(dialog->findChild<QSpinBox*>("valueSpinBox")->value(), 74);
    // While the dialog learns, the decks ignore the controller.
    EXPECT_EQ(recorder->count(MidiControlPressed), 0);
}

}  // namespace
