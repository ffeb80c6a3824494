// The visual settings panel over the programming controller: the rows each
// kind of cue shows and where they go, the rotation in degrees, the shapes'
// pictures, the colour swatches, and one undo command per real change that
// refills the panel with its lists.

#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "AnsweringUser.h"
#include "Patience.h"
#include "ProgrammingWorld.h"
#include "model/InternalVideoFile.h"
#include "model/Zone.h"
#include "services/ZoneService.h"
#include "visualsettings/Visual.h"
#include "visualsettings/VisualColorsItem.h"
#include "visualsettings/VisualEventListener.h"

namespace {

// Scripts whose shapes have pictures of an odd size with padded rows.
class ShapeScripts : public FontScripts {
public:
    // Hands out a 40 by 20 picture for each shape, red for shape 0 and blue for every other, in
    // rows of 48 words: each row ends in 8 unused words, left zero because make_unique of an array
    // value-initialises it, so a reader must step by rowBytes, not by the width, to find each row.
    CBitMap* getShape(void*, int index, int, int) override {
        auto pixels = std::make_unique<uint32_t[]>(kRowWords * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels[y * kRowWords + x] = index == 0 ? 0xFFFF0000u : 0xFF0000FFu;
        auto bitmap = std::make_unique<CBitMap>();
        // Zeroes every field of the bitmap before the few set below, so the fields this code does
        // not set hold zero.
        std::memset(bitmap.get(), 0, sizeof(CBitMap));
        bitmap->data = pixels.get();
        bitmap->bitsPerPixel = 32;
        bitmap->pixelFormat = 3;
        bitmap->rowBytes = kRowWords * 4;
        bitmap->bounds = CRect{0, 0, kHeight, kWidth};
        // Both the pixels and the bitmap are kept in the fixture's vectors, so the returned
        // pointer and the data it points at stay valid after this call returns.
        buffers.push_back(std::move(pixels));
        bitmaps.push_back(std::move(bitmap));
        return bitmaps.back().get();
    }
    // Rows take 48 * 4 = 192 bytes while 40 pixels fill only 160 of them.
    static constexpr int kWidth = 40, kHeight = 20, kRowWords = 48;
    std::vector<std::unique_ptr<uint32_t[]>> buffers;
    std::vector<std::unique_ptr<CBitMap>> bitmaps;
};

class VisualPanelTest : public ProgrammingWorld {
protected:
    // Each test gets scripts in which p.pat offers the shapes Star and Ring, installed as the
    // script service, and two added zones, all before the panel is built and shown.
    void SetUp() override {
        ProgrammingWorld::SetUp();
        shapeScripts = std::make_shared<ShapeScripts>();
        shapeScripts->scripts = scripts->scripts;
        shapeScripts->scripts["p.pat"].shapes = {"Star", "Ring"};
        T_StaticSingleton<ServiceManager>::Instance().setTrellScriptService(shapeScripts);
        auto zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
        // With the default zone, Stage and Ceiling make the three zone entries the tests expect.
        zones->addZone(new Zone("Stage", 0, 0, 10, 10, true));
        zones->addZone(new Zone("Ceiling", 0, 0, 10, 10, true));
        panel = std::make_unique<Visual>();
        panel->show();
        listen(panel->getEventListener());
    }

    // A pattern cue supporting what is asked, alone on its layer, selected.
    PatternFile* pattern(int layer, bool text, bool rotation, bool shape, int colors) {
        PatternFile* cue = placeCue(layer, 0, 8);
        PatternSettings& settings = cue->getPatternSettings();
        settings.setTextSupported(text);
        settings.setRotationSupported(rotation);
        settings.setShapeSupported(shape);
        settings.setColorsNumberSupported(colors);
        // Colours are ints holding ARGB bits; every one starts as 0xFF102030, whose top bit makes
        // the cast needed, and the swatch test reads that same value back.
        settings.setColors(std::vector<int>(colors, static_cast<int>(0xFF102030)));
        // Selected last, after the settings are written, so the panel fills from the supports just
        // set.
        selectCues({cue->getId()});
        return cue;
    }

    template <typename T = QWidget>
    T* child(const char* name) {
        return panel->findChild<T*>(name);
    }
    // Position relative to the parent widget, which is what the layout expectations compare.
    QPoint at(const char* name) { return child(name)->pos(); }

