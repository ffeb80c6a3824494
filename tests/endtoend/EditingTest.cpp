// Editing a sequence in programming mode, as a lighting designer does: the
// node is placed, a sequence is made of a shipped video and patterns with the
// browser's add buttons and a drag onto the grid, the full-layer pattern is
// selected and its rotation, colours, mixing are changed while the
// programming output plays onto the LEDs; undo and redo, from the menu and
// the keys, step through those edits with the panels following; a cue is
// copied, pasted and deleted; a pattern is previewed; the output transport is
// driven; and a trip to performance mode loses nothing.

#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "AnsweringUser.h"
#include "Driving.h"
#include "EventRecorder.h"
#include "NodeThread.h"
#include "common/QCustomDial.h"
#include "core/EventBus.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "preview/VideoControls.h"
#include "preview/VideoSurface.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceGrid.h"
#include "visualsettings/VisualColorsItem.h"

namespace {

const char* const kSequenceName = "Editing";
// Stripes of two colours that the cue's rotation turns: upright they make
// every LED column one colour, turned by 90 degrees every LED row.
const char* const kBars = "moving-bars.ks";
const char* const kWash = "colour-wash.ks";
const QColor kMagenta(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The cue events the engine and the panels exchange, for telling what went on.
std::shared_ptr<EventRecorder> cueEvents() {
    static std::shared_ptr<EventRecorder> recorder = [] {
        auto made = std::make_shared<EventRecorder>();
        static Signal watched[] = {CueSelectionChanged, CueSelectionCleared, ClearCueSelection, SelectedCuesChanged,
                                   SequenceSelected, SelectSequence, SetCellsPerBeat, CueSettings,
                                   CueVisualSettingsRestored, CueMixingSettingsRestored, CuesRemoved, CuesAdded,
                                   PushUndoCommand, ClearUndoStack, KeyPressed, KeyReleased, ProgrammingModeEntered};
        T_StaticSingleton<EventBus>::Instance().addListener(made, static_cast<int>(std::size(watched)), watched);
        return made;
    }();
    return recorder;
}

std::string eventsSeen() {
    std::string text = "\n  cue events:";
    for (int signal : cueEvents()->signalList()) text += " " + std::to_string(signal);
    return text;
}

// --------------------------------------------------------------- what is seen

QColor ledAt(const std::vector<QColor>& leds, int x, int y) { return leds[static_cast<size_t>(y * kNodeWidth + x)]; }


QImage outputPreview() {
    auto* surface = widget<VideoSurface>("pmOutputPreviewVideoSurface");
    return surface ? surface->getPicture().toImage() : QImage();
}

// Colour changes met going along the preview's rows and down its columns.
std::pair<int, int> previewChanges() {
    const QImage picture = outputPreview();
    int along = 0, down = 0;
    for (int y = 1; y < picture.height(); ++y)
        for (int x = 1; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != picture.pixel(x - 1, y)) ++along;
            if (picture.pixel(x, y) != picture.pixel(x, y - 1)) ++down;
        }
    return {along, down};
}

// Upright stripes change along the rows only, turned ones down the columns only.
bool previewStripes(bool rows) {
    const auto [along, down] = previewChanges();
    return rows ? down > 8 * along + 8 : along > 8 * down + 8;
}


std::string colours(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) ++counts[picture.pixel(x, y)];
    std::vector<std::pair<int, QRgb>> sorted;
    for (const auto& [colour, count] : counts) sorted.push_back({count, colour});
    std::sort(sorted.rbegin(), sorted.rend());
    std::string text;
    for (size_t i = 0; i < sorted.size() && i < 4; ++i)
        text += " " + QColor(sorted[i].second).name().toStdString() + " x" + std::to_string(sorted[i].first);
    return text;
}

std::string seen() {
    const auto [along, down] = previewChanges();
    return "\n  LEDs:" + describe(nodeLeds()) + "\n  preview changes along rows " + std::to_string(along) +
           ", down columns " + std::to_string(down) + ", colours" + colours(outputPreview());
}

// --------------------------------------------------------------- the browser

// Drags the list's item onto the grid at the point, as the user does with the
// mouse. The drag runs its own event loop: the pointer moves and lets go
// from inside it. The timers belong to this call: whatever of them has not
// fired when it returns is dropped, never reaching into a later step.
void dragOntoGrid(QListWidget* list, QListWidgetItem* item, const QPoint& target) {
    list->setCurrentItem(item);
    const QPoint from = list->visualItemRect(item).center();
    QObject thisDrag;
    QTimer::singleShot(150, &thisDrag, [target] {
        for (int step = 0; step <= 4; ++step)
            QTest::mouseMove(grid()->viewport(), target + QPoint((step - 4) * 6, 0));
    });
    QTimer::singleShot(450, &thisDrag, [target] { QTest::mouseMove(grid()->viewport(), target); });
    QTimer::singleShot(700, &thisDrag, [target] { QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, target); });
    // Never left hanging, whatever happens to the drag.
    QTimer::singleShot(8000, &thisDrag, [] { QDrag::cancel(); });
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list->viewport(), from + QPoint(QApplication::startDragDistance() + 10, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from);
}

