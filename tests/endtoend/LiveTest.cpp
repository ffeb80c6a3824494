// Playing live in performance mode: two sequences of solid colours, made of
// pictures, sit in the cells of both decks; the performer triggers cells with
// the mouse and with keys (a key learned in keyboard mapping mode, the arrow
// keys the page keeps for the crossfader and the tempo, the shipped keyboard
// template, with and without shared deck mapping), fades from deck A to deck
// B, switches banks, freezes, blacks out, strobes, turns the brightness and
// contrast dials, switches a chosen performance effect on and off, taps and
// types the tempo and stops a deck. The node's LEDs and the previews show
// each step.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "AnsweringUser.h"
#include "Driving.h"
#include "NodeThread.h"
#include "QuillamapInterface.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/QCustomDial.h"
#include "controllers/BpmController.h"
#include "core/SimpleTimer.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "preview/VideoControls.h"
#include "preview/VideoSurface.h"
#include "visualsettings/EffectListWidget.h"

namespace {

struct Look {
    const char* sequence;
    QColor colour;
};
const Look kRed{"Red light", QColor(255, 0, 0)};
const Look kGreen{"Green light", QColor(0, 255, 0)};
// The key the performer teaches deck B's cell of the green sequence.
const Qt::Key kLearnedKey = Qt::Key_K;

// The colour in the middle of a preview, invalid while it shows nothing.
QColor previewColour(const char* name) {
    auto* surface = widget<VideoSurface>(name);
    if (!surface) return QColor();
    const QImage shown = surface->getPicture().toImage();
    if (shown.isNull()) return QColor();
    return QColor(shown.pixel(shown.width() / 2, shown.height() / 2));
}
bool previewShows(const char* name, const QColor& colour) {
    const QColor seen = previewColour(name);
    return seen.isValid() && nearColour(seen, colour);
}

std::string ledsAndPreviews() {
    return "\n  the node's LEDs:" + describe(nodeLeds()) + "\n  output preview " +
           previewColour("pfOutputPreview").name().toStdString() + ", deck A preview " +
           previewColour("pfDeckAPreview").name().toStdString() + ", deck B preview " +
           previewColour("pfDeckBPreview").name().toStdString();
}

DeckWidget* deck(char letter) { return widget<DeckWidget>(letter == 'A' ? "pfDeckABanks" : "pfDeckBBanks"); }
QTabWidget* banksOf(char letter) { return deck(letter) ? deck(letter)->findChild<QTabWidget*>("pfDeckTabWidget") : nullptr; }

// The user clicks a bank's tab (1 to 16) of a deck.
void showBank(char letter, int bank) {
    QTabWidget* tabs = banksOf(letter);
    ASSERT_TRUE(tabs) << "deck " << letter << " has no bank tabs";
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bank - 1).center());
    ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == bank - 1; }, 2000)) << "bank " << bank << " is not shown";
}

void clickCell(char letter, int bank, int cell) {
    PFSequenceWidget* target = deck(letter)->getCell(bank, cell);
    ASSERT_TRUE(target && target->isVisible()) << "cell " << cell << " of bank " << bank << " is not shown";
    QTest::mouseClick(target, Qt::LeftButton);
}

// The colours a mix of two looks passes through: every LED between both.
bool ledsBetween(const QColor& from, const QColor& to) {
    const std::vector<QColor> leds = nodeLeds();
    if (static_cast<int>(leds.size()) != kNodeLeds) return false;
    auto strictlyBetween = [](int seen, int a, int b) {
        return seen > std::min(a, b) + kLedTolerance && seen < std::max(a, b) - kLedTolerance;
    };
    const QColor a = wire(from), b = wire(to);
    for (const QColor& led : leds) {
        bool moving = false;
        for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
            const int ends[2] = {(a.*channel)(), (b.*channel)()};
            if (ends[0] == ends[1]) {
                if (std::abs((led.*channel)() - ends[0]) > kLedTolerance) return false;
            } else if (!strictlyBetween((led.*channel)(), ends[0], ends[1])) {
                return false;
            } else {
                moving = true;
            }
        }
        if (!moving) return false;
    }
    return true;
}

