// The main style sheet's rules for the visual settings panel, the preview
// transport strips and the decks' time readouts, checked as the window draws
// them with the program's sheets applied: a rule that a more specific one
// outranks draws nothing of its own and fails here. Screenshots of the panel
// with a video and with a pattern cue, of its play modes' frame, of the strips
// and of the decks' times go to the build tree's artefacts folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>

#include "Artefacts.h"
#include "Contrast.h"
#include "StyledWindowWorld.h"
#include "QuillamapInterface.h"
#include "ui_MainWindow.h"
#include "common/ProgramStartup.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "model/CueSettingsEvent.h"
#include "model/OptionsItem.h"
#include "model/ShapeItem.h"
#include "preview/VideoControls.h"
#include "visualsettings/Visual.h"

namespace {

const QColor kFieldText(196, 196, 198);
const QColor kDeckAText(0, 192, 255, 220);
const QColor kDeckBText(109, 225, 2, 220);
const int kBoxPadding = 3;
const double kControlContrast = 3;  // an arrow on a control, against its ground
const char* const kUnchecked = ":/Icons/Icons/Programming/checkbox.png";
const char* const kChecked = ":/Icons/Icons/Programming/checkbox-checked.png";
// A channel of a text pixel may miss the mix of its colour and its ground by
// this much (rounding of the blend and of the glyph's coverage).
const int kMiss = 10;
const int kJudgedPixels = 6;

QImage shown(QWidget* widget, const QRect& area) {
    QWidget* top = widget->window();
    return top->grab(QRect(widget->mapTo(top, area.topLeft()), area.size())).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage shown(QWidget* widget) { return shown(widget, widget->rect()); }

void keep(const QImage& picture, const QString& name) { picture.save(artefactFile(name + ".png")); }

std::string nameOf(const QColor& colour) {
    std::ostringstream text;
    text << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
    return text.str();
}

// ---------------------------------------------------------------- text colour

// Each pixel of a text is its colour laid over what lies under it, by the
// pixel's coverage (and the colour's alpha). The coverage is read from the
// channel in which colour and ground differ most, and the other two channels
// must follow it; the pixels most covered are judged, where the mix is plainest.
struct Ink {
    int pixels = 0;         // pixels the text changes
    double coverage = 0;    // of the most covered one
    int worstMiss = 0;      // of a channel, among the most covered
    QColor drawn, under;    // the pixel of that miss and its ground
};

Ink inkOf(QWidget* widget, const std::function<void(bool)>& showText, const QColor& colour) {
    QCoreApplication::processEvents();
    showText(true);
    const QImage with = shown(widget);
    showText(false);
    const QImage without = shown(widget);
    showText(true);
    struct Mix {
        double coverage;
        QColor drawn, under;
    };
    std::vector<Mix> mixes;
    const int text[3] = {colour.red(), colour.green(), colour.blue()};
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            const QColor drawn(with.pixel(x, y)), under(without.pixel(x, y));
            const int ground[3] = {under.red(), under.green(), under.blue()};
            const int pixel[3] = {drawn.red(), drawn.green(), drawn.blue()};
            int widest = 0;
            for (int c = 1; c < 3; ++c)
                if (std::abs(text[c] - ground[c]) > std::abs(text[widest] - ground[widest])) widest = c;
            if (text[widest] == ground[widest]) continue;
            mixes.push_back({double(pixel[widest] - ground[widest]) / (text[widest] - ground[widest]), drawn, under});
        }
    Ink ink;
    ink.pixels = int(mixes.size());
    if (mixes.empty()) return ink;
    std::sort(mixes.begin(), mixes.end(), [](const Mix& a, const Mix& b) { return a.coverage > b.coverage; });
    ink.coverage = mixes.front().coverage;
    for (size_t i = 0; i < mixes.size() && i < size_t(kJudgedPixels); ++i) {
        const Mix& mix = mixes[i];
        const int ground[3] = {mix.under.red(), mix.under.green(), mix.under.blue()};
        const int pixel[3] = {mix.drawn.red(), mix.drawn.green(), mix.drawn.blue()};
        for (int c = 0; c < 3; ++c) {
            const int miss = std::abs(int(std::lround(ground[c] + mix.coverage * (text[c] - ground[c]))) - pixel[c]);
            if (miss > ink.worstMiss) {
                ink.worstMiss = miss;
                ink.drawn = mix.drawn;
                ink.under = mix.under;
            }
        }
    }
    return ink;
}

struct TextCase {
    const char* what;
    QWidget* widget;
    std::function<void(bool)> showText;
    QColor colour;
};

void expectTextColour(const TextCase& row) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(row.widget);
    ASSERT_TRUE(row.widget->isVisible());
    const Ink ink = inkOf(row.widget, row.showText, row.colour);
    ASSERT_GE(ink.pixels, 4) << "no text is painted";
    // Fully covered pixels show the colour itself, at its alpha.
    EXPECT_GE(ink.coverage, 0.5) << "the text is not drawn in " << nameOf(row.colour);
    EXPECT_LE(ink.coverage, row.colour.alphaF() + 0.03)
        << "the text is drawn brighter than " << nameOf(row.colour);
    EXPECT_LE(ink.worstMiss, kMiss) << "expected " << nameOf(row.colour) << " laid over the ground; a pixel "
                                    << nameOf(ink.drawn) << " on " << nameOf(ink.under);
}