// ---------------------------------------------------------------- the panels

VisualColorsItem* swatch(int index) {
    auto* list = in<QListWidget>("visual", "visualColorsListWidget");
    if (!list || index >= list->count()) return nullptr;
    return qobject_cast<VisualColorsItem*>(list->itemWidget(list->item(index)));
}

QColor swatchColour(int index) {
    VisualColorsItem* item = swatch(index);
    return item ? QColor::fromRgba(item->getColor()) : QColor();
}

// Clicks the swatch's button and picks the colour in the colour dialog.
void chooseColour(int index, const QColor& colour) {
    VisualColorsItem* item = swatch(index);
    ASSERT_TRUE(item) << "no colour swatch " << index;
    AnsweringUser user;
    answerColourDialog(user, colour);
    auto* button = item->findChild<QPushButton*>("colorButton");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(user.dialogsRun, 1) << "no colour dialog";
}

QString rotationShown() {
    auto* field = in<QLineEdit>("visual", "visualRotationLineEdit");
    return field ? field->text() : QString("(none)");
}

int dialValue(const char* name) {
    auto* dial = in<QCustomDial>("mixing", name);
    return dial ? static_cast<int>(dial->value()) : -1;
}

// --------------------------------------------------------- what each step shows

// One state of the full-layer pattern after an edit, as the panels and the
// output show it.
struct Shown {
    const char* what;
    QString rotation;
    QColor colour0, colour1;
    int red, blue;        // the mixing panel's gains
    bool rows;            // bars along the rows (turned) or the columns
    QColor lit0, lit1;    // the bars' colours in the output, over black; invalid: none
};

// A new pattern cue takes the model's own first colours.
const QColor kGreen(0x55, 0xff, 0);
const QColor kRed(0xff, 0, 0);
const QColor kNone;

// The edits of EditsChangeTheOutput, in order, and what each leaves.
const Shown kSteps[] = {
    {"as added", "0", kGreen, kRed, 255, 255, false, kGreen, kRed},
    {"turned by 90 degrees", "90", kGreen, kRed, 255, 255, true, kGreen, kRed},
    {"first colour magenta", "90", kMagenta, kRed, 255, 255, true, kMagenta, kRed},
    {"second colour magenta", "90", kMagenta, kMagenta, 255, 255, true, kMagenta, kMagenta},
    {"red gain 0", "90", kMagenta, kMagenta, 0, 255, true, kBlue, kBlue},
    {"blue gain 0", "90", kMagenta, kMagenta, 0, 0, true, kNone, kNone},
};
constexpr int kLastStep = static_cast<int>(std::size(kSteps)) - 1;
// Where the story goes on after the undo steps: lit bars, which tell a
// playing output from a stopped one.
constexpr int kMagentaBars = 3;

bool panelsShow(const Shown& step) {
    return rotationShown() == step.rotation && swatchColour(0) == step.colour0 && swatchColour(1) == step.colour1 &&
           dialValue("mixingDialR") == step.red && dialValue("mixingDialB") == step.blue;
}

std::string panels() {
    return "rotation '" + rotationShown().toStdString() + "', colours " + swatchColour(0).name().toStdString() + " " +
           swatchColour(1).name().toStdString() + ", gains red " + std::to_string(dialValue("mixingDialR")) +
           " blue " + std::to_string(dialValue("mixingDialB"));
}

bool oneOf(const QColor& seen, const Shown& step, bool picture) {
    for (const QColor& colour : {kBlack, step.lit0, step.lit1})
        if (colour.isValid() && nearColour(seen, picture ? colour : wire(colour))) return true;
    return false;
}

// The LEDs show black and the bars' colours, one colour along each line of
// the bars' direction, and at least one lit LED when there are bars.
bool ledsShow(const Shown& step) {
    const std::vector<QColor> leds = nodeLeds();
    if (static_cast<int>(leds.size()) != kNodeLeds) return false;
    bool lit = false;
    for (int y = 0; y < kNodeHeight; ++y)
        for (int x = 0; x < kNodeWidth; ++x) {
            const QColor led = ledAt(leds, x, y);
            if (!oneOf(led, step, false) || !nearColour(led, step.rows ? ledAt(leds, 0, y) : ledAt(leds, x, 0)))
                return false;
            if (!nearColour(led, kBlack)) lit = true;
        }
    return lit || !step.lit0.isValid();
}