// A mean brightness of the LEDs, 0 to 255.
int ledLevel() {
    const std::vector<QColor> leds = nodeLeds();
    if (leds.empty()) return -1;
    int sum = 0;
    for (const QColor& led : leds) sum += std::max({led.red(), led.green(), led.blue()});
    return sum / static_cast<int>(leds.size());
}

// Forms that make their dialog modal: shown by the answering user, the
// dialog need not be (the guard would close a modal one).
void showModeless(QDialog* dialog) {
    dialog->hide();
    dialog->setModal(false);
    dialog->show();
}

// A picture of one colour in the home, for the sequence of that look.
std::string writePicture(const Look& look) {
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(look.colour);
    const std::string picture = savePicture(std::string(look.sequence) + ".png", image);
    EXPECT_FALSE(picture.empty()) << "the picture of " << look.sequence << " was not saved";
    return picture;
}

// The cells of the first bank that hold the two sequences (a new project
// brings a sequence of its own, which takes the first cell).
int gRedCell = 0;
int gGreenCell = 0;

int cellHolding(char letter, int bank, const char* sequence) { return ::cellHolding(deck(letter), bank, sequence); }
std::string cellNames(char letter, int bank) { return ::cellNames(deck(letter), bank); }

// ---------------------------------------------------------------------------

TEST_F(EndToEnd, TwoSequencesOfSolidColoursFillTheFirstCellsOfBothDecks) {
    ASSERT_NO_FATAL_FAILURE(placeTheNode());
    // Both pictures are there before the file browser lists their folder.
    const std::string red = writePicture(kRed), green = writePicture(kGreen);
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    ASSERT_NO_FATAL_FAILURE(makeSequenceOfPicture(kRed.sequence, red));
    ASSERT_NO_FATAL_FAILURE(makeSequenceOfPicture(kGreen.sequence, green));

    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_TRUE(deck('A') && deck('B')) << "the form has no decks";
    // New sequences take the next free cells, one after the other; the grid
    // is the same on both decks.
    ASSERT_TRUE(waitFor([&] {
        gRedCell = cellHolding('A', 1, kRed.sequence);
        gGreenCell = cellHolding('A', 1, kGreen.sequence);
        return gRedCell > 0 && gGreenCell == gRedCell + 1;
    }, 5000)) << "deck A's first bank holds:" << cellNames('A', 1);
    EXPECT_EQ(cellNames('B', 1), cellNames('A', 1));
    // Deck A starts on its first bank, deck B on its second.
    EXPECT_EQ(banksOf('A')->currentIndex(), 0);
    EXPECT_EQ(banksOf('B')->currentIndex(), 1);
}

TEST_F(EndToEnd, ACellClickedOnDeckAPlaysItsSequenceOntoTheLedsAndThePreviews) {
    program().node->forgetPixels();
    ASSERT_NO_FATAL_FAILURE(clickCell('A', 1, gRedCell));
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour); }, 15000)) << "deck A plays red:" << ledsAndPreviews();
    EXPECT_TRUE(waitFor([] {
        return previewShows("pfDeckAPreview", kRed.colour) && previewShows("pfOutputPreview", kRed.colour);
    })) << ledsAndPreviews();
    EXPECT_TRUE(deck('A')->getCell(1, gRedCell)->isSelected());
    EXPECT_FALSE(deck('B')->getCell(1, gRedCell)->isSelected()) << "the click marked the cell on deck B too";
}