std::function<void(bool)> boxText(QComboBox* box) {
    const QString text = box ? box->currentText() : QString();
    return [box, text](bool on) { box->setItemText(box->currentIndex(), on ? text : QString()); };
}
// The box shows its lowest value as a blank instead of its number.
std::function<void(bool)> spinText(QSpinBox* spin) {
    return [spin](bool on) { spin->setSpecialValueText(on ? QString() : QString(" ")); };
}

// ---------------------------------------------------------------- frames

struct Sides {
    bool top, bottom, left, right;
};

std::string describe(const Sides& sides) {
    std::string text;
    for (const auto& [on, name] : {std::pair{sides.top, "top"}, std::pair{sides.bottom, "bottom"},
                                    std::pair{sides.left, "left"}, std::pair{sides.right, "right"}})
        if (on) text += text.empty() ? name : std::string(", ") + name;
    return text.empty() ? "none" : text;
}

// Pixels of one side of a rectangle's ring, the ring `inset` pixels inside its edge.
std::vector<QPoint> sidePixels(const QSize& size, int side, int inset) {
    std::vector<QPoint> points;
    const int w = size.width(), h = size.height();
    if (side < 2)
        for (int x = inset; x < w - inset; ++x) points.emplace_back(x, side == 0 ? inset : h - 1 - inset);
    else
        for (int y = inset + 1; y < h - 1 - inset; ++y) points.emplace_back(side == 2 ? inset : w - 1 - inset, y);
    return points;
}

bool black(const QImage& image, const QPoint& at) { return (image.pixel(at) & 0xFFFFFF) == 0; }

// The sides whose whole line of pixels, `inset` in from the edge, is black.
Sides blackSides(const QImage& image, int inset) {
    bool on[4];
    for (int side = 0; side < 4; ++side) {
        const std::vector<QPoint> line = sidePixels(image.size(), side, inset);
        on[side] = !line.empty() && std::all_of(line.begin(), line.end(), [&](const QPoint& p) { return black(image, p); });
    }
    return {on[0], on[1], on[2], on[3]};
}

// A field's frame: one black pixel all round, the ring inside it not black.
void expectOnePixelBlackFrame(const char* what, QWidget* widget) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(widget && widget->isVisible());
    QCoreApplication::processEvents();
    const QImage image = shown(widget);
    EXPECT_EQ(describe(blackSides(image, 0)), "top, bottom, left, right") << "sides drawn black";
    EXPECT_EQ(describe(blackSides(image, 1)), "none") << "black sides of the ring inside the frame";
}