// The preview shows bars of exactly the step's colours over black, in the
// step's direction, or all black.
bool previewShows(const Shown& step) {
    const QImage picture = outputPreview();
    if (picture.isNull()) return false;
    int seen0 = 0, seen1 = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3, ++all) {
            const QColor pixel = picture.pixelColor(x, y);
            if (!oneOf(pixel, step, true)) return false;
            if (step.lit0.isValid() && nearColour(pixel, step.lit0)) ++seen0;
            if (step.lit1.isValid() && nearColour(pixel, step.lit1)) ++seen1;
        }
    if (!step.lit0.isValid()) return true;
    return seen0 * 20 > all && seen1 * 20 > all && previewStripes(step.rows);
}

// Waits until the panels and the output show the step; fails the test otherwise.
void expectShown(const Shown& step, const std::string& how, bool output = true) {
    EXPECT_TRUE(waitFor([&] { return panelsShow(step); }, 5000))
        << how << ": the panels do not show '" << step.what << "': " << panels() << eventsSeen();
    cueEvents()->clear();
    if (!output) return;
    EXPECT_TRUE(waitFor([&] { return previewShows(step) && ledsShow(step); }, 10000))
        << how << ": the output does not show '" << step.what << "'" << seen();
}

// ======================================================================= story

TEST_F(EndToEnd, TheNodeIsPlacedOnTheCanvas) {
    auto app = application();
    ASSERT_TRUE(app);
    cueEvents();
    // The browser lists what start-up unpacks.
    ASSERT_TRUE(waitFor([&] { return app->getDeployedResourcesVersion() > 0; }, 20000)) << program().log();
    ASSERT_NO_FATAL_FAILURE(placeTheNode());
}

TEST_F(EndToEnd, ASequenceIsMadeWithTheBrowsersAddButtonsAndADrag) {
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    ASSERT_TRUE(grid()) << "the form has no sequence grid";
    ASSERT_NO_FATAL_FAILURE(makeSequence(kSequenceName, true));
    EXPECT_EQ(widget<QComboBox>("cueCombo")->currentText().toStdString(), kSequenceName);
    EXPECT_EQ(cueCount(), 0);

    // A shipped video at the play cursor: the bottom layer, from the first cell.
    auto* videos = showBrowserTab<QListWidget>("pmVideos");
    ASSERT_TRUE(videos && videos->count() > 1) << "the shipped videos are not listed";
    const std::string video = videos->item(0)->text().toStdString();
    videos->setCurrentRow(0);
    ASSERT_TRUE(addWith("pmVideosAction", "pmAddAtCursorPositionButton", 0)) << "the video was not added";
    SequanceVisualElement* videoCue = cueNamed(video);
    ASSERT_TRUE(videoCue) << describeCues();
    EXPECT_EQ(videoCue->getVisualPositionElement()->getStartCell(), 0);

    // The bars fill the first empty layer, above the video, for the whole sequence.
    auto* patterns = showBrowserTab<QListWidget>("pmPatterns");
    ASSERT_TRUE(patterns && pick(patterns, kBars)) << kBars << " is not listed";
    ASSERT_TRUE(addWith("pmPatternsAction", "pmAddAtFirstAvailableLayerButton", 1)) << "the bars were not added";
    SequanceVisualElement* bars = cueNamed(kBars);
    ASSERT_TRUE(bars) << describeCues();
    const VisualPositionElement* barsElement = bars->getVisualPositionElement();
    EXPECT_LT(barsElement->getLayerIndex(), videoCue->getVisualPositionElement()->getLayerIndex()) << describeCues();
    EXPECT_EQ(barsElement->getStartCell(), 0);
    EXPECT_EQ(barsElement->getDurationInCells(), videoCue->getVisualPositionElement()->getDurationInCells())
        << describeCues();

    // The wash right after the selected video.
    ASSERT_NO_FATAL_FAILURE(clickCue(videoCue));
    ASSERT_TRUE(pick(patterns, kWash));
    ASSERT_TRUE(addWith("pmPatternsAction", "pmAddAfterSelectedCueButton", 2)) << "the wash was not added";
    SequanceVisualElement* wash = cueNamed(kWash);
    ASSERT_TRUE(wash) << describeCues();
    const VisualPositionElement* videoElement = videoCue->getVisualPositionElement();
    EXPECT_EQ(wash->getVisualPositionElement()->getLayerIndex(), videoElement->getLayerIndex());
    EXPECT_EQ(wash->getVisualPositionElement()->getStartCell(),
              videoElement->getStartCell() + videoElement->getDurationInCells());

    // A second video dragged from the list behind the wash, in its layer.
    showBrowserTab<QListWidget>("pmVideos");
    QListWidgetItem* dragged = videos->item(1);
    const std::string draggedName = dragged->text().toStdString();
    const QRectF washArea = wash->sceneBoundingRect();
    dragOntoGrid(videos, dragged, onGrid(QPointF(washArea.right() + washArea.width() / 2 + 4, washArea.center().y())));
    EXPECT_TRUE(waitFor([&] { return cueNamed(draggedName, draggedName == video ? 1 : 0) != nullptr; }, 5000))
        << "the dragged video is not on the grid:" << describeCues();
    if (SequanceVisualElement* droppedCue = cueNamed(draggedName, draggedName == video ? 1 : 0)) {
        EXPECT_EQ(droppedCue->getVisualPositionElement()->getLayerIndex(), videoElement->getLayerIndex())
            << describeCues();
    }
    // The drop is undone and redone like the other adds.
    const int withDrop = cueCount();
    grid()->setFocus();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return cueCount() == withDrop - 1; }, 3000)) << "the drop is not undone:" << describeCues();
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return cueCount() == withDrop; }, 3000)) << "the drop is not redone:" << describeCues();

    // Dropped onto the bars, which fill their layer, it is refused.
    const int cues = cueCount();
    dragOntoGrid(videos, dragged, onGrid(bars->sceneBoundingRect().center()));
    QTest::qWait(300);
    EXPECT_EQ(cueCount(), cues) << "a drop onto a full layer was taken:" << describeCues();
    screenshot("editing-sequence");
}