TEST_F(EndToEnd, AKeyLearnedForADeckBCellInKeyboardMappingModeTriggersIt) {
    QAction* keyboardMode = action("actionKeyboardMapping");
    ASSERT_TRUE(keyboardMode) << "the form has no keyboard mapping action";
    ASSERT_NO_FATAL_FAILURE(showBank('B', 1));
    keyboardMode->trigger();
    PFSequenceWidget* cell = deck('B')->getCell(1, gGreenCell);
    DeckCellControlMappingOverlay* overlay = cell->getOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(waitFor([&] { return application()->getControlMappingMode() == CONTROL_MAPPING_MODE_KEYBOARD; }, 2000));

    // Its context menu opens the keyboard mapping dialog: Learn, the key, OK.
    AnsweringUser user;
    user.chooseMenuEntry("Keyboard mapping...");
    QString keyShown;
    user.onDialog([&](QDialog* dialog) {
        auto* learn = dialog->findChild<QPushButton*>("learnButton");
        auto* ok = dialog->findChild<QPushButton*>("okButton");
        if (!learn || !ok) {
            ADD_FAILURE() << "the keyboard mapping dialog has no Learn or OK button";
            return int(QDialog::Rejected);
        }
        QTest::mouseClick(learn, Qt::LeftButton);
        QTest::keyClick(dialog, kLearnedKey);
        if (auto* text = dialog->findChild<QWidget*>("keyText")) keyShown = text->property("plainText").toString();
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(overlay, Qt::RightButton, {}, overlay->rect().center());
    EXPECT_EQ(user.dialogsRun, 1) << "no keyboard mapping dialog was opened";
    EXPECT_EQ(keyShown.toStdString(), "K");
    // The mode shows the key on the cell.
    auto* keyLabel = overlay->findChild<QLabel*>("mappedKey");
    ASSERT_TRUE(keyLabel);
    EXPECT_TRUE(waitFor([&] { return keyLabel->isVisible() && keyLabel->text() == "K"; }, 2000))
        << "the cell shows the key '" << keyLabel->text().toStdString() << "'";
    screenshot("live-learning");

    // Opened again and left with Escape twice (learning, then the dialog), the key stays.
    user.chooseMenuEntry("Keyboard mapping...");
    user.onDialog([&](QDialog* dialog) {
        if (auto* learn = dialog->findChild<QPushButton*>("learnButton")) QTest::mouseClick(learn, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
        const bool stillOpen = dialog->isVisible() && dialog->result() == QDialog::Rejected;
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(stillOpen) << "the first Escape closed the dialog";
        return dialog->result();
    });
    QTest::mouseClick(overlay, Qt::RightButton, {}, overlay->rect().center());
    EXPECT_EQ(user.dialogsRun, 2);
    EXPECT_TRUE(waitFor([&] { return keyLabel->text() == "K"; }, 1000)) << "the key became '" << keyLabel->text().toStdString() << "'";

    keyboardMode->trigger();
    ASSERT_TRUE(waitFor([&] { return application()->getControlMappingMode() == CONTROL_MAPPING_MODE_NONE; }, 2000));
    EXPECT_FALSE(keyLabel->isVisible()) << "the key stays shown outside the mode";

    // Deck A plays on alone onto the LEDs (the crossfader is at A), while deck B's preview shows its cell.
    pressKey(kLearnedKey);
    EXPECT_TRUE(waitFor([&] { return cell->isSelected() && previewShows("pfDeckBPreview", kGreen.colour); }))
        << "the learned key did not trigger deck B's cell:" << ledsAndPreviews();
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour); })) << ledsAndPreviews();
    EXPECT_TRUE(deck('A')->getCell(1, gRedCell)->isSelected()) << "deck A lost its cell";
    // The key toggles: pressed again it releases the cell, and a third time takes it back.
    pressKey(kLearnedKey);
    EXPECT_TRUE(waitFor([&] { return !cell->isSelected(); }, 2000)) << "the second press did not release the cell";
    pressKey(kLearnedKey);
    EXPECT_TRUE(waitFor([&] { return cell->isSelected() && previewShows("pfDeckBPreview", kGreen.colour); }))
        << "the third press did not trigger the cell again:" << ledsAndPreviews();
}