// What a button paints without its picture over the ground it covers (the
// same area with the button hidden): the pixels it changes inside its outer
// ring, the sides of the ring drawn black and those it leaves untouched.
std::string bareLook(QAbstractButton* button) {
    const QIcon picture = button->icon();
    button->setIcon(QIcon());
    button->hide();
    QCoreApplication::processEvents();
    const QImage ground = shown(button);
    button->show();
    QCoreApplication::processEvents();
    const QImage drawn = shown(button);
    button->setIcon(picture);

    int paintedInside = 0;
    for (int y = 1; y < drawn.height() - 1; ++y)
        for (int x = 1; x < drawn.width() - 1; ++x)
            if (drawn.pixel(x, y) != ground.pixel(x, y)) ++paintedInside;
    bool untouched[4];
    for (int side = 0; side < 4; ++side) {
        const std::vector<QPoint> line = sidePixels(drawn.size(), side, 0);
        untouched[side] =
            std::all_of(line.begin(), line.end(), [&](const QPoint& p) { return drawn.pixel(p) == ground.pixel(p); });
    }
    return std::to_string(paintedInside) + " pixels painted inside; black sides: " + describe(blackSides(drawn, 0)) +
           "; untouched sides: " + describe({untouched[0], untouched[1], untouched[2], untouched[3]});
}

// Inside its edge the button paints nothing (no background, no thicker
// frame); its edge is black on the framed sides and untouched on the others.
void expectBareButton(const std::string& what, QAbstractButton* button, const Sides& framed) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(button && button->isVisible());
    const Sides open{!framed.top, !framed.bottom, !framed.left, !framed.right};
    EXPECT_EQ(bareLook(button),
              "0 pixels painted inside; black sides: " + describe(framed) + "; untouched sides: " + describe(open));
}

// ---------------------------------------------------------------- grounds, arrows and padding

// The most common colour of a picture.
QColor ground(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// The strongest contrast of a pixel of the area with the colour most of it shows.
double standsOut(QWidget* widget, const QRect& area) {
    QCoreApplication::processEvents();
    const QImage image = shown(widget, area);
    const QColor field = ground(image);
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, contrast(QColor(image.pixel(x, y)), field));
    return strongest;
}

// The first column inside the widget's frame that shows its text or picture.
int firstInkColumn(const QImage& image) {
    const QImage inside = image.copy(1, 1, image.width() - 2, image.height() - 2);
    const QColor field = ground(inside);
    for (int x = 0; x < inside.width(); ++x)
        for (int y = 0; y < inside.height(); ++y)
            if (contrast(QColor(inside.pixel(x, y)), field) > 1.5) return x + 1;
    return -1;
}

// How far the sheets move the widget's contents right: where they begin as
// drawn, less where they begin with a left padding of 0 forced by the
// widget's own sheet (which comes before every other).
int drawnLeftPadding(QWidget* widget) {
    QCoreApplication::processEvents();
    const int padded = firstInkColumn(shown(widget));
    const QString own = widget->styleSheet();
    widget->setStyleSheet(own + "padding-left: 0px;");
    QCoreApplication::processEvents();
    const int plain = firstInkColumn(shown(widget));
    widget->setStyleSheet(own);
    QCoreApplication::processEvents();
    EXPECT_GE(plain, 0) << "no text or picture is painted";
    return padded - plain;
}

// ---------------------------------------------------------------- the check box

QRect indicatorOf(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// The indicator shows the picture over the ground the check box covers,
// pixel for pixel: how many of its pixels differ.
int pixelsOtherThanPicture(QCheckBox* box, const QString& pictureFile) {
    const QImage picture(pictureFile);
    EXPECT_FALSE(picture.isNull()) << pictureFile.toStdString() << " is not among the resources";
    if (picture.isNull()) return -1;
    const QRect indicator = indicatorOf(box);
    box->hide();
    QCoreApplication::processEvents();
    QImage expected = shown(box, indicator);
    box->show();
    QCoreApplication::processEvents();
    const QImage drawn = shown(box, indicator);
    QPainter painter(&expected);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor a(drawn.pixel(x, y)), b(expected.pixel(x, y));
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 2)
                ++differing;
        }
    return differing;
}