TEST_F(EndToEnd, ASelectedCueFillsThePanelsWithItsSettings) {
    ASSERT_TRUE(grid());
    // The video: no rotation or colours to set.
    auto* videos = widget<QListWidget>("pmVideos");
    ASSERT_TRUE(videos);
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(videos->item(0)->text().toStdString())));
    auto* rotation = in<QLineEdit>("visual", "visualRotationLineEdit");
    auto* swatches = in<QListWidget>("visual", "visualColorsListWidget");
    ASSERT_TRUE(rotation && swatches);
    EXPECT_TRUE(waitFor([&] { return rotation->isHidden() && swatches->isHidden(); }, 3000))
        << "a video cue shows the pattern rows";
    auto* playForward = in<QPushButton>("visual", "playForwardButton");
    ASSERT_TRUE(playForward);
    EXPECT_TRUE(playForward->isEnabled() && playForward->isChecked());

    // The bars: their rotation and their two colours; mixing as new.
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    EXPECT_TRUE(waitFor([&] { return rotation->isVisibleTo(widget<QWidget>("visual")) && swatches->count() == 2; },
                        3000))
        << "the pattern's rows are not shown: colours " << swatches->count();
    EXPECT_TRUE(rotation->isEnabled());
    auto* transparency = in<QLabel>("mixing", "mixingTransparencyPercentageLabel");
    auto* mix = in<QPushButton>("mixing", "transparentSmooth");
    ASSERT_TRUE(transparency && mix);
    EXPECT_EQ(transparency->text(), "100 %");
    EXPECT_TRUE(mix->isChecked() && mix->isEnabled());
    // Effects are not offered for cues on this page.
    auto* tabs = widget<QTabWidget>("pmVisualSettingsTabs");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), 2);
    expectShown(kSteps[0], "selected", false);
    // The selected-visual preview plays the bars: their two colours over black.
    auto* preview = widget<VideoSurface>("pmSelectedVisualPreviewVideoSurface");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(waitFor([&] {
        const std::string shown = colours(preview->getPicture().toImage());
        return shown.find("#55ff00") != std::string::npos && shown.find("#ff0000") != std::string::npos;
    }, 10000)) << "the selected-visual preview does not play the bars:" << colours(preview->getPicture().toImage());
    screenshot("editing-selected");
}