TEST_F(EndToEnd, TheCrossfaderMovesTheLedsFromDeckAToDeckBThroughAMix) {
    auto* crossfader = widget<QSlider>("pfDeckBalanceSlider");
    auto* fullA = widget<QPushButton>("pfDeckBalanceLeftArrowButton");
    auto* fullB = widget<QPushButton>("pfDeckBalanceRightArrowButton");
    ASSERT_TRUE(crossfader && fullA && fullB) << "the form has no crossfader";
    ASSERT_EQ(crossfader->value(), 0);

    // Dragged halfway, then full B with the arrow key the page keeps for it.
    crossfader->setValue(128);
    EXPECT_TRUE(waitFor([] { return ledsBetween(kRed.colour, kGreen.colour); })) << "no mix at 128:" << ledsAndPreviews();
    // The key clicks the full-deck-B button, which shows its press a moment first.
    pressKey(Qt::Key_Right);
    EXPECT_TRUE(waitFor([&] { return crossfader->value() == 255; }, 2000))
        << "the right arrow key does not take the crossfader to deck B";
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour) && previewShows("pfOutputPreview", kGreen.colour); }))
        << "full deck B:" << ledsAndPreviews();
    // Back to A with the left arrow button, and to B again with the key.
    QTest::mouseClick(fullA, Qt::LeftButton);
    EXPECT_EQ(crossfader->value(), 0);
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour); })) << "full deck A:" << ledsAndPreviews();
    pressKey(Qt::Key_Right);
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour); })) << "full deck B again:" << ledsAndPreviews();
}

TEST_F(EndToEnd, ASequenceSetInAnotherBankThroughTheCellMenuPlaysFromThere) {
    ASSERT_NO_FATAL_FAILURE(showBank('B', 2));
    EXPECT_EQ(banksOf('A')->currentIndex(), 0) << "deck A followed deck B's bank";
    PFSequenceWidget* cell = deck('B')->getCell(2, 1);
    ASSERT_TRUE(cell->getSequenceName().empty());
    QPushButton* edit = cell->getEditButton();
    ASSERT_TRUE(edit && edit->isVisible()) << "the cell shows no edit button";
    {
        AnsweringUser user;
        user.chooseMenuEntry(kRed.sequence);
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_EQ(user.menus.size(), 1u) << "the cell menu was not opened";
    }
    ASSERT_TRUE(waitFor([&] { return cell->getSequenceName() == kRed.sequence; }, 5000))
        << "deck B's second bank holds:" << cellNames('B', 2);
    EXPECT_EQ(deck('A')->getCell(2, 1)->getSequenceName(), kRed.sequence) << "deck A does not show the same grid";
    // The choice is undone and redone with the keys, on both decks.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return cell->getSequenceName().empty() && deck('A')->getCell(2, 1)->getSequenceName().empty(); }, 5000))
        << "undone, deck B's second bank holds:" << cellNames('B', 2);
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return cell->getSequenceName() == kRed.sequence; }, 5000))
        << "redone, deck B's second bank holds:" << cellNames('B', 2);

    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour) && previewShows("pfDeckBPreview", kRed.colour); }))
        << "deck B plays red from its second bank:" << ledsAndPreviews();
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(deck('B')->getCell(1, gGreenCell)->isSelected()) << "the first bank's cell stayed marked";
    screenshot("live-bank");
}

TEST_F(EndToEnd, FreezeHoldsTheLedsWhileTheDeckChanges) {
    auto* freeze = widget<QPushButton>("pfFreezeButton");
    ASSERT_TRUE(freeze) << "the form has no freeze button";
    QTest::mouseClick(freeze, Qt::LeftButton);
    ASSERT_TRUE(freeze->isChecked());
    ASSERT_TRUE(waitFor([] { return application()->getFreeze(); }, 2000));

    // Deck B changes to green while the output is frozen.
    ASSERT_NO_FATAL_FAILURE(showBank('B', 1));
    ASSERT_NO_FATAL_FAILURE(clickCell('B', 1, gGreenCell));
    ASSERT_TRUE(waitFor([] { return deck('B')->getCell(1, gGreenCell)->isSelected(); }, 2000));
    const bool changed = waitFor([] { return !ledsShow(kRed.colour); }, 1500);
    EXPECT_FALSE(changed) << "the frozen output changed:" << ledsAndPreviews();

    QTest::mouseClick(freeze, Qt::LeftButton);
    EXPECT_FALSE(freeze->isChecked());
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour) && previewShows("pfOutputPreview", kGreen.colour); }))
        << "the output does not follow deck B again:" << ledsAndPreviews();
}