// ---------------------------------------------------------------- cues

// Shape pictures as a script hands them over: 32 x 32 at 32 bits.
struct ShapePictures {
    explicit ShapePictures(const std::vector<uint32_t>& colours) {
        for (uint32_t colour : colours) {
            pixels.push_back(std::vector<uint32_t>(32 * 32, colour));
            auto bitmap = std::make_unique<CBitMap>(CBitMap{});
            bitmap->data = pixels.back().data();
            bitmap->bitsPerPixel = 32;
            bitmap->pixelFormat = 3;
            bitmap->rowBytes = 32 * 4;
            bitmap->bounds = CRect{0, 0, 32, 32};
            bitmaps.push_back(std::move(bitmap));
        }
    }
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<std::unique_ptr<CBitMap>> bitmaps;
};

VisualSettingsDto playSettings() {
    VisualSettingsDto visual;
    visual.setPlayMode(PLAY_MODE_FORWARD);
    visual.setPlayTimes(1);
    visual.getZones() = {OptionsItem(1, "Stage"), OptionsItem(2, "Ceiling")};
    visual.setZoneId(1);
    visual.setZoneName("Stage");
    visual.setCanFillLayer(true);
    return visual;
}

class StyledPanelsTest : public StyledWindowWorld {
protected:
    // The visual settings panel on its tab, filled as the sequence service fills it for the selected cue.
    Visual* showCue(long long id, const VisualSettingsDto& visual, const PatternSettingsDto& pattern) {
        showPage(form->pageProgrammingMode);
        auto* tabs = find<QTabWidget>("pmVisualSettingsTabs");
        auto* panel = find<Visual>("visual");
        if (!tabs || !panel) return nullptr;
        tabs->setCurrentWidget(find<QWidget>("pmVisualsTab"));
        auto* cue = new CueSettingsEvent(CueSettings, id);
        cue->setVisualSettings(visual);
        cue->setPatternSettings(pattern);
        post(cue);
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->isVisible());
        return panel;
    }
};

// A video cue: the play-mode buttons framed together on the panel's ground,
// the number of plays as the panel's other fields, the Fill Sequence box with
// its pictures.
TEST_F(StyledPanelsTest, TheVisualPanelOfAVideoCueIsDrawnByItsRules) {
    Visual* panel = showCue(11, playSettings(), PatternSettingsDto());
    ASSERT_TRUE(panel);
    keep(shown(panel), "visual-settings-video-cue");

    auto* plays = find<QSpinBox>("visualNoTSpinBox");
    ASSERT_TRUE(plays);
    expectTextColour({"the number of plays", plays, spinText(plays), kFieldText});
    expectOnePixelBlackFrame("the number of plays", plays);
    {
        // A number set to the right does not show where the field begins.
        const Qt::Alignment alignment = plays->alignment();
        plays->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(drawnLeftPadding(plays), kBoxPadding) << "the number of plays' left padding";
        plays->setAlignment(alignment);
    }

    {
        // Framed by the sheet, the box shows the steps the sheet gives it, at a limit too.
        const QSignalBlocker quiet(plays);
        for (int value : {plays->minimum(), 5, plays->maximum()}) {
            plays->setValue(value);
            for (const auto& [arrow, step] : {std::pair{"up", QStyle::SC_SpinBoxUp}, std::pair{"down", QStyle::SC_SpinBoxDown}}) {
                SCOPED_TRACE("the number of plays at " + std::to_string(value) + ", the " + arrow + " arrow");
                EXPECT_GE(standsOut(plays, stepButtonOf(plays, step)), kControlContrast);
            }
        }
        plays->setValue(1);
    }

    // One frame round the three: no border between two of them.
    auto* forward = find<QPushButton>("playForwardButton");
    auto* backward = find<QPushButton>("playBackwardButton");
    auto* pingPong = find<QPushButton>("pingPongButton");
    ASSERT_TRUE(forward && backward && pingPong);
    const struct {
        const char* name;
        QPushButton* button;
        Sides framed;
    } modes[] = {{"play forward", forward, {true, true, true, false}},
                 {"play backward", backward, {true, true, false, false}},
                 {"ping-pong", pingPong, {true, true, false, true}}};
    for (const auto& checked : modes) {
        checked.button->setChecked(true);
        for (const auto& row : modes)
            expectBareButton(std::string(row.name) + (row.button->isChecked() ? ", checked" : ", not checked"),
                             row.button, row.framed);
    }
    forward->setChecked(true);

    auto* fill = find<QCheckBox>("fullSequenceCheckBox");
    ASSERT_TRUE(fill && fill->isVisible() && fill->isEnabled());
    const QSignalBlocker quiet(fill);
    for (bool checked : {false, true}) {
        fill->setChecked(checked);
        SCOPED_TRACE(checked ? "Fill Sequence checked" : "Fill Sequence not checked");
        const QRect indicator = indicatorOf(fill);
        EXPECT_EQ(std::to_string(indicator.width()) + " x " + std::to_string(indicator.height()), "17 x 17")
            << "the indicator's size";
        EXPECT_EQ(pixelsOtherThanPicture(fill, checked ? kChecked : kUnchecked), 0)
            << "pixels of the indicator that are not its picture";
    }
    fill->setChecked(false);
}