TEST_F(EndToEnd, EditsChangeTheOutputPreviewAndTheLeds) {
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    ASSERT_TRUE(transport);
    program().node->forgetPixels();
    QTest::mouseClick(transport->getLoopButton(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    expectShown(kSteps[0], "playing");

    // Rotation typed in degrees.
    auto* rotation = in<QLineEdit>("visual", "visualRotationLineEdit");
    ASSERT_TRUE(rotation);
    typeInto(rotation, "90", Reach::Click);
    expectShown(kSteps[1], "rotation");

    ASSERT_NO_FATAL_FAILURE(chooseColour(0, kMagenta));
    expectShown(kSteps[2], "first colour");
    ASSERT_NO_FATAL_FAILURE(chooseColour(1, kMagenta));
    expectShown(kSteps[3], "second colour");

    auto* red = in<QCustomDial>("mixing", "mixingDialR");
    ASSERT_TRUE(red);
    turnDial(red, -80);
    expectShown(kSteps[4], "mixing");

    auto* blue = in<QCustomDial>("mixing", "mixingDialB");
    ASSERT_TRUE(blue);
    turnDial(blue, -80);
    expectShown(kSteps[5], "mixing blue");
    screenshot("editing-edits");
}

TEST_F(EndToEnd, UndoAndRedoStepThroughTheEdits) {
    ASSERT_TRUE(action("actionUndo") && action("actionRedo"));
    // Back to the start: the menu and the keys in turn, with the focus where
    // the last edit left it.
    for (int step = kLastStep - 1; step >= 0; --step) {
        if (step % 2 == 0) {
            undo();
        } else {
            pressKey(Qt::Key_Z, Qt::ControlModifier);
        }
        expectShown(kSteps[step], std::string("undo with the ") + (step % 2 == 0 ? "menu" : "keys"));
        if (HasFailure()) return;
    }
    // And forward again.
    for (int step = 1; step <= kLastStep; ++step) {
        if (step % 2 == 0)
            redo();
        else
            pressKey(Qt::Key_Y, Qt::ControlModifier);
        expectShown(kSteps[step], std::string("redo with the ") + (step % 2 == 0 ? "menu" : "keys"));
        if (HasFailure()) return;
    }
}


TEST_F(EndToEnd, UndoAndRedoTakeTheKeysFromATextField) {
    // Just typed into, the rotation field still has the focus: the keys undo
    // and redo the program's last edit, not the field's typing.
    auto* rotation = in<QLineEdit>("visual", "visualRotationLineEdit");
    ASSERT_TRUE(rotation);
    QTest::mouseClick(rotation, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rotation->hasFocus(); }, 2000));
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    expectShown(kSteps[kLastStep - 1], "undo with the focus in the rotation field");
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    expectShown(kSteps[kLastStep], "redo with the focus in the rotation field");
    // Leaving the field after that is no edit of its own.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    undo();
    expectShown(kSteps[kLastStep - 1], "undo after leaving the rotation field");
    redo();
    expectShown(kSteps[kLastStep], "redo after leaving the rotation field");
    // The rest of the story goes on with magenta bars.
    undo();
    undo();
    expectShown(kSteps[kMagentaBars], "two undos");
}

TEST_F(EndToEnd, ADialOrSliderDragIsOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    expectShown(kSteps[kMagentaBars], "selected", false);
    // The rotation dial turned down by 10 pixels, 4 degrees each: 90 to 50,
    // played all the way; one undo takes the whole turn back.
    auto* dial = in<QCustomDial>("visual", "visualRotationDial");
    ASSERT_TRUE(dial);
    turnDial(dial, -10);
    EXPECT_TRUE(waitFor([] { return rotationShown() == "50"; }, 3000)) << panels();
    undo();
    expectShown(kSteps[kMagentaBars], "the dial's turn undone");

    // The transparency slider pulled from its right end to the middle.
    auto* slider = in<QSlider>("mixing", "transparency");
    auto* percent = in<QLabel>("mixing", "mixingTransparencyPercentageLabel");
    ASSERT_TRUE(slider && percent);
    const QRect handle(slider->width() - 12, 0, 12, slider->height());
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, handle.center() - QPoint(slider->width() * step / 8, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle.center() - QPoint(slider->width() / 2, 0));
    EXPECT_TRUE(waitFor([&] { return percent->text() != "100 %"; }, 3000)) << "the slider did not move";
    const QString dragged = percent->text();
    undo();
    EXPECT_TRUE(waitFor([&] { return percent->text() == "100 %"; }, 3000))
        << "one undo leaves " << percent->text().toStdString();
    redo();
    EXPECT_TRUE(waitFor([&] { return percent->text() == dragged; }, 3000)) << percent->text().toStdString();
    undo();
    expectShown(kSteps[kMagentaBars], "the slider's pull undone");
}