// Effects on the output, each switched on (the LEDs change) and off again
// (the LEDs show deck B's green again).
struct OutputSwitch {
    const char* name;
    std::function<void()> on;
    std::function<bool()> changed;
    std::function<void()> off;
};

void clickButton(const char* name) {
    auto* button = widget<QPushButton>(name);
    ASSERT_TRUE(button) << "the form has no " << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The user drags a dial up (positive) or down by that many pixels.
void turnDial(const char* name, int pixels) { ::turnDial(widget<QCustomDial>(name), pixels); }

TEST_F(EndToEnd, BlackoutStrobeAndTheDialsChangeTheLedsAndGiveThemBack) {
    ASSERT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000)) << ledsAndPreviews();
    const int green = ledLevel();
    // A new project's dials stand in the middle, where they leave the picture as it is.
    EXPECT_EQ(widget<QCustomDial>("pfBrightnessDial")->value(), 128);
    EXPECT_EQ(widget<QCustomDial>("pfContrastDial")->value(), 128);

    auto* strobeSpeed = widget<QSlider>("pfStrobeHSlider");
    ASSERT_TRUE(strobeSpeed);
    const OutputSwitch switches[] = {
        {"blackout", [] { clickButton("pfBlackOutButton"); }, [] { return ledsShow(QColor(0, 0, 0)); },
         [] { clickButton("pfBlackOutButton"); }},
        // A flash towards white lights the red and blue of green LEDs.
        {"strobe",
         [&] {
             strobeSpeed->setValue(200);
             clickButton("pfStrobeButton");
         },
         [] {
             for (const QColor& led : nodeLeds())
                 if (led.red() > 64 && led.blue() > 64) return true;
             return false;
         },
         [] { clickButton("pfStrobeButton"); }},
        // The colour dialog's entry 170 is blue: the flash fades green LEDs towards it.
        {"strobe in blue",
         [] {
             AnsweringUser user;
             user.onDialog([](QDialog* dialog) {
                 showModeless(dialog);
                 QPushButton* blue = nullptr;
                 for (auto* swatch : dialog->findChildren<QPushButton*>())
                     if (swatch->accessibleName() == "170") blue = swatch;
                 auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
                 if (!blue || !buttons) {
                     ADD_FAILURE() << "the colour dialog has no entry 170 or no buttons";
                     return -1;
                 }
                 QTest::mouseClick(blue, Qt::LeftButton);
                 QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                 return dialog->result();
             });
             clickButton("pfStrobeColorPickerButton");
             EXPECT_EQ(user.dialogsRun, 1) << "no colour dialog";
             clickButton("pfStrobeButton");
         },
         [] {
             // In wire order: blue up, red still off.
             for (const QColor& led : nodeLeds())
                 if (led.red() > 64 && led.blue() < 24) return true;
             return false;
         },
         [] {
             clickButton("pfStrobeButton");
             clickButton("pfStrobeColorResetButton");
         }},
        {"brightness down", [] { turnDial("pfBrightnessDial", -40); }, [&] { return ledLevel() < green - 40; },
         [] { clickButton("pfBrightnessContrastResetButton"); }},
        {"contrast down", [] { turnDial("pfContrastDial", -40); }, [&] { return ledLevel() < green - 40; },
         [] { clickButton("pfBrightnessContrastResetButton"); }},
    };
    for (const OutputSwitch& effect : switches) {
        SCOPED_TRACE(effect.name);
        effect.on();

        EXPECT_TRUE(waitFor(effect.changed, 5000)) << effect.name << " did not change the LEDs:" << ledsAndPreviews();
        effect.off();
        EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000))
            << effect.name << " switched off does not give the LEDs back:" << ledsAndPreviews();
    }
    EXPECT_FALSE(widget<QPushButton>("pfBlackOutButton")->isChecked());
    EXPECT_FALSE(widget<QPushButton>("pfStrobeButton")->isChecked());
}