// The three play modes with their pictures, as the user sees them: one black
// frame, whole on all four sides, whichever is chosen and on an empty panel.
TEST_F(StyledPanelsTest, ThePlayModesPicturesLeaveTheirFrameWhole) {
    Visual* panel = showCue(13, playSettings(), PatternSettingsDto());
    ASSERT_TRUE(panel);
    auto* forward = find<QPushButton>("playForwardButton");
    auto* backward = find<QPushButton>("playBackwardButton");
    auto* pingPong = find<QPushButton>("pingPongButton");
    ASSERT_TRUE(forward && backward && pingPong);
    const QRect frame = forward->geometry().united(pingPong->geometry());
    ASSERT_EQ(frame, forward->geometry().united(backward->geometry()).united(pingPong->geometry()));
    auto expectWhole = [&](const std::string& state, const QString& screenshot) {
        SCOPED_TRACE(state);
        QCoreApplication::processEvents();
        const QImage drawn = shown(panel, frame);
        EXPECT_EQ(describe(blackSides(drawn, 0)), "top, bottom, left, right") << "sides drawn black";
        if (!screenshot.isEmpty()) {
            keep(drawn, screenshot);
            keep(drawn.scaled(drawn.size() * 6), screenshot + "-enlarged");
        }
    };
    const std::pair<const char*, QPushButton*> modes[] = {
        {"play forward", forward}, {"play backward", backward}, {"ping-pong", pingPong}};
    for (const auto& [name, button] : modes) {
        button->setChecked(true);
        expectWhole(std::string(name) + " chosen", button == forward ? "visual-play-modes" : "");
    }
    post(CueSelectionCleared);
    ASSERT_FALSE(forward->isEnabled());
    expectWhole("an empty panel", "");
}