TEST_F(EndToEnd, UndoingAnEditOfAnotherCueShowsThatCue) {
    auto* videos = widget<QListWidget>("pmVideos");
    ASSERT_TRUE(videos && grid());
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    ASSERT_NO_FATAL_FAILURE(chooseColour(0, kGreen));
    EXPECT_TRUE(waitFor([] { return swatchColour(0) == kGreen; }, 3000)) << panels();
    // The user has moved on to the video when undoing the bars' colour.
    SequanceVisualElement* video = cueNamed(videos->item(0)->text().toStdString());
    ASSERT_NO_FATAL_FAILURE(clickCue(video));
    auto* rotation = in<QLineEdit>("visual", "visualRotationLineEdit");
    ASSERT_TRUE(rotation);
    EXPECT_TRUE(waitFor([&] { return rotation->isHidden(); }, 3000)) << "the video's settings are not shown";
    undo();
    SequanceVisualElement* bars = cueNamed(kBars);
    const auto* pattern = static_cast<const PatternFile*>(bars->getVisualPositionElement());
    EXPECT_EQ(static_cast<unsigned int>(pattern->getPatternSettings().getColors().at(0)), kMagenta.rgba());
    // The panels and the grid agree on the cue they show: the one the undo changed.
    EXPECT_TRUE(waitFor([&] { return bars->isSelected() && !video->isSelected(); }, 3000))
        << "the grid does not show the cue the undo changed:" << describeCues();
    expectShown(kSteps[kMagentaBars], "undone from another cue");
}

TEST_F(EndToEnd, ACueIsCopiedPastedAndDeleted) {
    auto* videos = widget<QListWidget>("pmVideos");
    ASSERT_TRUE(videos && grid());
    const std::string video = videos->item(0)->text().toStdString();
    const int cues = cueCount();
    QAction* copy = action("actionCopy");
    QAction* paste = action("actionPaste");
    ASSERT_TRUE(copy && paste);

    // Copied with the keys on the grid, pasted with the keys: a second cue of the video.
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(video)));
    const long long originalId = cueNamed(video)->getVisualPositionElement()->getId();
    EXPECT_TRUE(waitFor([&] { return copy->isEnabled(); }, 2000)) << "Edit > Copy is not offered for one cue";
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return paste->isEnabled(); }, 2000)) << "Edit > Paste is not offered after a copy";
    pressKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues + 1; }, 5000)) << "nothing pasted:" << describeCues();
    // And once more from the menu: a third.
    paste->trigger();
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues + 2; }, 5000)) << "nothing pasted:" << describeCues();
    int copies = 0;
    for (SequanceVisualElement* item : grid()->cueItems())
        if (item->getVisualPositionElement()->getName() == video) ++copies;
    EXPECT_GE(copies, 3) << describeCues();
    Sequence* sequence = application()->getProgrammingCue();
    ASSERT_TRUE(sequence);
    int inSequence = 0;
    for (int i = 0; i < sequence->getLayerCount(); ++i)
        if (Layer* layer = sequence->getLayer(i)) inSequence += layer->getElementsCount();
    EXPECT_EQ(inSequence, cues + 2);

    // The last one pasted is selected: Delete takes it away, undo brings it back, redo again.
    SequanceVisualElement* pasted = nullptr;
    for (SequanceVisualElement* item : grid()->cueItems())
        if (item->isSelected()) pasted = item;
    ASSERT_TRUE(pasted) << describeCues();
    const long long pastedId = pasted->getVisualPositionElement()->getId();
    grid()->setFocus();
    pressKey(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues + 1; }, 5000)) << "not deleted:" << describeCues();
    EXPECT_FALSE(grid()->findCueItem(pastedId));
    // Nothing is selected now: the panels and Edit > Copy have nothing to offer.
    auto* playForward = in<QPushButton>("visual", "playForwardButton");
    auto* mix = in<QPushButton>("mixing", "transparentSmooth");
    ASSERT_TRUE(playForward && mix);
    EXPECT_TRUE(waitFor([&] { return !playForward->isEnabled() && !mix->isEnabled() && !copy->isEnabled(); }, 3000))
        << "the panels still offer the deleted cue's settings";
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues + 2; }, 5000)) << "the deletion is not undone:" << describeCues();
    EXPECT_TRUE(grid()->findCueItem(pastedId));
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues + 1; }, 5000)) << "the deletion is not redone:" << describeCues();
    // The other copy goes with Backspace.
    SequanceVisualElement* otherCopy = nullptr;
    for (SequanceVisualElement* item : grid()->cueItems())
        if (item->getVisualPositionElement()->getName() == video && item->getVisualPositionElement()->getId() != originalId)
            otherCopy = item;
    ASSERT_NO_FATAL_FAILURE(clickCue(otherCopy));
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(waitFor([&] { return cueCount() == cues; }, 5000)) << "not deleted:" << describeCues();
    EXPECT_TRUE(grid()->findCueItem(originalId) && cueNamed(kBars) && cueNamed(kWash)) << describeCues();
    screenshot("editing-copies");
}