TEST_F(EndToEnd, TheEffectChosenInTheSelectorActsWhileSwitchedOn) {
    auto* selector = widget<EffectListWidget>("pfEffectList");
    auto* active = widget<QPushButton>("pfEffectsActive");
    ASSERT_TRUE(selector && active) << "the form has no effect selector";
    auto* browse = selector->findChild<QPushButton*>("pfEffectBrowseButton");
    ASSERT_TRUE(browse);
    {
        AnsweringUser user;
        // The menu shows the names as the catalogue gives them.
        user.chooseMenuEntry("RGB Control Inverse");
        QTest::mouseClick(browse, Qt::LeftButton);
        ASSERT_EQ(user.menus.size(), 1u);

    }
    auto* chosen = selector->findChild<QWidget*>("pfSelectedEffectLabel");
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(waitFor([&] { return chosen->property("text").toString() == "RGB Control Inverse"; }, 2000))
        << "the selector shows " << chosen->property("text").toString().toStdString();
    // Chosen but off, it leaves the LEDs alone (green, where the effect would
    // turn them magenta); a slow machine's frame may still be on its way.
    QTest::qWait(300);
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000)) << ledsAndPreviews();

    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_TRUE(active->isChecked());
    // Full gains, inverted: green becomes magenta.
    const QColor magenta(255, 0, 255);
    EXPECT_TRUE(waitFor([&] { return ledsShow(magenta); }, 5000))
        << "the effect does not change the LEDs:" << ledsAndPreviews();
    // The second dial is the green gain: turned down, less green is inverted into more.
    auto* green = widget<QLabel>("pfLevelLabel");
    EXPECT_EQ(green ? green->text().toStdString() : "", "green");
    turnDial("pfLevelDial", -40);
    EXPECT_TRUE(waitFor([] {
        const std::vector<QColor> leds = nodeLeds();
        return !leds.empty() && leds.front().green() > 100;
    }, 5000)) << "the green gain does not act:" << ledsAndPreviews();
    clickButton("pfLevelButton");
    EXPECT_TRUE(waitFor([&] { return ledsShow(magenta); }, 5000)) << "the gain is not reset:" << ledsAndPreviews();
    QTest::mouseClick(active, Qt::LeftButton);
    EXPECT_FALSE(active->isChecked());
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000)) << ledsAndPreviews();
}

TEST_F(EndToEnd, TappingTheTempoShowsTheTappedTempo) {
    auto* tap = widget<QPushButton>("pfTapBeatButton");
    auto* value = widget<QSpinBox>("pfBpmValue");
    auto* slider = widget<QSlider>("pfBpmHSlider");
    ASSERT_TRUE(tap && value && slider) << "the form has no tempo controls";
    ASSERT_EQ(value->value(), 120);
    // Taps a quarter of a second apart (240 a minute), by the mouse and by the
    // up arrow key. The taps' times are given: a busy machine would space
    // real ones further.
    BpmController& tempo = program().window->getBpmController();
    int64_t tapTime = SimpleTimer::nowMicroseconds();
    tempo.setClock([&tapTime] { return tapTime += 250000; });
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(tap, Qt::LeftButton);
        QTest::qWait(250);
        pressKey(Qt::Key_Up);
        QTest::qWait(250);
    }
    tempo.setClock(&SimpleTimer::nowMicroseconds);
    // Each tap after the first takes the tempo halfway to 240: 180, 210, 225, 232, 236.
    EXPECT_TRUE(waitFor([&] { return value->value() == 236; }, 2000)) << "the tempo shows " << value->value();
    EXPECT_EQ(slider->value(), std::min(value->value(), slider->maximum()));
    EXPECT_EQ(application()->getBeatsPerMinute(), value->value());

    // A typed tempo, committed with Enter, is taken, the slider stopping at
    // its end; a digit that would pass the field's 400 is refused as typed.
    struct Typed {
        const char* text;
        int tempo;
    };
    for (const Typed& typed : {Typed{"300", 300}, Typed{"999", 99}, Typed{"90", 90}}) {
        typeInto(value, typed.text);
        EXPECT_TRUE(waitFor([&] { return application()->getBeatsPerMinute() == typed.tempo; }, 2000))
            << "typed " << typed.text << ": the tempo is " << application()->getBeatsPerMinute();
        EXPECT_EQ(value->value(), typed.tempo) << typed.text;
        EXPECT_EQ(slider->value(), std::min(typed.tempo, slider->maximum())) << typed.text;
    }
}