// A pattern cue with text, rotation, shapes and colours: the font and shape
// boxes padded inside their frames, the fields' light text, the degree sign
// in the fields' grey and not the labels' blue.
TEST_F(StyledPanelsTest, TheVisualPanelOfAPatternCueIsDrawnByItsRules) {
    ShapePictures shapes({0xFFE04040u, 0xFF40E040u});
    PatternSettingsDto pattern;
    pattern.setTextSupported(true);
    pattern.setText("Lumivane");
    pattern.setFonts({"DejaVu Sans", "DejaVu Serif"});
    pattern.setFontName("DejaVu Sans");
    pattern.setRotationSupported(true);
    pattern.setRotation(250);
    pattern.setShapeSupported(true);
    pattern.setShapes({ShapeItem("Star", shapes.bitmaps[0].get()), ShapeItem("Ring", shapes.bitmaps[1].get())});
    pattern.setShape(0);
    pattern.setColorsNumberSupported(4);
    pattern.setColors({int(0xFFFF0000u), int(0xFF00FF00u), int(0xFF0000FFu), int(0xFFFFFFFFu)});
    Visual* panel = showCue(12, playSettings(), pattern);
    ASSERT_TRUE(panel);
    keep(shown(panel), "visual-settings-pattern-cue");

    for (const char* name : {"fontComboBox", "visualShapeComboBox"}) {
        auto* box = find<QComboBox>(name);
        ASSERT_TRUE(box);
        expectTextColour({name, box, boxText(box), kFieldText});
        expectOnePixelBlackFrame(name, box);
        EXPECT_EQ(drawnLeftPadding(box), kBoxPadding) << name << "'s left padding";
    }
    for (const char* name : {"patternTextLineEdit", "visualRotationLineEdit"}) {
        auto* field = find<QLineEdit>(name);
        ASSERT_TRUE(field);
        expectTextColour({name, field, lineText(field), kFieldText});
        expectOnePixelBlackFrame(name, field);
    }
    auto* degree = find<QLabel>("visualDegreeLabel");
    ASSERT_TRUE(degree);
    expectTextColour({"the degree sign", degree, labelText(degree), kFieldText});
}

// The transport strips of the previews: each button shows its picture alone,
// with no frame and no background of its own, checked or not.
TEST_F(StyledPanelsTest, TransportButtonsDrawOnlyTheirPictures) {
    const struct {
        QWidget* page;
        const char* strip;
    } strips[] = {{form->pageProgrammingMode, "pmOutputPreviewControls"},
                  {form->pageProgrammingMode, "pmSelectedVisualPreviewControls"},
                  {form->pagePerformanceMode, "pfDeckAPreviewCtrl"},
                  {form->pagePerformanceMode, "pfDeckBPreviewCtrl"}};
    for (const auto& row : strips) {
        showPage(row.page);
        auto* controls = find<VideoControls>(row.strip);
        ASSERT_TRUE(controls);
        ASSERT_TRUE(controls->isVisible()) << row.strip;
        keep(shown(controls), QString("video-controls-") + row.strip);
        const std::pair<const char*, QPushButton*> buttons[] = {
            {"stop", controls->getStopButton()},
            {"pause", controls->getPauseButton()},
            {"play", controls->getPlayButton()},
            {"play until the last frame", controls->getPlayUntillLastFrameButton()},
            {"loop", controls->getLoopButton()}};
        QAbstractButton* wasChecked = nullptr;
        for (const auto& button : buttons)
            if (button.second->isChecked()) wasChecked = button.second;
        for (const auto& checked : buttons) {
            checked.second->setChecked(true);
            for (const auto& button : buttons)
                expectBareButton(std::string(row.strip) + ", " + button.first +
                                     (button.second->isChecked() ? ", checked" : ", not checked"),
                                 button.second, {false, false, false, false});
        }
        if (wasChecked) wasChecked->setChecked(true);
    }
}

// Each deck's time in beats, in the deck's colour over the preview's ground.
TEST_F(StyledPanelsTest, TheDecksTimesShowInTheDecksColours) {
    showPage(form->pagePerformanceMode);
    const struct {
        const char* what;
        QLabel* label;
        QColor colour;
        const char* screenshot;
    } decks[] = {{"deck A's time", form->pfDeckATimeLabel, kDeckAText, "deck-A-time"},
                 {"deck B's time", form->pfDeckBTimeLabel, kDeckBText, "deck-B-time"}};
    for (const auto& deck : decks) {
        ASSERT_TRUE(deck.label);
        // As the deck's player writes a time: bar 3, beat 2, five hundredths.
        deck.label->setText("3:2:05");
        expectTextColour({deck.what, deck.label, labelText(deck.label), deck.colour});
        keep(shown(deck.label, deck.label->rect().adjusted(0, -6, 0, 6)), deck.screenshot);
    }
}

}  // namespace