TEST_F(EndToEnd, ADoubleClickedPatternShowsInTheSelectedVisualPreviewAndStays) {
    auto* patterns = showBrowserTab<QListWidget>("pmPatterns");
    ASSERT_TRUE(patterns);
    QListWidgetItem* item = pick(patterns, "all-colours.ks");
    ASSERT_TRUE(item);
    doubleClick(patterns, item);
    auto* preview = widget<VideoSurface>("pmSelectedVisualPreviewVideoSurface");
    ASSERT_TRUE(preview);
    // The pattern's bands of colour: several colours at once.
    auto shown = [&] {
        const QImage picture = preview->getPicture().toImage();
        std::map<QRgb, int> counts;
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                if (qGray(picture.pixel(x, y)) > 16) ++counts[picture.pixel(x, y)];
        return counts.size() >= 4;
    };
    EXPECT_TRUE(waitFor(shown, 10000)) << "the pattern is not in the selected-visual preview:"
                                       << colours(preview->getPicture().toImage());
    // No cue is selected now, and the pattern is still there a moment later.
    EXPECT_TRUE(waitFor([&] { return rotationShown().isEmpty(); }, 3000)) << panels();
    QTest::qWait(1500);
    EXPECT_TRUE(shown()) << "the pattern left the selected-visual preview:"
                         << colours(preview->getPicture().toImage());
}

TEST_F(EndToEnd, TheOutputTransportPlaysPausesAndStops) {
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    auto* position = widget<QSlider>("pmOutputPreviewSlider");
    ASSERT_TRUE(transport && position);
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    expectShown(kSteps[kMagentaBars], "selected again");

    QTest::mouseClick(transport->getPauseButton(), Qt::LeftButton);
    EXPECT_TRUE(transport->getPauseButton()->isChecked());
    // Paused, the position holds.
    int held = -1;
    EXPECT_TRUE(waitFor([&] {
        const int now = position->value();
        QTest::qWait(300);
        held = now;
        return position->value() == now;
    }, 5000)) << "the position goes on while paused";
    QTest::qWait(700);
    EXPECT_EQ(position->value(), held) << "the position goes on while paused";

    QTest::mouseClick(transport->getPlayButton(), Qt::LeftButton);
    EXPECT_TRUE(transport->getPlayButton()->isChecked());
    EXPECT_TRUE(waitFor([&] { return position->value() != held; }, 5000)) << "playing does not move the position";

    // Stopped, the LEDs and the preview go dark.
    QTest::mouseClick(transport->getStopButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] {
        if (!allLeds(kBlack)) return false;
        const QImage shown = outputPreview();
        if (!shown.valid(0, 0)) return false;
        const std::string seen = colours(shown);
        return seen.find(" #000000") == 0 && seen.find(" #", 1) == std::string::npos;
    }, 10000))
        << "the stopped output is not dark" << seen();

    QTest::mouseClick(transport->getLoopButton(), Qt::LeftButton);
    expectShown(kSteps[kMagentaBars], "looping again");
}

TEST_F(EndToEnd, ATripToPerformanceModeLosesNothing) {
    const std::string before = describeCues();
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    QTest::qWait(1000);
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    auto* sequences = widget<QComboBox>("cueCombo");
    ASSERT_TRUE(sequences);
    EXPECT_TRUE(waitFor([&] { return sequences->currentText() == kSequenceName; }, 3000))
        << sequences->currentText().toStdString();
    // The same cues where they were (none selected now).
    auto unselected = [](std::string text) {
        for (size_t at; (at = text.find(" selected")) != std::string::npos;) text.erase(at, 9);
        return text;
    };
    EXPECT_TRUE(waitFor([&] { return unselected(describeCues()) == unselected(before); }, 3000))
        << "before:" << before << "\nafter:" << describeCues();
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    // The output goes on looping as the user left it.
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    ASSERT_TRUE(transport);
    EXPECT_TRUE(transport->getLoopButton()->isChecked());
    expectShown(kSteps[kMagentaBars], "back from performance mode");
    screenshot("editing-back");

    // An angle typed but not yet confirmed when the user changes modes is
    // kept, as leaving the field anywhere else keeps it.
    auto* rotation = in<QLineEdit>("visual", "visualRotationLineEdit");
    ASSERT_TRUE(rotation);
    QTest::mouseClick(rotation, Qt::LeftButton);
    rotation->selectAll();
    QTest::keyClicks(rotation, "45");
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    EXPECT_TRUE(waitFor([] { return rotationShown() == "45"; }, 3000))
        << "the typed angle was lost: " << panels() << eventsSeen();
    const VisualPositionElement* bars = cueNamed(kBars)->getVisualPositionElement();
    EXPECT_EQ(static_cast<const PatternFile*>(bars)->getPatternSettings().getRotation(), 125);
    // Back to the upright angle for what follows.
    typeInto(rotation, "90", Reach::Click);
    expectShown(kSteps[kMagentaBars], "turned back");
}