TEST_F(EndToEnd, TheDecksPlayOnAfterAVisitToProgrammingMode) {
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    QTest::qWait(500);
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour) && previewShows("pfOutputPreview", kGreen.colour); }))
        << "back in performance mode:" << ledsAndPreviews();
    EXPECT_TRUE(deck('A')->getCell(1, gRedCell)->isSelected() && deck('B')->getCell(1, gGreenCell)->isSelected())
        << "the decks' cells are no longer marked";
    EXPECT_EQ(widget<QSlider>("pfDeckBalanceSlider")->value(), 255);
}

TEST_F(EndToEnd, StoppingADeckDarkensItsPreviewAndTheLeds) {
    auto* controls = widget<VideoControls>("pfDeckBPreviewCtrl");
    ASSERT_TRUE(controls) << "the form has no deck B transport";
    ASSERT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000)) << ledsAndPreviews();
    QTest::mouseClick(controls->getStopButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return ledsShow(QColor(0, 0, 0)); }, 5000)) << "deck B stopped:" << ledsAndPreviews();
    EXPECT_TRUE(waitFor([] { return !previewShows("pfDeckBPreview", kGreen.colour); }, 5000)) << ledsAndPreviews();
    // Deck A plays on: back to A, the LEDs are red.
    pressKey(Qt::Key_Left);
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour) && previewShows("pfOutputPreview", kRed.colour); }, 5000))
        << "deck A:" << ledsAndPreviews();
    screenshot("live-end");
}

