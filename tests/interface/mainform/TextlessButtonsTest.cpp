// The buttons of the performance page that have no text, on the real form with the
// style sheets applied as the program applies them: each must show a picture
// that stands out from the button in every state the button can be in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "Artefacts.h"
#include "common/ProgramStartup.h"
#include "ui_MainWindow.h"
#include "visualsettings/EffectListWidget.h"
#include "Contrast.h"
#include "MainFormWorld.h"

namespace {

// What a rendering of a button shows beyond its background. The backgrounds
// here are plain or vertical gradients, so the pixel just inside the left edge
// is its row's background; the border and the rounded corners are left out.
struct Look {
    int standingOut = 0;    // pixels clearly apart from their row's background
    double strongest = 1;  // the strongest contrast of a pixel with its row's background
};

Look lookOf(const QImage& rendering) {
    const QImage image = rendering.convertToFormat(QImage::Format_RGB32);
    const int inset = 3;
    Look look;
    for (int y = inset; y < image.height() - inset; ++y) {
        const QColor background = image.pixelColor(2, y);
        for (int x = inset; x < image.width() - inset; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            int apart = std::max({std::abs(pixel.red() - background.red()), std::abs(pixel.green() - background.green()),
                                  std::abs(pixel.blue() - background.blue())});
            if (apart >= 48) ++look.standingOut;
            look.strongest = std::max(look.strongest, contrast(pixel, background));
        }
    }
    return look;
}

const int kGlyphPixels = 20;
const double kReadable = 3.0;  // the least contrast for a readable glyph

class TextlessButtonsTest : public MainFormWorld {
protected:
    void SetUp() override {
        MainFormWorld::SetUp();
        loadStyleSheets(window.get());
        window->resize(1600, 900);
        ASSERT_TRUE(showOn(form.pagePerformanceMode));
    }

    // The button as it shows in the window, over its parents' backgrounds.
    QImage render(QPushButton* button) {
        QCoreApplication::processEvents();
        QRect area(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        return window->grab(area).toImage();
    }
};

struct TextlessButton {
    const char* name;
    QPushButton* button;
    bool checkable;
    bool dimsWhenDisabled;
};

TEST_F(TextlessButtonsTest, EachShowsAReadablePictureInEveryState) {
    const TextlessButton buttons[] = {
        {"pfDeckALetterButton", form.pfDeckALetterButton, false, true},
        {"pfDeckBLetterButton", form.pfDeckBLetterButton, false, true},
        {"pfDeckBalanceFrameLabelLeft", form.pfDeckBalanceFrameLabelLeft, false, false},
        {"pfDeckBalanceFrameLabelRight", form.pfDeckBalanceFrameLabelRight, false, false},
        {"pfBlackOutButton", form.pfBlackOutButton, true, false},
        {"pfFreezeButton", form.pfFreezeButton, true, false},
        {"pfBrightnessContrastResetButton", form.pfBrightnessContrastResetButton, false, false},
        {"pfStrobeColorResetButton", form.pfStrobeColorResetButton, false, false},
        {"pfStrobeColorPickerButton", form.pfStrobeColorPickerButton, false, false},
        {"pfStrobeButton", form.pfStrobeButton, true, false},
        {"pfEffectsActive", form.pfEffectsActive, true, false},
        {"pfResetGlobalEffect", form.pfResetGlobalEffect, false, false},
        {"pfCurveButton", form.pfCurveButton, false, false},
        {"pfLevelButton", form.pfLevelButton, false, false},
        {"pfModeButton", form.pfModeButton, false, false},
        {"pfTapBeatButton", form.pfTapBeatButton, false, false},
        {"pfBeatDetectButton", form.pfBeatDetectButton, true, false},
        {"pfEffectUpButton", form.pfEffectList->getUpButton(), false, true},
        {"pfEffectBrowseButton", form.pfEffectList->findChild<QPushButton*>("pfEffectBrowseButton"), false, true},
        {"pfEffectDownButton", form.pfEffectList->getDownButton(), false, true},
    };
    for (const TextlessButton& row : buttons) {
        SCOPED_TRACE(row.name);
        QPushButton* button = row.button;
        ASSERT_TRUE(button->text().isEmpty());
        ASSERT_EQ(button->isCheckable(), row.checkable);
        button->setEnabled(true);

        // Each state, then whether the glyph reads in it.
        struct State {
            const char* name;
            bool checked, down;
        };
        std::vector<State> states = {{"released", false, false}, {"held down", false, true}};
        if (row.checkable) {
            states.push_back({"checked", true, false});
            states.push_back({"checked and held down", true, true});
        }
        QImage released, checked;
        for (const State& state : states) {
            button->setChecked(state.checked);
            button->setDown(state.down);
            QImage image = render(button);
            button->setDown(false);
            Look look = lookOf(image);
            EXPECT_GE(look.standingOut, kGlyphPixels) << state.name << ": no picture on the button";
            EXPECT_GE(look.strongest, kReadable) << state.name << ": the picture does not stand out";
            if (!state.down) (state.checked ? checked : released) = image;
        }
        if (row.checkable) {
            EXPECT_NE(checked, released) << "checked looks the same as unchecked";
        }
        button->setChecked(false);

        if (row.dimsWhenDisabled) {
            Look enabled = lookOf(released);
            button->setEnabled(false);
            Look disabled = lookOf(render(button));
            button->setEnabled(true);
            EXPECT_GE(disabled.standingOut, kGlyphPixels) << "disabled: the picture is gone";
            EXPECT_LT(disabled.strongest, enabled.strongest) << "disabled: the picture is not dimmer";
        }
    }

    // For looking at: the page as the style sheets draw it.
    window->grab().save(artefactFile("mainform-performance-page.png"));
}

}  // namespace