TEST_F(EndToEnd, RefusedAddsAndCopiesTellTheUserWhy) {
    AnsweringUser user;
    auto said = [&](const QString& text) {
        return waitFor([&] {
            for (const AnsweringUser::Message& message : user.messages)
                if (message.text.contains(text, Qt::CaseInsensitive)) return true;
            return false;
        }, 3000);
    };
    // The bars fill their layer: they are not copied, and nothing goes after them.
    ASSERT_NO_FATAL_FAILURE(clickCue(cueNamed(kBars)));
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(said("Infinite cues can not be copied.")) << messageTexts(user);
    auto* patterns = showBrowserTab<QListWidget>("pmPatterns");
    ASSERT_TRUE(patterns && pick(patterns, kWash));
    const int cues = cueCount();
    QTest::mouseClick(addButton("pmPatternsAction", "pmAddAfterSelectedCueButton"), Qt::LeftButton);
    EXPECT_TRUE(said("Can not add cue after selected that is in full layer.")) << messageTexts(user);
    EXPECT_EQ(cueCount(), cues);

    // The wash fills every empty layer, one click each, until none is left.
    const int added = 6;
    for (int layer = 0; layer < added; ++layer)
        ASSERT_TRUE(addWith("pmPatternsAction", "pmAddAtFirstAvailableLayerButton", cues + layer)) << describeCues();
    // The wash in the top layer covers the bars beneath.
    EXPECT_TRUE(waitFor([] {
        const std::string shown = colours(outputPreview());
        return !outputPreview().isNull() && shown.find("#ff00ff") == std::string::npos;
    }, 10000)) << "the bars still show through the top layer's wash:" << seen();
    const size_t before = user.messages.size();
    QTest::mouseClick(addButton("pmPatternsAction", "pmAddAtFirstAvailableLayerButton"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return user.messages.size() > before; }, 3000))
        << "a full sequence takes no more full layers without a word:" << messageTexts(user);
    // Nor anything at the cursor, where every layer is taken.
    const size_t afterFill = user.messages.size();
    QTest::mouseClick(addButton("pmPatternsAction", "pmAddAtCursorPositionButton"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return user.messages.size() > afterFill; }, 3000))
        << "no layer is free at the cursor, and nothing says so:" << messageTexts(user);
    EXPECT_EQ(cueCount(), cues + added);
    screenshot("editing-full");
}


TEST_F(EndToEnd, FillSequenceIsSwitchedOffAndOnWithUndo) {
    SequanceVisualElement* bars = cueNamed(kBars);
    ASSERT_NO_FATAL_FAILURE(clickCue(bars));
    auto* fill = in<QCheckBox>("visual", "fullSequenceCheckBox");
    ASSERT_TRUE(fill);
    ASSERT_TRUE(waitFor([&] { return fill->isEnabled() && fill->isChecked(); }, 3000));
    const VisualPositionElement* element = bars->getVisualPositionElement();
    const int length = element->getDurationInCells();
    QTest::mouseClick(fill, Qt::LeftButton, {}, QPoint(fill->width() / 2, fill->height() / 2));
    EXPECT_TRUE(waitFor([&] { return !fill->isChecked() && !element->getVisualSettings().isLayerOccupied(); }, 3000))
        << "the bars still fill their layer";
    EXPECT_EQ(element->getDurationInCells(), length);
    EXPECT_TRUE(bars->isSelected()) << describeCues();
    // No longer filling its layer, the cue can be copied.
    AnsweringUser user;
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([] { return action("actionPaste")->isEnabled(); }, 3000));
    EXPECT_TRUE(user.messages.empty()) << user.messages.front().text.toStdString();
    undo();
    EXPECT_TRUE(waitFor([&] { return fill->isChecked() && element->getVisualSettings().isLayerOccupied(); }, 3000))
        << "the undo does not make the bars fill their layer again";
    redo();
    EXPECT_TRUE(waitFor([&] { return !fill->isChecked() && !element->getVisualSettings().isLayerOccupied(); }, 3000));
    undo();
    EXPECT_TRUE(waitFor([&] { return fill->isChecked() && element->getVisualSettings().isLayerOccupied(); }, 3000));
}

}  // namespace