TEST_F(EndToEnd, TheShippedKeyboardTemplatePlaysDeckACellsFromTheNumberKeys) {
    QAction* load = action("actionLoadKeyMappingTemplate");
    ASSERT_TRUE(load) << "the form has no template loading";
    AnsweringUser user;
    QStringList listed;
    user.onDialog([&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("templateList");
        auto* ok = dialog->findChild<QPushButton*>("btnOk");
        if (!list || !ok) {
            ADD_FAILURE() << "the template dialog has no list or OK button";
            return int(QDialog::Rejected);
        }
        showModeless(dialog);
        // The templates are listed as the engine reads them, while the dialog runs.
        waitFor([&] { return list->count() > 0; }, 3000);
        for (int row = 0; row < list->count(); ++row) listed << list->item(row)->text();
        const QList<QListWidgetItem*> found = list->findItems("Generic Keyboard", Qt::MatchExactly);
        if (found.isEmpty()) return int(QDialog::Rejected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog->result();
    });
    load->trigger();
    ASSERT_EQ(user.dialogsRun, 1) << "no template dialog was opened";
    ASSERT_TRUE(listed.contains("Generic Keyboard")) << "the shipped templates are not listed: " << listed.join(", ").toStdString();
    for (const auto& message : user.messages) ADD_FAILURE() << "the program said: " << message.text.toStdString();

    // The number row plays deck A's first cells: the green sequence's key.
    ASSERT_LE(gGreenCell, 9);
    ASSERT_TRUE(waitFor([] { return ledsShow(kRed.colour); }, 5000)) << ledsAndPreviews();
    pressKey(Qt::Key(Qt::Key_0 + gGreenCell));
    EXPECT_TRUE(waitFor([] { return deck('A')->getCell(1, gGreenCell)->isSelected() && ledsShow(kGreen.colour); }))
        << "the number key did not play deck A's cell " << gGreenCell << ":" << ledsAndPreviews();
    EXPECT_TRUE(waitFor([] { return previewShows("pfDeckAPreview", kGreen.colour); })) << ledsAndPreviews();

    // F12 is the blackout. The program starts latched: a press switches it
    // on and the next one off. Without latch it lasts while the key is held.
    auto* blackout = widget<QPushButton>("pfBlackOutButton");
    ASSERT_TRUE(application()->getLatchMode());
    pressKey(Qt::Key_F12);
    EXPECT_TRUE(waitFor([&] { return blackout->isChecked() && ledsShow(QColor(0, 0, 0)); }, 5000))
        << "F12 latched:" << ledsAndPreviews();
    pressKey(Qt::Key_F12);
    EXPECT_TRUE(waitFor([&] { return !blackout->isChecked() && ledsShow(kGreen.colour); }, 5000))
        << "F12 again:" << ledsAndPreviews();
    QAction* latch = action("actionLatchOnOff");
    ASSERT_TRUE(latch) << "the form has no latch action";
    latch->trigger();
    ASSERT_TRUE(waitFor([] { return !application()->getLatchMode(); }, 2000));
    QWidget* focused = keyTarget();
    QTest::keyPress(focused, Qt::Key_F12);
    EXPECT_TRUE(waitFor([&] { return blackout->isChecked() && ledsShow(QColor(0, 0, 0)); }, 5000))
        << "F12 held:" << ledsAndPreviews();
    QTest::keyRelease(focused, Qt::Key_F12);
    EXPECT_TRUE(waitFor([&] { return !blackout->isChecked() && ledsShow(kGreen.colour); }, 5000))
        << "F12 released:" << ledsAndPreviews();
    latch->trigger();
    EXPECT_TRUE(waitFor([] { return application()->getLatchMode(); }, 2000));
}

TEST_F(EndToEnd, WithSharedDeckMappingTheNumberKeysPlayTheActiveDeck) {
    QAction* shared = action("actionSharedDeckMapping");
    auto* letterA = widget<QPushButton>("pfDeckALetterButton");
    auto* letterB = widget<QPushButton>("pfDeckBLetterButton");
    ASSERT_TRUE(shared && letterA && letterB) << "the form has no shared deck mapping";
    EXPECT_FALSE(letterB->isEnabled()) << "the letters work only with shared mapping";
    shared->trigger();
    ASSERT_TRUE(waitFor([&] { return letterB->isEnabled() && application()->getSharedMapping(); }, 2000));
    QTest::mouseClick(letterB, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return application()->getDeckB().isActive(); }, 2000)) << "deck B is not the active deck";

    // Deck B takes the red cell from deck A's keys; deck A keeps green.
    ASSERT_NO_FATAL_FAILURE(showBank('B', 1));
    pressKey(Qt::Key(Qt::Key_0 + gRedCell));
    EXPECT_TRUE(waitFor([] { return deck('B')->getCell(1, gRedCell)->isSelected(); }, 2000))
        << "the key did not trigger the active deck B's cell";
    // Stopped before, the deck stays stopped until the performer plays it again.
    QTest::mouseClick(widget<VideoControls>("pfDeckBPreviewCtrl")->getLoopButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return previewShows("pfDeckBPreview", kRed.colour); }))
        << "deck B does not play the cell:" << ledsAndPreviews();
    EXPECT_TRUE(deck('A')->getCell(1, gGreenCell)->isSelected()) << "deck A's cell changed";
    EXPECT_TRUE(waitFor([] { return ledsShow(kGreen.colour); }, 5000)) << "the crossfader is at deck A:" << ledsAndPreviews();
    pressKey(Qt::Key_Right);
    EXPECT_TRUE(waitFor([] { return ledsShow(kRed.colour) && previewShows("pfOutputPreview", kRed.colour); }))
        << "full deck B:" << ledsAndPreviews();
    screenshot("live-shared");
    shared->trigger();
    EXPECT_TRUE(waitFor([&] { return !letterB->isEnabled(); }, 2000));
}

}  // namespace