    std::shared_ptr<ShapeScripts> shapeScripts;
    std::unique_ptr<Visual> panel;
};

TEST_F(VisualPanelTest, RowsStackWithoutGapsForWhatTheCueSupports) {
    struct Case {
        const char* name;
        bool fillRow, text, rotation, shape;
        int colors;
        std::vector<std::pair<const char*, QPoint>> places;
    };
    // In the first case the shape and colour rows move to a second column at x 390, beside the
    // text, font and rotation rows 35 pixels apart; in the others every row stacks in one column
    // at x 120, and whichever row comes first takes y 115.
    const Case cases[] = {
        {"everything, fill row shown", true, true, true, true, 4,
         {{"patternTextLineEdit", QPoint(120, 150)},
          {"fontComboBox", QPoint(120, 185)},
          {"visualRotationLineEdit", QPoint(120, 220)},
          {"visualShapeComboBox", QPoint(390, 1)},
          {"visualColorsListWidget", QPoint(390, 77)},
          {"visualColorLabel", QPoint(275, 80)}}},
        {"two colours", false, false, false, false, 2,
         {{"visualColorsListWidget", QPoint(120, 115)}, {"visualColorLabel", QPoint(3, 117)}}},
        {"rotation, shape and two colours", false, false, true, true, 2,
         {{"visualRotationLineEdit", QPoint(120, 115)},
          {"visualDegreeLabel", QPoint(174, 113)},
          {"visualRotationDial", QPoint(200, 110)},
          {"visualShapeLabel", QPoint(3, 159)},
          {"visualShapeComboBox", QPoint(120, 150)},
          {"visualColorLabel", QPoint(3, 207)},
          {"visualColorsListWidget", QPoint(120, 205)}}},
    };
    // A fresh layer for each case, so the cue is alone on it unless a second cue is placed there.
    int layer = 0;
    for (const Case& c : cases) {
        PatternFile* cue = pattern(layer++, c.text, c.rotation, c.shape, c.colors);
        if (c.fillRow) {
            // The flag is written straight to the cue, so the cue is selected again for the panel
            // to pick it up.
            cue->getVisualSettings().setLayerOccupied(false);
            selectCues({cue->getId()});
        } else {
            // A second cue on the layer: this one cannot fill it.
            placeCue(cue->getLayerIndex(), 16, 8);
            selectCues({cue->getId()});
        }
        EXPECT_EQ(!c.fillRow, child("fullSequenceLabel")->isHidden()) << c.name;
        for (const auto& [name, place] : c.places) EXPECT_EQ(place, at(name)) << c.name << ": " << name;
        // Each colour takes 25 pixels plus 5 for the list: 4 colours give 105, 2 give 55.
        EXPECT_EQ(c.colors * 25 + 5, child("visualColorsListWidget")->height()) << c.name;
    }
}

// A video cue hides every pattern row yet keeps the layer fill check box, the play count and the
// zone list.
TEST_F(VisualPanelTest, AVideoCueShowsOnlyHowItPlays) {
    auto* video = new InternalVideoFile("intro.mov");
    video->setDurationInCells(8);
    sequence->getLayer(5)->addElement(video);
    post(new GenericEvent<std::string>(SelectSequence, sequence->getName()));
    selectCues({video->getId()});
    for (const char* hidden : {"patternTextLineEdit", "fontComboBox", "visualRotationDial", "visualShapeComboBox",
                               "visualColorsListWidget"})
        EXPECT_TRUE(child(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(child("fullSequenceCheckBox")->isHidden()) << "alone on its layer, it may fill it";
    EXPECT_TRUE(child("visualNoTSpinBox")->isEnabled());
    EXPECT_EQ(3, child<QComboBox>("visualZoneComboBox")->count()) << "the default zone and two more";
}

// One turn is 1000 rotation units: 90 degrees stores 250 (90 / 360 * 1000) and shows back as 90.
TEST_F(VisualPanelTest, RotationIsWholeDegreesOfOneTurnAndOnlyRealChangesAreKept) {
    PatternFile* cue = pattern(0, false, true, false, 0);
    auto* field = child<QLineEdit>("visualRotationLineEdit");
    field->setText("90");
    Q_EMIT field->editingFinished();
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(250, cue->getPatternSettings().getRotation());
    EXPECT_EQ("90", field->text().toStdString());
    // Editing finished again with the same text finds no change, so no second command is pushed.
    Q_EMIT field->editingFinished();
    EXPECT_EQ(1, desk->pushed) << "the same angle again changes nothing";

    // 251 units is 90.36 degrees, shown as the whole 90.
    cue->getPatternSettings().setRotation(251);
    selectCues({cue->getId()});
    EXPECT_EQ("90", field->text().toStdString()) << "90.36 degrees";
    // For every stored value from 0 to 999, turning its degrees back into units and into degrees
    // again gives the same degrees, so refilling the field never drifts the shown angle.
    for (int rotation = 0; rotation < 1000; ++rotation)
        ASSERT_EQ(Visual::degreesOf(rotation), Visual::degreesOf(Visual::rotationOf(Visual::degreesOf(rotation))))
            << rotation;
    // validate takes the cursor position by reference, so it needs a variable; the validator
    // accepts 359 but not 360, keeping the angle below one full turn.
    int position = 0;
    QString typed = "360";
    EXPECT_NE(QValidator::Acceptable, field->validator()->validate(typed, position));
    typed = "359";
    EXPECT_EQ(QValidator::Acceptable, field->validator()->validate(typed, position));
}

TEST_F(VisualPanelTest, ADialTurnPlaysAndEndsInOneUndoStep) {
    PatternFile* cue = pattern(0, false, true, false, 0);
    QWidget* dial = child("visualRotationDial");
    // Cleared after pattern() so the selection's events are not counted with the turn's.
    recorder->clear();
    QTest::mousePress(dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 20));
    for (int moved = 1; moved <= 5; ++moved) QTest::mouseMove(dial, QPoint(16, 20 - moved));
    QTest::mouseRelease(dial, Qt::LeftButton, Qt::NoModifier, QPoint(16, 15));
    EXPECT_EQ(5, recorder->count(SetCueVisualSettings));
    ASSERT_EQ(1, desk->pushed);
    // Five pixels up come to 20 degrees; the undo then returns to 0 units and the field shows 0.
    EXPECT_EQ(Visual::rotationOf(20), cue->getPatternSettings().getRotation());
    desk->stack.undo();
    EXPECT_EQ(0, cue->getPatternSettings().getRotation());
    EXPECT_EQ("0", child<QLineEdit>("visualRotationLineEdit")->text().toStdString());
}

// The zone list holds the default zone, Stage and Ceiling; choosing Ceiling pushes one command,
// and the refill that follows keeps all three zones, both shapes and both fonts listed. Two undos
// then take back the play count and the zone.
TEST_F(VisualPanelTest, ACommandsRefillKeepsTheListsToChooseFrom) {
    PatternFile* cue = pattern(0, true, false, true, 0);
    auto* zones = child<QComboBox>("visualZoneComboBox");
    auto* shapes = child<QComboBox>("visualShapeComboBox");
    auto* fonts = child<QComboBox>("fontComboBox");
    ASSERT_EQ(3, zones->count());
    ASSERT_EQ(2, shapes->count());
    ASSERT_EQ(2, fonts->count());
    const std::string before = zones->currentText().toStdString();
    zones->setCurrentIndex(zones->findText("Ceiling"));
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ("Ceiling", zones->currentText().toStdString());
    EXPECT_EQ(3, zones->count()) << "the command carries no zone list";
    EXPECT_EQ(2, shapes->count());
    EXPECT_EQ(2, fonts->count());
    // A second command: the play count is written to the cue's visual settings.
    child<QSpinBox>("visualNoTSpinBox")->setValue(3);
    EXPECT_EQ(3, cue->getVisualSettings().getPlayTimes());
    desk->stack.undo();
    desk->stack.undo();
    EXPECT_EQ(1, cue->getVisualSettings().getPlayTimes());
    EXPECT_EQ(before, zones->currentText().toStdString());
    EXPECT_EQ(1, child<QSpinBox>("visualNoTSpinBox")->value());
}

TEST_F(VisualPanelTest, ShapePicturesAreReadByTheirOwnSize) {
    pattern(0, false, false, true, 0);
    auto* shapes = child<QComboBox>("visualShapeComboBox");
    ASSERT_EQ(2, shapes->count());
    EXPECT_EQ("Star", shapes->itemText(0).toStdString());
    const QImage first = shapes->itemIcon(0).pixmap(32, 32).toImage();
    ASSERT_FALSE(first.isNull());
    // The icon's far corner at (31, 31) is checked for red; OR-ing in 0xFF000000 sets full alpha,
    // as qRgb gives, so only the colour is compared.
    EXPECT_EQ(qRgb(255, 0, 0), first.pixel(31, 31) | 0xFF000000) << "the whole 40 x 20 picture, scaled";
    EXPECT_EQ(qRgb(0, 0, 255), shapes->itemIcon(1).pixmap(32, 32).toImage().pixel(16, 16) | 0xFF000000);
}

TEST_F(VisualPanelTest, SwatchesShowAndChooseColours) {
    PatternFile* cue = pattern(0, false, false, false, 3);
    auto* list = child<QListWidget>("visualColorsListWidget");
    ASSERT_EQ(3, list->count());
    // Each swatch is a VisualColorsItem set as its list item's widget; the second is labelled from
    // its index plus one, Color #2, and shows the colour the cue was given.
    auto* second = qobject_cast<VisualColorsItem*>(list->itemWidget(list->item(1)));
    ASSERT_TRUE(second);
    EXPECT_EQ("Color #2", second->findChild<QLabel*>("colorLabel")->text().toStdString());
    EXPECT_EQ(0xFF102030u, second->getColor());

    // AnsweringUser answers the colour dialog the click opens: it picks (1, 2, 3) with alpha 128
    // and accepts, so the cue stores 0x80010203 in one command.
    AnsweringUser user;
    user.onDialog([](QDialog* dialog) {
        static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(1, 2, 3, 128));
        return static_cast<int>(QDialog::Accepted);
    });
    second->findChild<QPushButton*>("colorButton")->click();
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(static_cast<int>(0x80010203), cue->getPatternSettings().getColors()[1]) << "the alpha is kept";

    // A rejected dialog must leave the colour alone: no colorChanged from the swatch and no
    // command.
    user.onDialog([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    // Looked up again because the accepted colour's command refilled the panel.
    auto* refilled = qobject_cast<VisualColorsItem*>(list->itemWidget(list->item(1)));
    QSignalSpy changed(refilled, &VisualColorsItem::colorChanged);
    refilled->findChild<QPushButton*>("colorButton")->click();
    EXPECT_EQ(0, changed.count());
    EXPECT_EQ(1, desk->pushed);

    // A swatch built alone for index 9 labels itself Color #10, and setColor from code changes its
    // colour without emitting colorChanged, so filling a swatch posts nothing.
    VisualColorsItem tenth(nullptr, 9);
    EXPECT_EQ("Color #10", tenth.findChild<QLabel*>("colorLabel")->text().toStdString());
    QSignalSpy quiet(&tenth, &VisualColorsItem::colorChanged);
    tenth.setColor(0xFF00FF00u);
    EXPECT_EQ(0xFF00FF00u, tenth.getColor());
    EXPECT_EQ(0, quiet.count());
}

TEST_F(VisualPanelTest, SeveralCuesOrNoneEmptyThePanel) {
    PatternFile* a = pattern(0, true, true, true, 2);
    PatternFile* b = placeCue(1, 0, 8);
    // Two cues: the panel keeps every row shown but disabled, and a value set in the disabled play
    // count pushes no command.
    selectCues({a->getId(), b->getId()});
    EXPECT_FALSE(child("visualNoTSpinBox")->isEnabled());
    EXPECT_FALSE(child("visualRotationDial")->isHidden()) << "every row shows, disabled";
    child<QSpinBox>("visualNoTSpinBox")->setValue(4);
    EXPECT_EQ(0, desk->pushed) << "an empty panel posts nothing";
    // The controller's answer, a CueSelectionChanged naming only a, is enough to refill and enable
    // the panel.
    post(new GenericListEvent<long long>(CueSelectionChanged, {a->getId()}));
    EXPECT_TRUE(child("visualNoTSpinBox")->isEnabled()) << "filled by the controller's answer";
    post(CueSelectionCleared);
    EXPECT_FALSE(child("visualNoTSpinBox")->isEnabled());
}

TEST_F(VisualPanelTest, TheCheckBoxHasNoHelp) {
    pattern(0, false, false, false, 0);
    // Cleared so that only the enter and leave events below can post help.
    recorder->clear();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    // The fill check box posts no help on enter or on leave, while the ping-pong button posts its
    // text on enter.
    QApplication::sendEvent(child("fullSequenceCheckBox"), &enter);
    QApplication::sendEvent(child("fullSequenceCheckBox"), &leave);
    EXPECT_EQ(0, recorder->count(ShowHelpText));
    QApplication::sendEvent(child("pingPongButton"), &enter);
    EXPECT_EQ("Play the selected cue forward and backwards (ping-pong).",
              recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
}


TEST_F(VisualPanelTest, TheTypingFieldsLeaveTheUndoAndRedoKeysToTheProgram) {
    // Text and rotation are supported so that both typing fields are shown beside the play count.
    pattern(0, true, true, false, 0);
    // Ctrl+Z and Ctrl+Y shortcuts on the panel; each must fire once per press even while a typing
    // field has focus.
    QShortcut undo(QKeySequence(Qt::CTRL | Qt::Key_Z), panel.get());
    QShortcut redo(QKeySequence(Qt::CTRL | Qt::Key_Y), panel.get());
    QSignalSpy undone(&undo, &QShortcut::activated);
    QSignalSpy redone(&redo, &QShortcut::activated);
    // Shortcuts and focus need an active window, so the test waits until the panel's window is
    // active.
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    for (const char* field : {"visualRotationLineEdit", "patternTextLineEdit", "visualNoTSpinBox"}) {
        SCOPED_TRACE(field);
        QWidget* typed = child(field);
        typed->setFocus();
        // setFocus need not take effect at once, so the test waits for it, with a timeout scaled
        // by patience::scaled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return typed->hasFocus(); }, patience::scaled(5000)));
        // Typing 7 first gives the field an edit of its own that it could undo, so the test shows
        // the keys still pass to the shortcuts then.
        QTest::keyClicks(QApplication::focusWidget(), "7");
        const int undos = undone.count(), redos = redone.count();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(undos + 1, undone.count());
        EXPECT_EQ(redos + 1, redone.count());
    }
}

}  // namespace
