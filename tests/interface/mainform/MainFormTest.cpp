// The main window's form built on a bare window: every object at its name
// with its class and size limits, the actions in their bars and menus, the
// pages in mode order, and the texts that retranslateUi sets.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>

// Named here so that the form header is generated for this program too.
#include "ui_MainWindow.h"
// The bare window with the form on it, shared with the toolbar and menu tests.
#include "MainFormWorld.h"

namespace {

// Size limits written the way the layout notes give them: "min 305x160",
// "max width 300", "fixed 40x40", "height 13" (fixes that side), "width 80".
struct Limits {
    // A value of -1 means the row states nothing for that side; the check in the object test skips
    // every negative value.
    int minW = -1, minH = -1, maxW = -1, maxH = -1;
};

// Splits the text at commas and reads the first two words of each part. For example, "min 120x200,
// max 1000x200" gives minW 120, minH 200, maxW 1000 and maxH 200, because stream extraction skips
// the space after the comma. "min width 250, height 200" gives minW 250 and fixes the height at
// 200. An empty string yields no parts, so nothing is checked.
Limits parseLimits(const std::string& text) {
    Limits limits;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::stringstream words(part);
        std::string first, second;
        words >> first >> second;
        // A part made only of spaces has no first word and is skipped.
        if (first.empty()) continue;
        // Splits a "WxH" word at the 'x'. For example, "40x40" sets both outputs to 40. std::stoi
        // throws on a word that does not start with a number.
        auto pair = [](const std::string& value, int& w, int& h) {
            size_t x = value.find('x');
            w = std::stoi(value.substr(0, x));
            h = std::stoi(value.substr(x + 1));
        };
        int w = -1, h = -1;
        // The three-word form, such as "max height 30", takes its number from the third word. The
        // first word picks minimum or maximum: any first word other than "min" sets a maximum.
        if (second == "width" || second == "height") {
            int value = 0;
            words >> value;
            (first == "min" ? (second == "width" ? limits.minW : limits.minH)
                            : (second == "width" ? limits.maxW : limits.maxH)) = value;
        } else if (first == "min") {
            pair(second, limits.minW, limits.minH);
        } else if (first == "max") {
            pair(second, limits.maxW, limits.maxH);
        } else if (first == "fixed") {
            // "fixed" sets the minimum and maximum of both sides to the same pair. Because it
            // replaces the whole struct, it also wipes out any limits read from earlier parts of
            // the same text.
            pair(second, w, h);
            limits = {w, h, w, h};
        } else if (first == "height") {
            // A bare "height 13" makes the minimum and the maximum height both 13; the bare width
            // form below does the same for width.
            limits.minH = limits.maxH = std::stoi(second);
        } else if (first == "width") {
            limits.minW = limits.maxW = std::stoi(second);
        } else {
            // An unknown leading word records a failure but does not stop the parsing, so the
            // remaining parts are still read.
            ADD_FAILURE() << "unreadable size " << part;
        }
    }
    return limits;
}

// Answers every source text of the form's context with the text in brackets,
// except "Create", which has no entry and so keeps its source, and the
// shortcuts, which a catalogue keeps as they are.
class BracketTranslator : public QTranslator {
public:
    // A null QString means "no translation here", and Qt then falls back to the source text. Every
    // other text of the form's MainWindow context comes back in brackets; for example, "Zoom out"
    // becomes "[Zoom out]". Shortcut sources are left alone so that they still parse as key
    // sequences.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QString(context) != "MainWindow" || QString(source) == "Create" || QString(source).isEmpty() ||
            QString(source).startsWith("Ctrl+"))
            return {};
        return "[" + QString::fromUtf8(source) + "]";
    }
    // It loads no catalogue file, so it reports itself as non-empty to be treated as a translator
    // that has entries.
    bool isEmpty() const override { return false; }
};

class MainFormTest : public MainFormWorld {
protected:
    // Separators have no useful name, so they appear as the word "separator". This lets the
    // contents of a bar or menu be compared as one ordered string list.
    static QStringList names(const QList<QAction*>& actions) {
        QStringList list;
        for (QAction* action : actions) list << (action->isSeparator() ? "separator" : action->objectName());
        return list;
    }
};

// One expected object: its name, the pointer taken from the form, the class its meta-object
// reports, and its size limits written in parseLimits syntax.
struct ObjectRow {
    const char* name;
    QObject* object;
    const char* className;
    const char* limits;
};

// The member is stringized for the name, so the expected name and the pointer come from the same
// identifier. A misspelt member fails to compile instead of comparing the wrong object.
#define ROW(member, cls, limits) ObjectRow{#member, form.member, cls, limits}

TEST_F(MainFormTest, EveryObjectHasItsNameClassAndSizeLimits) {
    const std::vector<ObjectRow> rows = {
        ROW(toolBarLeft, "QToolBar", ""),
        ROW(toolBarMode1, "QToolBar", ""),
        ROW(toolBarZoom, "QToolBar", ""),
        ROW(toolBarMode2, "QToolBar", ""),
        ROW(toolBarRight, "QToolBar", "min width 48"),
        ROW(menuBar, "QMenuBar", ""),
        ROW(menuFile, "QMenu", ""),
        ROW(menuEdit, "QMenu", ""),
        ROW(menuHelp, "QMenu", ""),
        ROW(statusbar, "QStatusBar", "min height 23"),
        ROW(centralwidget, "QWidget", "min 1200x550"),
        ROW(stackedWidget, "QStackedWidget", "min 1200x430"),
        ROW(pageMappingMode, "MappingMode", "min 1200x430"),
        ROW(mpConnectedDevicesMappingAreaSplitter, "QSplitter", ""),
        ROW(mpDevicesFrame, "QFrame", "min width 305"),
        ROW(mpFrameLeft, "QFrame", "min 305x160"),
        ROW(splitter, "QSplitter", ""),
        ROW(verticalLayoutWidget, "QWidget", ""),
        ROW(connectedNodesHeaderFrame, "QFrame", ""),
        ROW(connectedNodesTitle, "QLabel", "height 13"),
        ROW(connectedNodesList, "TrellForceNodesView", ""),
        ROW(layoutWidget, "QWidget", ""),
        ROW(mpDevicesHeaderFrame, "QFrame", ""),
        ROW(mpDevicesHeaderLabel, "QLabel", "height 13"),
        ROW(mpTrellNetDevicesSearchField, "TrellNetDeviceSearchField", "height 24"),
        ROW(mpListDevices, "TrellNetDevicesView", "min 239x130"),
        ROW(frame_3, "QFrame", "max height 30"),
        ROW(mpAddDeviceButton, "QPushButton", "height 30"),
        ROW(frame_5, "QFrame", "min width 20, max height 30"),
        ROW(mpForgetAllDevicesButton, "QPushButton", "max height 30"),
        ROW(mpPreviewFrame, "QFrame", "min 120x200, max 1000x200"),
        ROW(mpPreviewTitle, "QLabel", "height 20"),
        ROW(mpSelectedDevicePreviewVideoSurfaceArea, "VideoSurfaceArea", ""),
        ROW(mpPreview, "VideoSurface", "min width 250"),
        ROW(mpCreateDeviceTitleFrame, "QFrame", "height 33"),
        ROW(mpCreateDeviceArrow, "QLabel", "fixed 24x24"),
        ROW(mpCreateDeviceTitle, "QLabel", "height 13"),
        ROW(mpCreateDeviceFrame, "QFrame", "min height 130, max 1000x130"),
        ROW(mpCreateDeviceProtocolLabel, "QLabel", ""),
        ROW(mpCreateDeviceProtocolComboBox, "QComboBox", "min 165x24, max 165x25"),
        ROW(mpCreateDeviceManufacturerLabel, "QLabel", ""),
        ROW(mpCreateDeviceManufacturerComboBox, "QComboBox", "min 165x24, max 165x25"),
        ROW(mpCreateDeviceDeviceLabel, "QLabel", ""),
        ROW(mpCreateDeviceDeviceComboBox, "QComboBox", "min 165x24, max 165x25"),
        ROW(mpCreateDeviceCreateButton, "QPushButton", "fixed 168x30"),
        ROW(mpMappingAreFrame, "QFrame", ""),
        ROW(mpCanvasFrame, "QFrame", "min 200x200"),
        ROW(mpMappingView, "MappingView", ""),
        ROW(mpZonesFrame, "QFrame", "min 300x200, max width 300"),
        ROW(mpZonesHeaderFrame, "QFrame", ""),
        ROW(mpZonesHeaderLabel, "QLabel", "height 13"),
        ROW(mpAddZoneButton, "QPushButton", ""),
        ROW(mpZonesListWidget, "ZoneListWidget", "min 100x100"),
        ROW(objectInspectorPannelScrollArea, "QScrollArea", "min width 250, height 200"),
        ROW(objectInspectorPannelScrollAreaContents, "QWidget", "min width 940"),
        ROW(nodeAndDeviceProperties, "QStackedWidget", "min 600x200, max height 600"),
        ROW(deviceProperties, "QWidget", "min 600x200, max height 600"),
        ROW(mpPropertiesFrame, "QFrame", "min width 90, height 200"),
        ROW(mpMappingPropertiesTitle, "QLabel", "height 20"),
        ROW(mpSizeY, "DoubleSpinBox", "fixed 100x24"),
        ROW(mpMappingRotationSpinBox, "SpinBox", "fixed 100x24"),
        ROW(mpPositionXLabel, "QLabel", "fixed 100x30"),
        ROW(mpHorizontalFlipLabel, "QLabel", "fixed 100x30"),
        ROW(mpSizeX, "DoubleSpinBox", "fixed 100x24"),
        ROW(mpHFlipCheckBox, "QCheckBox", "fixed 20x30"),
        ROW(mpSizeYLabel, "QLabel", "fixed 100x30"),
        ROW(mpPositionYLabel, "QLabel", "fixed 100x30"),
        ROW(mpPositionX, "DoubleSpinBox", "fixed 100x24"),
        ROW(mpVerticalFlipLabel, "QLabel", "fixed 100x30"),
        ROW(mpVFlipCheckBox, "QCheckBox", "fixed 20x30"),
        ROW(mpSizeXLabel, "QLabel", "fixed 100x30"),
        ROW(mpPositionY, "DoubleSpinBox", "fixed 100x24"),
        ROW(mpMappingRotationLabel, "QLabel", "fixed 100x30"),
        ROW(mpArtNetDeviceInfoFrame, "QFrame", "min width 450, height 200"),
        ROW(mpArtNetUniverseLabel, "QLabel", "width 80"),
        ROW(mpArtNetChannelLabel, "QLabel", "width 80"),
        ROW(mpArtNetSubnetLabel, "QLabel", "width 80"),
        ROW(mpUniverseSpinBox, "QSpinBox", "fixed 100x24"),
        ROW(mpSubnetSpinBox, "QSpinBox", "fixed 100x24"),
        ROW(mpChannelSpinBox, "QSpinBox", "fixed 100x24"),
        ROW(mpArtNetDeviceNameLabel, "QLabel", "fixed 90x30"),
        ROW(mpArtNetManufacturerLabel, "QLabel", "fixed 90x30"),
        ROW(mpArtNetIPAddressLabel, "QLabel", "fixed 90x30"),
        ROW(mpArtNetIPAddress, "QLabel", "width 120"),
        ROW(mpArtNetDevicePropertiesTitle, "QLabel", "height 20"),
        ROW(mpArtNetDeviceSizeLabel, "QLabel", ""),
        ROW(mpArtNetDeviceSize, "QLabel", ""),
        ROW(mpArtNetManufacturer, "QLineEdit", "min height 20"),
        ROW(mpArtNetDeviceName, "QLineEdit", "min height 20"),
        ROW(mpDeviceInfoFrame, "QFrame", "min width 450, height 200"),
        ROW(mpDeviceSizeLabel, "QLabel", "fixed 90x30"),
        ROW(mpDeviceNameLabel, "QLabel", "fixed 90x30"),
        ROW(mpDeviceSize, "QLabel", ""),
        ROW(mpDeviceManufacturerLabel, "QLabel", "fixed 90x30"),
        ROW(mpDeviceName, "LineEdit", "min height 20"),
        ROW(mpDivisorLabel, "QLabel", "fixed 90x30"),
        ROW(mpDivisor, "ComboBox", "fixed 90x24"),
        ROW(mpDeviceManufacturer, "QLineEdit", "min height 20"),
        ROW(mpDevicePropertiesTitle, "QLabel", "height 20"),
        ROW(mpIPAddressLabel, "QLabel", "width 80"),
        ROW(mpIPAddress, "QLabel", "width 120"),
        ROW(mpTrellNetIdLabel, "QLabel", "width 80"),
        ROW(mpTrellNetId, "QLabel", "width 100"),
        ROW(nodeProperties, "QWidget", "min width 650"),
        ROW(nodePropertiesLED, "QFrame", "min width 650, height 200"),
        ROW(nodePropertiesLEDTitle, "QLabel", "height 20"),
        ROW(frame_4, "QFrame", "min width 650, max height 200"),
        ROW(pageProgrammingMode, "QWidget", "min 1200x430"),
        ROW(pmBrowseVisualSequenceAreaSplitter, "QSplitter", ""),
        ROW(pmFrameLeft, "QFrame", "min 292x480"),
        ROW(pmBrowserSelectedVisualPreviewSplitter, "QSplitter", ""),
        ROW(pmBrowsingLeft, "QTabWidget", "min 292x180"),
        ROW(pmFilesTab, "QWidget", ""),
        ROW(pmFilesAction, "VisualActionsWidget", "fixed 260x45"),
        ROW(pmFiles, "DirView", "min 260x100"),
        ROW(pmVideosTab, "QWidget", ""),
        ROW(pmVideosAction, "VisualActionsWidget", "fixed 260x45"),
        ROW(pmVideos, "InternalFilesList", "min 260x100"),
        ROW(pmPatternsTab, "QWidget", ""),
        ROW(pmPatternsAction, "VisualActionsWidget", "fixed 260x45"),
        ROW(pmPatterns, "PatternFilesList", "min 260x100"),
        ROW(selectedVisualPreviewFrame, "QFrame", "min 240x218"),
        ROW(pmSelectedVisualPreviewControls, "VideoControls", "min 190x35"),
        ROW(frame_2, "QFrame", "min 200x150"),
        ROW(pmSelectedVisualPreviewVideoSurfaceArea, "VideoSurfaceArea", "min 200x150, max 640x480"),
        ROW(pmSelectedVisualPreviewVideoSurface, "VideoSurface", "min 200x150, max 640x480"),
        ROW(pmSelectedVisualPreviewSlider, "QSlider", "min width 240, height 18"),
        ROW(pmFrameRight, "QFrame", ""),
        ROW(pmSequnceGridSettingsOutputPreviewSplitter, "QSplitter", ""),
        ROW(pmSettingsOutputPreviewFrame, "QFrame", "min height 320"),
        ROW(pmSettingsOutputPreviewSplitter, "QSplitter", ""),
        ROW(pmVisualSettings, "QFrame", "min 400x320"),
        ROW(pmVisualSettingsTabs, "QTabWidget", "min 400x320"),
        ROW(pmVisualsTab, "QWidget", ""),
        ROW(visual, "Visual", ""),
        ROW(pmMixingTab, "QWidget", ""),
        ROW(mixing, "Mixing", "max 470x300"),
        ROW(pmEffectsTab, "QWidget", ""),
        ROW(pmEffects, "EffectWidget", ""),
        ROW(pmOutputPreviewFrame, "QFrame", "min 350x320"),
        ROW(frame, "QFrame", "min 240x180"),
        ROW(pmOutputPreviewVideoSurfaceArea, "VideoSurfaceArea", "min 240x180, max 640x480"),
        ROW(pmOutputPreviewVideoSurface, "VideoSurface", "min 240x180, max 640x480"),
        ROW(pmOutputPreviewControlsFrame, "QFrame", "min width 240, height 48"),
        ROW(pmOutputPreviewControls, "VideoControls", "fixed 190x35"),
        ROW(pmOutputPreviewSlider, "QSlider", "min width 150, height 33"),
        ROW(sequenceGridFrame, "QFrame", ""),
        ROW(pmSequenceMenuFrame, "QFrame", "min width 890, height 48"),
        ROW(pmSequenceMenu, "SequenceMenu", "min width 660, height 48"),
        ROW(pmCueGridline, "QWidget", "min 901x118"),
        ROW(pmSequenceGrid, "SequenceGrid", "min 883x100"),
        ROW(pagePerformanceMode, "QWidget", "min 1200x430"),
        ROW(pfDeckAPlayModesFrame, "QFrame", "min width 250, height 39"),
        ROW(pfDeckALetterButton, "QPushButton", "fixed 40x40"),
        ROW(pfDeckASequentialButton, "QPushButton", "min 32x30"),
        ROW(pfDeckARandomButton, "QPushButton", "min 32x30"),
        ROW(pfDeckAManualButton, "QPushButton", "min 32x30"),
        ROW(pfDeckABankMapping, "BankControlMapping", "height 65"),
        ROW(pfDeckABanksFrame, "QFrame", "min 210x210"),
        ROW(pfDeckABanks, "DeckWidget", "min 50x50"),
        ROW(pfDeckAPreviewCtrl, "VideoControls", "fixed 190x35"),
        ROW(pfDeckAPreviewFrame, "QFrame", "min 300x100"),
        ROW(pfDeckATimeLabel, "QLabel", "min 100x20"),
        ROW(pfDeckAVideoSurfaceArea, "VideoSurfaceArea", "min 150x50, max 400x300"),
        ROW(pfDeckAPreview, "VideoSurface", "min 144x44, max 394x294"),
        ROW(pfOutputPreviewVideoSurfaceArea, "VideoSurfaceArea", "min 250x120, max 500x500"),
        ROW(pfOutputPreview, "VideoSurface", "min 240x100, max 474x345"),
        ROW(pfOutputControls, "QFrame", "min 250x165, max 480x260"),
        ROW(pfPictureControlsFrame, "QWidget", "fixed 90x245"),
        ROW(pfBlackOutButton, "QPushButton", "fixed 32x32"),
        ROW(pfBrightnessDial, "QCustomDial", "fixed 32x32"),
        ROW(pfBrightnessGView, "QGraphicsView", "fixed 32x32"),
        ROW(pfContrastDial, "QCustomDial", "fixed 32x32"),
        ROW(pfContrastGView, "QGraphicsView", "fixed 32x32"),
        ROW(pfFreezeButton, "QPushButton", "fixed 32x32"),
        ROW(label, "QLabel", "fixed 32x32"),
        ROW(pfBrightnessContrastResetButton, "QPushButton", "fixed 32x32"),
        ROW(pfStrobeFrame, "QFrame", "min 320x90, max 400x100"),
        ROW(pfStrobeMinusLabel, "QLabel", ""),
        ROW(pfStrobeX1Label, "QLabel", ""),
        ROW(pfStrobePLusLabel, "QLabel", ""),
        ROW(pfStrobeColorResetButton, "QPushButton", "min 32x32"),
        ROW(pfStrobeColorPickerButton, "QPushButton", "min 32x32"),
        ROW(pfStrobeButton, "QPushButton", "min 32x32"),
        ROW(pfHzLabel, "QLabel", "min width 40"),
        ROW(pfStrobeLineEdit, "QLineEdit", "min 34x32, max width 34"),
        ROW(pfStrobeHSlider, "QSlider", "min 270x20, max 620x20"),
        ROW(pfEffectControlsFrame, "QFrame", "fixed 352x148"),
        ROW(pfEffectsActive, "QPushButton", "fixed 32x32"),
        ROW(pfResetGlobalEffect, "QPushButton", "fixed 32x32"),
        ROW(pfEffectList, "EffectListWidget", "fixed 190x110"),
        ROW(pfCurveFrame, "QFrame", ""),
        ROW(pfCurveButton, "QPushButton", "fixed 32x32"),
        ROW(pfCurveDial, "QCustomDial", "fixed 32x32"),
        ROW(pfCurveLabel, "QLabel", "min width 60"),
        ROW(pfLevelFrame, "QFrame", ""),
        ROW(pfLevelButton, "QPushButton", "fixed 32x32"),
        ROW(pfLevelDial, "QCustomDial", "fixed 32x32"),
        ROW(pfLevelLabel, "QLabel", "min width 60"),
        ROW(pfModeFrame, "QFrame", ""),
        ROW(pfModeButton, "QPushButton", "fixed 32x32"),
        ROW(pfModeDial, "QCustomDial", "fixed 32x32"),
        ROW(pfModeLabel, "QLabel", "min width 60"),
        ROW(pfDeckBalanceFrame, "QFrame", "min 250x50, max 480x100"),
        ROW(pfDeckBalanceFrameLabelLeft, "QPushButton", "min 30x38, max width 30"),
        ROW(pfDeckBalanceLeftArrowButton, "QPushButton", "min 36x38"),
        ROW(pfDeckBalanceSlider, "QSlider", "min 50x30"),
        ROW(pfDeckBalanceRightArrowButton, "QPushButton", "min 36x38"),
        ROW(pfDeckBalanceFrameLabelRight, "QPushButton", "min 30x38, max width 30"),
        ROW(pfBeatControlFrame, "QFrame", "min 250x40, max 480x120"),
        ROW(pfBeatControlInnerFrame, "QFrame", ""),
        ROW(pfBpmLabel, "QLabel", ""),
        ROW(pfBpmValue, "QSpinBox", "fixed 64x25"),
        ROW(pfBpmLEDLabel, "QLabel", "fixed 14x14"),
        ROW(pfTapBeatButton, "QPushButton", "fixed 35x35"),
        ROW(pfBeatDetectButton, "QPushButton", "fixed 35x35"),
        ROW(pfBpmHFrame, "QFrame", "min 407x45, max 664x45"),
        ROW(pfBpmHSlider, "QSlider", "min 406x33, max 664x33"),
        ROW(pfBpmHMinLabel, "QLabel", ""),
        ROW(pfBpmHMaxLabel, "QLabel", ""),
        ROW(pfBpmHMiddleLabel, "QLabel", ""),
        ROW(pfDeckBPlayModesFrame, "QFrame", "min width 250, height 39"),
        ROW(pfDeckBLetterButton, "QPushButton", "fixed 40x40"),
        ROW(pfDeckBSequentialButton, "QPushButton", "min 32x30"),
        ROW(pfDeckBRandomButton, "QPushButton", "min 32x30"),
        ROW(pfDeckBManualButton, "QPushButton", "min 32x30"),
        ROW(pfDeckBBankMapping, "BankControlMapping", "height 65"),
        ROW(pfDeckBBanksFrame, "QFrame", "min 150x150"),
        ROW(pfDeckBBanks, "DeckWidget", "min 50x50"),
        ROW(pfDeckBPreviewCtrl, "VideoControls", "fixed 190x35"),
        ROW(pfDeckBPreviewFrame, "QFrame", "min 300x100"),
        ROW(pfDeckBVideoSurfaceArea, "VideoSurfaceArea", "min 150x50, max 400x300"),
        ROW(pfDeckBPreview, "VideoSurface", "min 144x44, max 394x294"),
        ROW(pfDeckBTimeLabel, "QLabel", "min 100x20"),
    };
    for (const ObjectRow& row : rows) {
        SCOPED_TRACE(row.name);
        // An ASSERT failure here ends the whole test, not just this row, because it returns from
        // the test body.
        ASSERT_NE(row.object, nullptr);
        EXPECT_EQ(row.object->objectName().toStdString(), row.name);
        // The meta-object gives the most-derived class, so a promoted widget must report its own
        // class name rather than its Qt base class.
        EXPECT_STREQ(row.object->metaObject()->className(), row.className);
        // The name reaches this very object from the window (style sheets and panels look it up).
        EXPECT_TRUE(window->findChildren<QObject*>(row.name).contains(row.object));
        auto* widget = qobject_cast<QWidget*>(row.object);
        ASSERT_NE(widget, nullptr);
        // isAncestorOf does not cross window boundaries, and a QMenu is a popup window of its own,
        // so menus are allowed through on their class instead.
        EXPECT_TRUE(window->isAncestorOf(widget) || qobject_cast<QMenu*>(widget));
        Limits limits = parseLimits(row.limits);
        // Only limits the row states are compared. For "height 13", just the minimum and maximum
        // height are checked, and both must be 13.
        auto check = [](int expected, int actual, const char* what) {
            if (expected >= 0) {
                EXPECT_EQ(actual, expected) << what;
            }
        };
        check(limits.minW, widget->minimumWidth(), "minimum width");
        check(limits.minH, widget->minimumHeight(), "minimum height");
        check(limits.maxW, widget->maximumWidth(), "maximum width");
        check(limits.maxH, widget->maximumHeight(), "maximum height");
    }
}

TEST_F(MainFormTest, WindowPropertiesAndInitialPages) {
    EXPECT_EQ(window->objectName(), "MainWindow");
    // These are the values as the form builds them; the window is never shown, so no layout pass
    // has changed them.
    EXPECT_EQ(window->size(), QSize(1440, 758));
    EXPECT_EQ(window->minimumSize(), QSize(1280, 640));
    EXPECT_EQ(window->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(window->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(window->windowTitle(), "Lumivane 1.1");
    EXPECT_TRUE(window->styleSheet().isEmpty());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->centralWidget(), form.centralwidget);
    EXPECT_EQ(window->statusBar(), form.statusbar);
    EXPECT_EQ(window->menuBar(), form.menuBar);

    // The central widget holds a single grid with no margins, and the stacked pages fill its cell
    // (0, 0).
    EXPECT_EQ(form.centralwidget->layout(), form.gridLayout);
    EXPECT_EQ(form.gridLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(form.gridLayout->itemAtPosition(0, 0)->widget(), form.stackedWidget);

    // The page index is the application mode.
    ASSERT_EQ(form.stackedWidget->count(), 3);
    // The mode order is mapping, programming, performance. The window's mode switching selects
    // pages by these indices.
    EXPECT_EQ(form.stackedWidget->widget(0), form.pageMappingMode);
    EXPECT_EQ(form.stackedWidget->widget(1), form.pageProgrammingMode);
    EXPECT_EQ(form.stackedWidget->widget(2), form.pagePerformanceMode);

    // What shows before the window switches to the stored mode.
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);
    EXPECT_EQ(form.nodeAndDeviceProperties->currentWidget(), form.deviceProperties);
    EXPECT_EQ(form.pmBrowsingLeft->currentWidget(), form.pmFilesTab);
    EXPECT_EQ(form.pmVisualSettingsTabs->currentWidget(), form.pmVisualsTab);

    // A window smaller than the minimum is refused.
    window->resize(1000, 500);
    EXPECT_GE(window->width(), 1280);
    EXPECT_GE(window->height(), 640);
}

TEST_F(MainFormTest, ContainersHoldTheirPartsInOrder) {
    struct Container {
        const char* name;
        QWidget* widget;
        QStringList parts;
    };
    // Lists the children of whichever container kind the widget is, in index order. Tab entries
    // append ":" and the tab text, as in "pmFilesTab:Files". A widget of another kind gives an
    // empty list, which fails against any non-empty expectation.
    auto splitterParts = [](QWidget* widget) {
        QStringList list;
        if (auto* splitter = qobject_cast<QSplitter*>(widget))
            for (int i = 0; i < splitter->count(); ++i) list << splitter->widget(i)->objectName();
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i) list << tabs->widget(i)->objectName() + ":" + tabs->tabText(i);
        if (auto* stack = qobject_cast<QStackedWidget*>(widget))
            for (int i = 0; i < stack->count(); ++i) list << stack->widget(i)->objectName();
        return list;
    };
    const std::vector<Container> containers = {
        {"mpConnectedDevicesMappingAreaSplitter", form.mpConnectedDevicesMappingAreaSplitter, {"mpDevicesFrame", "mpMappingAreFrame"}},
        {"splitter", form.splitter, {"verticalLayoutWidget", "layoutWidget", "mpPreviewFrame"}},
        {"nodeAndDeviceProperties", form.nodeAndDeviceProperties, {"deviceProperties", "nodeProperties"}},
        {"pmBrowseVisualSequenceAreaSplitter", form.pmBrowseVisualSequenceAreaSplitter, {"pmFrameLeft", "pmFrameRight"}},
        {"pmBrowserSelectedVisualPreviewSplitter", form.pmBrowserSelectedVisualPreviewSplitter,
         {"pmBrowsingLeft", "selectedVisualPreviewFrame"}},
        {"pmBrowsingLeft", form.pmBrowsingLeft, {"pmFilesTab:Files", "pmVideosTab:Videos", "pmPatternsTab:Patterns"}},
        {"pmSequnceGridSettingsOutputPreviewSplitter", form.pmSequnceGridSettingsOutputPreviewSplitter,
         {"pmSettingsOutputPreviewFrame", "sequenceGridFrame"}},
        {"pmSettingsOutputPreviewSplitter", form.pmSettingsOutputPreviewSplitter, {"pmVisualSettings", "pmOutputPreviewFrame"}},
        {"pmVisualSettingsTabs", form.pmVisualSettingsTabs, {"pmVisualsTab:Visuals", "pmMixingTab:Mixing", "pmEffectsTab:Effects"}},
    };
    // Lists are compared whole, so an extra part, a missing part or a changed order all fail.
    for (const Container& container : containers) EXPECT_EQ(splitterParts(container.widget), container.parts) << container.name;

    struct Split {
        QSplitter* splitter;
        Qt::Orientation orientation;
        bool collapsible;
    };
    // Each splitter's orientation and whether its children may collapse. Only the splitter inside
    // the mapping page's device column allows collapsing.
    for (const Split& split : std::vector<Split>{
             {form.mpConnectedDevicesMappingAreaSplitter, Qt::Horizontal, false},
             {form.splitter, Qt::Vertical, true},
             {form.pmBrowseVisualSequenceAreaSplitter, Qt::Horizontal, false},
             {form.pmBrowserSelectedVisualPreviewSplitter, Qt::Vertical, false},
             {form.pmSequnceGridSettingsOutputPreviewSplitter, Qt::Vertical, false},
             {form.pmSettingsOutputPreviewSplitter, Qt::Horizontal, false}}) {
        SCOPED_TRACE(split.splitter->objectName().toStdString());
        EXPECT_EQ(split.splitter->orientation(), split.orientation);
        // Every splitter listed has a one-pixel handle.
        EXPECT_EQ(split.splitter->handleWidth(), 1);
        EXPECT_EQ(split.splitter->childrenCollapsible(), split.collapsible);
    }
    // Opaque resizing is asserted for the top programming-page splitter only.
    EXPECT_TRUE(form.pmBrowseVisualSequenceAreaSplitter->opaqueResize());

    // Parents that matter to the panels binding the pages.
    struct Parent {
        QWidget* child;
        QWidget* parent;
    };
    for (const Parent& relation : std::vector<Parent>{
             {form.mpPreview, form.mpSelectedDevicePreviewVideoSurfaceArea},
             {form.pmSelectedVisualPreviewVideoSurface, form.pmSelectedVisualPreviewVideoSurfaceArea},
             {form.pmOutputPreviewVideoSurface, form.pmOutputPreviewVideoSurfaceArea},
             {form.pfDeckAPreview, form.pfDeckAVideoSurfaceArea},
             {form.pfDeckBPreview, form.pfDeckBVideoSurfaceArea},
             {form.pfOutputPreview, form.pfOutputPreviewVideoSurfaceArea},
             {form.visual, form.pmVisualsTab},
             {form.mixing, form.pmMixingTab},
             {form.pmEffects, form.pmEffectsTab},
             {form.pmSequenceGrid, form.pmCueGridline},
             {form.pmSequenceMenu, form.pmSequenceMenuFrame},
             {form.mpMappingView, form.mpCanvasFrame},
             {form.pfBpmHSlider, form.pfBpmHFrame},
             {form.pfStrobeHSlider, form.pfStrobeFrame},
             {form.pfCurveDial, form.pfCurveFrame},
             {form.pfBrightnessDial, form.pfPictureControlsFrame}}) {
        // The direct parent is required, not just some ancestor.
        EXPECT_EQ(relation.child->parentWidget(), relation.parent) << relation.child->objectName().toStdString();
    }
    // No page contains another, so hiding or switching a page never carries another page's
    // controls with it.
    for (QWidget* page : {static_cast<QWidget*>(form.pageMappingMode), form.pageProgrammingMode, form.pagePerformanceMode})
        for (QWidget* other : {static_cast<QWidget*>(form.pageMappingMode), form.pageProgrammingMode, form.pagePerformanceMode})
            if (page != other) {
                EXPECT_FALSE(page->isAncestorOf(other));
            }
    // One control deep in each page confirms which page owns it.
    EXPECT_TRUE(form.pageMappingMode->isAncestorOf(form.nodeAndDeviceProperties));
    EXPECT_TRUE(form.pageProgrammingMode->isAncestorOf(form.pmSequenceGrid));
    EXPECT_TRUE(form.pagePerformanceMode->isAncestorOf(form.pfEffectList));
    // The inspector's contents hang under the scroll area's viewport, so their parent is not the
    // scroll area; they are found through the area's widget instead.
    EXPECT_EQ(form.objectInspectorPannelScrollArea->widget(), form.objectInspectorPannelScrollAreaContents);
}

TEST_F(MainFormTest, LayoutsAreWhereTheLayoutNotesPutThem) {
    struct Named {
        const char* name;
        QLayout* layout;
        const char* className;
    };
// Same stringizing as ROW: the layout's expected object name and its pointer come from a single
// identifier.
#define LAYOUT(member, cls) Named{#member, form.member, cls}
    const std::vector<Named> layouts = {
        LAYOUT(gridLayout, "QGridLayout"),
        LAYOUT(createDevice, "QVBoxLayout"),
        LAYOUT(mpVerticalLayoutRight, "QVBoxLayout"),
        LAYOUT(mpHorizontalLayoutRightUp, "QHBoxLayout"),
        LAYOUT(verticalLayout_16, "QVBoxLayout"),
        LAYOUT(horizontalLayout_27, "QHBoxLayout"),
        LAYOUT(horizontalLayout_18, "QHBoxLayout"),
        LAYOUT(trellForceLEDGroupsGrid, "QGridLayout"),
        LAYOUT(pmVideoControlsHLayout, "QHBoxLayout"),
        LAYOUT(pfMainHLayout, "QHBoxLayout"),
        LAYOUT(pfVLayoutLeft, "QVBoxLayout"),
        LAYOUT(pfDeckAHLayout, "QHBoxLayout"),
        LAYOUT(pfDeckAPreviewCtrlHLayout, "QHBoxLayout"),
        LAYOUT(gridLayout_8, "QGridLayout"),
        LAYOUT(pfVLayoutMiddle, "QVBoxLayout"),
        LAYOUT(verticalLayout_10, "QVBoxLayout"),
        LAYOUT(verticalLayout_9, "QVBoxLayout"),
        LAYOUT(pfOutputControlsVLayoutRight, "QVBoxLayout"),
        LAYOUT(horizontalLayout_26, "QHBoxLayout"),
        LAYOUT(horizontalLayout_23, "QHBoxLayout"),
        LAYOUT(verticalLayout_8, "QVBoxLayout"),
        LAYOUT(horizontalLayout_8, "QHBoxLayout"),
        LAYOUT(horizontalLayout_21, "QHBoxLayout"),
        LAYOUT(horizontalLayout_22, "QHBoxLayout"),
        LAYOUT(horizontalLayout_13, "QHBoxLayout"),
        LAYOUT(horizontalLayout_12, "QHBoxLayout"),
        LAYOUT(pfDeckBalanceFrameVLayoutMiddle, "QVBoxLayout"),
        LAYOUT(horizontalLayout_11, "QHBoxLayout"),
        LAYOUT(pfBpmHLayout, "QHBoxLayout"),
        LAYOUT(pfBpmSliderHLayout, "QHBoxLayout"),
        LAYOUT(pfVLayoutRight, "QVBoxLayout"),
        LAYOUT(pfDeckBHLayout, "QHBoxLayout"),
        LAYOUT(pfDeckBPreviewCtrlHLayout, "QHBoxLayout"),
        LAYOUT(gridLayout_9, "QGridLayout"),
    };
#undef LAYOUT
    for (const Named& named : layouts) {
        SCOPED_TRACE(named.name);
        // ASSERT here ends the test at the first missing layout, before its name or class is read.
        ASSERT_NE(named.layout, nullptr);
        EXPECT_EQ(named.layout->objectName().toStdString(), named.name);
        EXPECT_STREQ(named.layout->metaObject()->className(), named.className);
    }

    // The widget that carries each layout kind; the rest place their parts by fixed geometry.
    struct Carrier {
        QWidget* widget;
        const char* layoutClass;
    };
    for (const Carrier& carrier : std::vector<Carrier>{
             {form.pageMappingMode, "QHBoxLayout"},
             {form.mpMappingAreFrame, "QVBoxLayout"},
             {form.mpCreateDeviceFrame, "QFormLayout"},
             {form.deviceProperties, "QGridLayout"},
             {form.nodeProperties, "QGridLayout"},
             {form.mpSelectedDevicePreviewVideoSurfaceArea, "QGridLayout"},
             {form.pageProgrammingMode, "QHBoxLayout"},
             {form.pmFilesTab, "QVBoxLayout"},
             {form.pmOutputPreviewVideoSurfaceArea, "QGridLayout"},
             {form.pagePerformanceMode, "QHBoxLayout"},
             {form.pfDeckAVideoSurfaceArea, "QHBoxLayout"},
             {form.pfEffectControlsFrame, "QVBoxLayout"},
             {form.pfDeckBalanceFrame, "QHBoxLayout"},
             {form.mpCreateDeviceTitleFrame, nullptr},
             {form.mpPropertiesFrame, nullptr},
             {form.mpArtNetDeviceInfoFrame, nullptr},
             {form.mpDeviceInfoFrame, nullptr},
             {form.pfPictureControlsFrame, nullptr},
             {form.pfStrobeFrame, nullptr},
             {form.pfCurveFrame, nullptr},
             {form.pfLevelFrame, nullptr},
             {form.pfModeFrame, nullptr},
             {form.pfBpmHFrame, nullptr}}) {
        SCOPED_TRACE(carrier.widget->objectName().toStdString());
        if (!carrier.layoutClass) {
            EXPECT_EQ(carrier.widget->layout(), nullptr);
        } else {
            // Asserted first so that the class check never dereferences a missing layout.
            ASSERT_NE(carrier.widget->layout(), nullptr);
            EXPECT_STREQ(carrier.widget->layout()->metaObject()->className(), carrier.layoutClass);
        }
    }
    // These three pin the exact layout object, not just its class.
    EXPECT_EQ(form.pagePerformanceMode->layout(), form.pfMainHLayout);
    EXPECT_EQ(form.mpMappingAreFrame->layout(), form.mpVerticalLayoutRight);
    EXPECT_EQ(form.pfDeckBalanceFrame->layout(), form.horizontalLayout_13);

    struct Stretch {
        QBoxLayout* layout;
        std::vector<int> factors;
    };
    // Stretch factors per item index. The whole vector is compared, so the item count must match
    // too. For example, {1, 0, 1} in pfMainHLayout gives the two deck columns equal shares of
    // spare width and the middle column none.
    for (const Stretch& stretch : std::vector<Stretch>{{form.pfMainHLayout, {1, 0, 1}},
                                                       {form.pfVLayoutLeft, {1, 0, 10, 4}},
                                                       {form.pfVLayoutRight, {1, 0, 10, 4}},
                                                       {form.horizontalLayout_13, {1, 3, 1}},
                                                       {form.mpVerticalLayoutRight, {1, 0}},
                                                       {form.mpHorizontalLayoutRightUp, {1, 0}}}) {
        std::vector<int> factors;
        // The index runs over every item, spacers included, since count() covers them all.
        for (int i = 0; i < stretch.layout->count(); ++i) factors.push_back(stretch.layout->stretch(i));
        EXPECT_EQ(factors, stretch.factors) << stretch.layout->objectName().toStdString();
    }
    // Only the first item of the middle column is pinned, with a factor of 2.
    EXPECT_EQ(form.pfVLayoutMiddle->stretch(0), 2);
    EXPECT_EQ(form.pfMainHLayout->spacing(), 1);
    EXPECT_EQ(form.mpHorizontalLayoutRightUp->itemAt(0)->widget(), form.mpCanvasFrame);
    // Each deck preview: the picture across the first grid row, the beat time centred below it.
    for (QGridLayout* grid : {form.gridLayout_8, form.gridLayout_9}) {
        int row, column, rowSpan, columnSpan;
        // Both deck grids are checked the same way; each picks its own deck's surface area and
        // time label.
        QWidget* area = grid == form.gridLayout_8 ? static_cast<QWidget*>(form.pfDeckAVideoSurfaceArea) : form.pfDeckBVideoSurfaceArea;
        QWidget* time = grid == form.gridLayout_8 ? form.pfDeckATimeLabel : form.pfDeckBTimeLabel;
        grid->getItemPosition(grid->indexOf(area), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(columnSpan, grid->columnCount());
        grid->getItemPosition(grid->indexOf(time), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 1);
        // The label sits in the middle column, at columnCount() / 2; with three columns that is
        // column 1.
        EXPECT_EQ(column, grid->columnCount() / 2);
    }
    // The inspector's property frames, left to right.
    for (auto [frame, column] : std::vector<std::pair<QWidget*, int>>{
             {form.mpDeviceInfoFrame, 0}, {form.mpArtNetDeviceInfoFrame, 1}, {form.mpPropertiesFrame, 2}}) {
        // The device inspector frames share row 0 of the properties grid, in columns 0, 1 and 2,
        // left to right.
        auto* grid = qobject_cast<QGridLayout*>(form.deviceProperties->layout());
        int row, col, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(frame), &row, &col, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(col, column) << frame->objectName().toStdString();
    }
}


// One expected action. An empty tool tip means it is not checked. An empty shortcut builds an
// empty QKeySequence, so the action must then have no shortcut.
struct ActionRow {
    const char* name;
    QAction* action;
    const char* text;
    const char* toolTip;
    const char* shortcut;
    bool checkable;
    bool enabled;
};

// Stringizes the member again, so each row's name and action pointer cannot drift apart.
#define ACTION(member, text, tip, shortcut, checkable, enabled) \
    ActionRow { #member, form.member, text, tip, shortcut, checkable, enabled }

// Rows are in the order the form creates the actions, and that order is itself checked. The text
// tests reuse the same list, so each action's texts are listed only once.
std::vector<ActionRow> actionRows(Ui::MainWindow& form) {
    return {
        ACTION(actionEnglish, "English", "", "", false, true),
        ACTION(actionGerman, "German", "", "", false, true),
        ACTION(actionSerbian, "Serbian", "", "", false, true),
        ACTION(actionModeNext, "modeNext", "Next mode", "", false, true),
        ACTION(actionModePrevious, "modePrevious", "Previous mode", "", false, true),
        ACTION(actionMappingMode, "mappingMode", "Mapping mode", "", false, false),
        ACTION(actionProgrammingMode, "programmingMode", "Programming mode", "", false, true),
        ACTION(actionPerformanceMode, "performanceMode", "Performance mode", "", false, true),
        ACTION(actionKeyboardMapping, "keyboardMapping", "Keyboard mapping", "", false, true),
        ACTION(actionLeftPaneOnOff, "leftPaneOnOff", "Left panel", "", false, true),
        ACTION(actionLatchOnOff, "latchOnOff", "Latch mode (Hold key)", "", false, true),
        ACTION(actionLockMode, "Lock mode", "", "", false, true),
        ACTION(actionSnapToGrid, "snapToGrid", "Snap to grid", "", false, true),
        ACTION(actionShowGrid, "showGrid", "Show grid", "", false, true),
        ACTION(actionCanvasSize, "canvasSize", "Canvas size", "", false, true),
        ACTION(actionCropToSelectedDevices, "cropToSelectedDevices", "Crop to selected devices", "", false, true),
        ACTION(actionSolidColourOutput, "solidColourOutput", "Solid colour output", "", true, true),
        ACTION(actionNoOutput, "noOutput", "", "", true, true),
        ACTION(actionFlashingOutput, "flashingOutput", "Flashing output", "", true, true),
        ACTION(actionUnlockMode, "unlockMode", "Unlock mode", "", false, true),
        ACTION(actionLogoRight, "logoRight", "", "", false, true),
        ACTION(actionEditSequence, "editSequence", "Edit sequence", "", false, true),
        ACTION(actionPreferences, "Preferences...", "", "", false, true),
        ACTION(actionQuit, "Quit", "", "", false, true),
        ACTION(actionZoomIn, "actionZoomIn", "Zoom in", "", false, true),
        ACTION(actionZoomOut, "Zoom Out", "Zoom out", "", false, true),
        ACTION(actionUndo, "Undo", "", "", false, true),
        ACTION(actionRedo, "Redo", "", "", false, true),
        ACTION(actionDocumentation, "Documentation...", "", "", false, true),
        ACTION(actionReleaseNotes, "Release Notes...", "", "", false, true),
        ACTION(actionZandrelWebSite, "Zandrel Web Site...", "", "", false, true),
        ACTION(actionAbout, "About...", "", "", false, true),
        ACTION(actionSelectProject, "Select Project...", "", "", false, true),
        ACTION(actionMainMenuMIDIMapping, "MIDI Mapping", "", "", true, true),
        ACTION(actionMainMenuDMXMapping, "DMX Mapping", "", "", true, true),
        ACTION(actionMainMenuKeyboardMapping, "Keyboard Mapping", "", "", true, true),
        ACTION(actionLoadKeyMappingTemplate, "Load Controller Template...", "", "", false, true),
        ACTION(actionSaveKeyMappingTemplate, "Save Controller Template...", "", "", false, true),
        ACTION(actionMidiMapping, "midiMapping", "MIDI Mapping", "", false, true),
        ACTION(actionMainMenuClearMappings, "Clear Mappings...", "", "", false, true),
        ACTION(actionMainMenuEditMappings, "Edit Mappings...", "", "", false, true),
        ACTION(actionDmxMapping, "dmxMapping", "DMX Mapping", "", false, true),
        ACTION(actionOscMapping, "oscMapping", "OSC Mapping", "", false, true),
        ACTION(actionMainMenuSharedDeckMapping, "Shared deck mapping", "", "", true, true),
        ACTION(actionSharedDeckMapping, "Shared deck mapping", "", "", false, true),
        ACTION(actionCopy, "Copy", "", "", false, true),
        ACTION(actionPaste, "Paste", "", "", false, true),
        ACTION(actionSelectNext, "Select next", "", "Ctrl+Down", false, true),
        ACTION(actionSelectPrevious, "Select previous", "", "Ctrl+Up", false, true),
        ACTION(actionForgetAllDevices, "Forget all devices...", "", "", false, true),
    };
}

TEST_F(MainFormTest, ActionsInCreationOrderWithTheirTextsAndFlags) {
    std::vector<ActionRow> rows = actionRows(form);
    // The table has 50 rows; this guard fails if a row is added or dropped without updating the
    // count.
    ASSERT_EQ(rows.size(), 50u);
    // Direct children come back in the order they were added. Unnamed actions and names beginning
    // with "menu" are filtered out, so only the form's named actions are compared with the table.
    QList<QAction*> created = window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList order;
    for (QAction* action : created)
        if (!action->objectName().isEmpty() && !action->objectName().startsWith("menu")) order << action->objectName();
    QStringList expectedOrder;
    for (const ActionRow& row : rows) expectedOrder << row.name;
    EXPECT_EQ(order, expectedOrder);

    for (const ActionRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.action, nullptr);
        EXPECT_EQ(row.action->objectName().toStdString(), row.name);
        EXPECT_EQ(row.action->parent(), window.get());
        EXPECT_EQ(row.action->text().toStdString(), row.text);
        // Qt derives a tool tip from the text when none is set, so a tool tip is compared only
        // where the row states one.
        if (*row.toolTip) {
            EXPECT_EQ(row.action->toolTip().toStdString(), row.toolTip);
        }
        EXPECT_EQ(row.action->shortcut(), QKeySequence(row.shortcut));
        EXPECT_EQ(row.action->isCheckable(), row.checkable);
        // Among these rows, only actionMappingMode starts disabled.
        EXPECT_EQ(row.action->isEnabled(), row.enabled);
    }
}

TEST_F(MainFormTest, ToolbarsAndMenusHoldTheirActionsInOrder) {
    // iconWidth acts only as a flag: any positive value turns on the 48x45 icon-size check, and -1
    // skips it. An empty style sheet must stay empty.
    struct Bar {
        QToolBar* bar;
        const char* title;
        QStringList actions;
        bool floatable;
        int iconWidth;
        QString styleSheet;
    };
    const std::vector<Bar> bars = {
        {form.toolBarLeft, "toolBar", {"actionMappingMode", "actionProgrammingMode", "actionPerformanceMode", "separator"},
         false, 48, "spacing: 0px;"},
        {form.toolBarMode1, "toolBar_2",
         {"actionSnapToGrid", "actionShowGrid", "actionCanvasSize", "actionCropToSelectedDevices",
          "actionSolidColourOutput", "actionFlashingOutput", "actionUnlockMode"},
         true, 48, "spacing: 0px;"},
        {form.toolBarZoom, "toolBar", {"actionZoomIn", "actionZoomOut"}, true, 48, "spacing: 0px;"},
        {form.toolBarMode2, "toolBar_2",
         {"actionLeftPaneOnOff", "actionLatchOnOff", "actionUnlockMode", "actionEditSequence", "actionKeyboardMapping",
          "actionMidiMapping", "actionDmxMapping", "actionOscMapping", "separator", "actionSharedDeckMapping"},
         true, 48, "spacing: 0px;"},
        {form.toolBarRight, "toolBar_2", {"actionModePrevious", "actionModeNext"}, true, -1, ""},
    };
    // The five bars are direct children in creation order, and they are matched index by index
    // with the table.
    QList<QToolBar*> created = window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(created.size(), 5);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        SCOPED_TRACE(bar.bar->objectName().toStdString());
        EXPECT_EQ(created[static_cast<int>(i)], bar.bar) << "toolbar order";
        // Every bar sits in the top area on a single line and cannot be moved by the user.
        EXPECT_EQ(window->toolBarArea(bar.bar), Qt::TopToolBarArea);
        EXPECT_FALSE(window->toolBarBreak(bar.bar));
        EXPECT_FALSE(bar.bar->isMovable());
        EXPECT_EQ(bar.bar->isFloatable(), bar.floatable);
        EXPECT_EQ(bar.bar->windowTitle().toStdString(), bar.title);
        EXPECT_EQ(names(bar.bar->actions()), bar.actions);
        EXPECT_EQ(bar.bar->styleSheet(), bar.styleSheet);
        // toolBarRight has -1 here and is the only bar excluded from the icon-size check.
        if (bar.iconWidth > 0) {
            EXPECT_EQ(bar.bar->iconSize(), QSize(48, 45));
        }
    }
    EXPECT_EQ(form.toolBarLeft->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(form.toolBarLeft->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(form.toolBarRight->minimumWidth(), 48);

    struct Menu {
        QMenu* menu;
        const char* title;
        QStringList actions;
    };
    const std::vector<Menu> menus = {
        {form.menuFile, "File",
         {"actionSelectProject", "separator", "actionLoadKeyMappingTemplate", "actionSaveKeyMappingTemplate", "separator",
          "actionPreferences", "separator", "actionQuit"}},
        {form.menuEdit, "Edit",
         {"actionUndo", "actionRedo", "separator", "actionCopy", "actionPaste", "separator", "actionSelectPrevious",
          "actionSelectNext", "separator", "actionMainMenuKeyboardMapping", "actionMainMenuMIDIMapping",
          "actionMainMenuDMXMapping", "actionMainMenuClearMappings", "actionMainMenuEditMappings",
          "actionMainMenuSharedDeckMapping", "separator", "actionForgetAllDevices"}},
        {form.menuHelp, "Help", {"actionDocumentation", "actionReleaseNotes", "actionZandrelWebSite", "actionAbout"}},
    };
    QList<QAction*> bar = form.menuBar->actions();
    // The menu bar holds exactly the three menus' own actions, in the table's order.
    ASSERT_EQ(bar.size(), 3);
    for (size_t i = 0; i < menus.size(); ++i) {
        const Menu& menu = menus[i];
        EXPECT_EQ(bar[static_cast<int>(i)], menu.menu->menuAction());
        EXPECT_EQ(menu.menu->title().toStdString(), menu.title);
        EXPECT_EQ(names(menu.menu->actions()), menu.actions) << menu.title;
    }
    // This is the geometry the form assigns; the window is never shown, so it is not recomputed.
    EXPECT_EQ(form.menuBar->geometry(), QRect(0, 0, 1440, 22));

    // Created for the code to connect, show or hide, but placed nowhere by the form.
    for (QAction* action : {form.actionLockMode, form.actionNoOutput, form.actionLogoRight, form.actionEnglish,
                            form.actionGerman, form.actionSerbian}) {
        // associatedObjects() lists every widget an action has been added to, so an empty list
        // means the action is in no bar and no menu.
        EXPECT_TRUE(action->associatedObjects().isEmpty()) << action->objectName().toStdString();
    }
    // One action in two bars.
    QList<QObject*> unlockPlaces = form.actionUnlockMode->associatedObjects();
    EXPECT_TRUE(unlockPlaces.contains(form.toolBarMode1));
    EXPECT_TRUE(unlockPlaces.contains(form.toolBarMode2));
}


// `current` is a reader called at check time, so the same row can check texts before and after a
// retranslation.
struct TextRow {
    std::string what;
    std::function<QString()> current;
    const char* source;
};

// The lambdas capture this and reach the widget through form when they run, not when the row is
// built.
#define TEXT(member, source) TextRow{#member, [this] { return form.member->text(); }, source}
#define TIP(member, source) TextRow{#member " tool tip", [this] { return form.member->toolTip(); }, source}

class MainFormTextsTest : public MainFormTest {
protected:
    // Hand-listed widget, menu, header, tab and combo-box texts, followed by every action's text
    // and any stated tool tip from actionRows. Each call builds fresh readers.
    std::vector<TextRow> textRows() {
        std::vector<TextRow> rows = {
            {"window title", [this] { return window->windowTitle(); }, "Lumivane 1.1"},
            {"menuFile", [this] { return form.menuFile->title(); }, "File"},
            {"menuEdit", [this] { return form.menuEdit->title(); }, "Edit"},
            {"menuHelp", [this] { return form.menuHelp->title(); }, "Help"},
            {"toolBarZoom", [this] { return form.toolBarZoom->windowTitle(); }, "toolBar"},
            {"toolBarRight", [this] { return form.toolBarRight->windowTitle(); }, "toolBar_2"},
            {"node header 1", [this] { return form.connectedNodesList->headerItem()->text(1); }, "Device name"},
            {"node header 2", [this] { return form.connectedNodesList->headerItem()->text(2); }, "Manufacturer"},
            {"node header 3", [this] { return form.connectedNodesList->headerItem()->text(3); }, "ID"},
            {"protocol item", [this] { return form.mpCreateDeviceProtocolComboBox->itemText(0); }, "Art-Net"},
            {"tab Files", [this] { return form.pmBrowsingLeft->tabText(0); }, "Files"},
            {"tab Videos", [this] { return form.pmBrowsingLeft->tabText(1); }, "Videos"},
            {"tab Patterns", [this] { return form.pmBrowsingLeft->tabText(2); }, "Patterns"},
            {"tab Visuals", [this] { return form.pmVisualSettingsTabs->tabText(0); }, "Visuals"},
            {"tab Mixing", [this] { return form.pmVisualSettingsTabs->tabText(1); }, "Mixing"},
            {"tab Effects", [this] { return form.pmVisualSettingsTabs->tabText(2); }, "Effects"},
            TEXT(connectedNodesTitle, "Connected Nodes"),
            TEXT(mpDevicesHeaderLabel, "Connected Devices"),
            TEXT(mpAddDeviceButton, "Map selected device"),
            TIP(mpAddDeviceButton, "Map device on canvas"),
            TEXT(mpForgetAllDevicesButton, "Forget all devices"),
            TEXT(mpPreviewTitle, "Preview"),
            TEXT(mpCreateDeviceTitle, "Create Device"),
            TEXT(mpCreateDeviceProtocolLabel, "Protocol"),
            TEXT(mpCreateDeviceManufacturerLabel, "Manufacturer"),
            TEXT(mpCreateDeviceDeviceLabel, "Device"),
            TEXT(mpCreateDeviceCreateButton, "Create"),
            TEXT(mpZonesHeaderLabel, "Zones"),
            TEXT(mpAddZoneButton, "Add zone"),
            TIP(mpAddZoneButton, "Add zone"),
            TEXT(mpMappingPropertiesTitle, "Mapping Properties"),
            TEXT(mpPositionXLabel, "Position X:"),
            TEXT(mpPositionYLabel, "Position Y:"),
            TEXT(mpSizeXLabel, "Size X:"),
            TEXT(mpSizeYLabel, "Size Y:"),
            TEXT(mpHorizontalFlipLabel, "Horizontal flip:"),
            TEXT(mpVerticalFlipLabel, "Vertical flip:"),
            TEXT(mpMappingRotationLabel, "Rotation:"),
            TEXT(mpArtNetUniverseLabel, "Universe:"),
            TEXT(mpArtNetChannelLabel, "Channel:"),
            TEXT(mpArtNetSubnetLabel, "Subnet:"),
            TEXT(mpArtNetDeviceNameLabel, "Name:"),
            TEXT(mpArtNetManufacturerLabel, "Manufacturer:"),
            TEXT(mpArtNetIPAddressLabel, "IP address:"),
            TEXT(mpArtNetIPAddress, "192.168.1.1"),
            TEXT(mpArtNetDevicePropertiesTitle, "Device Properties [Art-Net]"),
            TEXT(mpArtNetDeviceSizeLabel, "Size:"),
            TEXT(mpArtNetDeviceSize, "2x2"),
            TEXT(mpDeviceSizeLabel, "Size:"),
            TEXT(mpDeviceNameLabel, "Name:"),
            TEXT(mpDeviceManufacturerLabel, "Manufacturer:"),
            TEXT(mpDivisorLabel, "Divisor:"),
            TEXT(mpDevicePropertiesTitle, "Device Properties [Trell-Net]"),
            TEXT(mpIPAddressLabel, "IP address:"),
            TEXT(mpIPAddress, "192.168.1.1"),
            TEXT(mpTrellNetIdLabel, "Trell-Net ID:"),
            TEXT(mpTrellNetId, "00001"),
            TEXT(nodePropertiesLEDTitle, "Node properties LED"),
            TIP(pfDeckASequentialButton, "Sequential play mode"),
            TIP(pfDeckARandomButton, "Random play mode"),
            TIP(pfDeckAManualButton, "Manual play mode"),
            TIP(pfDeckBSequentialButton, "Sequential play mode"),
            TIP(pfDeckBRandomButton, "Random play mode"),
            TIP(pfDeckBManualButton, "Manual play mode"),
            TEXT(pfDeckATimeLabel, "0:0:00"),
            TIP(pfDeckATimeLabel, "Time in beats"),
            TEXT(pfDeckBTimeLabel, "0:0:00"),
            TIP(pfDeckBTimeLabel, "Time in beats"),
            TIP(pfBlackOutButton, "Black output"),
            TIP(pfBrightnessDial, "Brightness control"),
            TIP(pfContrastDial, "Contrast control"),
            TIP(pfFreezeButton, "Freeze output"),
            TIP(pfBrightnessContrastResetButton, "Reset brightness/contrast"),
            TEXT(pfStrobeMinusLabel, "-"),
            TEXT(pfStrobeX1Label, "x1"),
            TEXT(pfStrobePLusLabel, "+"),
            TIP(pfStrobeColorResetButton, "Reset strobe"),
            TIP(pfStrobeColorPickerButton, "Strobe color picker"),
            TIP(pfStrobeButton, "Strobe on/off"),
            TEXT(pfHzLabel, "Strobe BPM"),
            TIP(pfStrobeLineEdit, "Strobe frequency"),
            TEXT(pfStrobeLineEdit, "0"),
            TIP(pfEffectsActive, "Effect on/off"),
            TIP(pfResetGlobalEffect, "Reset effect settings"),
            TIP(pfCurveButton, "Reset parameter 1"),
            TIP(pfCurveDial, "Effect parameter 1"),
            TEXT(pfCurveLabel, "Curve"),
            TIP(pfLevelButton, "Reset parameter 2"),
            TIP(pfLevelDial, "Effect parameter 2"),
            TEXT(pfLevelLabel, "Level"),
            TIP(pfModeButton, "Reset parameter 3"),
            TIP(pfModeDial, "Effect parameter 3"),
            TEXT(pfModeLabel, "Mode"),
            TIP(pfDeckBalanceLeftArrowButton, "Full deck A"),
            TIP(pfDeckBalanceSlider, "Deck A/B crossfader"),
            TIP(pfDeckBalanceRightArrowButton, "Full deck B"),
            TEXT(pfBpmLabel, "BPM"),
            TIP(pfBpmValue, "BPM value"),
            TIP(pfTapBeatButton, "Tap-in BPM value"),
            TIP(pfBeatDetectButton, "Detect BPM value"),
            TIP(pfBpmHSlider, "BPM slider"),
            TEXT(pfBpmHMinLabel, "20"),
            TEXT(pfBpmHMaxLabel, "260"),
            TEXT(pfBpmHMiddleLabel, "140"),
        };
        for (const ActionRow& action : actionRows(form)) {
            // The pointer is captured by value; the row list outlives the loop variable.
            QAction* pointer = action.action;
            rows.push_back({std::string(action.name) + " text", [pointer] { return pointer->text(); }, action.text});
            // As in the action test, the tool tip is included only where the row states one,
            // because an unset tool tip reads back as the text.
            if (*action.toolTip)
                rows.push_back({std::string(action.name) + " tool tip", [pointer] { return pointer->toolTip(); }, action.toolTip});
        }
        return rows;
    }
};

TEST_F(MainFormTextsTest, SetupShowsTheSourceTexts) {
    for (const TextRow& row : textRows()) EXPECT_EQ(row.current().toStdString(), row.source) << row.what;
    // Texts the panels fill in later start empty.
    for (QPushButton* button : {form.pfDeckALetterButton, form.pfDeckBLetterButton, form.pfDeckBalanceFrameLabelLeft,
                                form.pfDeckBalanceFrameLabelRight, form.pfTapBeatButton}) {
        EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_TRUE(form.mpDeviceSize->text().isEmpty());
}

TEST_F(MainFormTextsTest, RetranslatingResetsEveryTextInTheFormContextAndNothingElse) {
    // Counted before retranslating, to show afterwards that the retranslation created no objects.
    const int objectsBefore = static_cast<int>(window->findChildren<QObject*>().size());
    // A changed page and a typed text are set up so that a retranslation that rebuilt or reset
    // state would show.
    form.stackedWidget->setCurrentIndex(2);
    form.mpDeviceName->setText("typed by the user");
    BracketTranslator translator;
    // Installed only around retranslateUi. Removing it afterwards does not undo the texts already
    // set, so they are checked after removal.
    QCoreApplication::installTranslator(&translator);
    form.retranslateUi(window.get());
    QCoreApplication::removeTranslator(&translator);

    for (const TextRow& row : textRows()) {
        // "Create" has no entry in the catalogue and keeps its source text.
        std::string expected = std::string(row.source) == "Create" ? "Create" : "[" + std::string(row.source) + "]";
        EXPECT_EQ(row.current().toStdString(), expected) << row.what;
    }
    // The translator skips sources starting with "Ctrl+", so the shortcut still parses as the same
    // key sequence.
    EXPECT_EQ(form.actionSelectNext->shortcut(), QKeySequence("Ctrl+Down"));
    // Only texts change: no widget is built again, no page or input is reset.
    EXPECT_EQ(static_cast<int>(window->findChildren<QObject*>().size()), objectsBefore);
    EXPECT_EQ(form.stackedWidget->currentIndex(), 2);
    EXPECT_EQ(form.mpDeviceName->text(), "typed by the user");
    // The single combo item is relabelled, not appended again.
    EXPECT_EQ(form.mpCreateDeviceProtocolComboBox->count(), 1);

    // Retranslating with no translator installed brings every source text back, so a retranslation
    // can be undone by another.
    form.retranslateUi(window.get());
    for (const TextRow& row : textRows()) EXPECT_EQ(row.current().toStdString(), row.source) << row.what;
}

TEST_F(MainFormTest, InputsStartWithTheirRangesAndStates) {
    // `read` returns the minimum, maximum and value as doubles, so integer and floating spin boxes
    // and sliders share one table.
    struct Range {
        const char* name;
        double minimum, maximum, value;
        std::function<std::array<double, 3>()> read;
    };
    // Each factory captures its widget pointer by value and returns the reader for that widget.
    auto spin = [](QSpinBox* box) { return [box] { return std::array<double, 3>{double(box->minimum()), double(box->maximum()), double(box->value())}; }; };
    auto dspin = [](QDoubleSpinBox* box) { return [box] { return std::array<double, 3>{box->minimum(), box->maximum(), box->value()}; }; };
    auto slider = [](QSlider* s) { return [s] { return std::array<double, 3>{double(s->minimum()), double(s->maximum()), double(s->value())}; }; };
    const std::vector<Range> ranges = {
        {"mpSizeX", 1.0, 999.99, 1.0, dspin(form.mpSizeX)},
        {"mpSizeY", 1.0, 999.99, 1.0, dspin(form.mpSizeY)},
        {"mpPositionX", -999.0, 999.99, 0.0, dspin(form.mpPositionX)},
        {"mpPositionY", -999.0, 999.99, 0.0, dspin(form.mpPositionY)},
        {"mpMappingRotationSpinBox", -1, 360, 0, spin(form.mpMappingRotationSpinBox)},
        {"mpUniverseSpinBox", 0, 15, 0, spin(form.mpUniverseSpinBox)},
        {"mpSubnetSpinBox", 0, 15, 0, spin(form.mpSubnetSpinBox)},
        {"mpChannelSpinBox", 1, 512, 1, spin(form.mpChannelSpinBox)},
        {"pfBpmValue", 20, 400, 120, spin(form.pfBpmValue)},
        {"pfBpmHSlider", 20, 260, 120, slider(form.pfBpmHSlider)},
        {"pfStrobeHSlider", 0, 255, 0, slider(form.pfStrobeHSlider)},
        {"pfDeckBalanceSlider", 0, 255, 0, slider(form.pfDeckBalanceSlider)},
    };
    for (const Range& range : ranges) {
        std::array<double, 3> actual = range.read();
        // EXPECT_DOUBLE_EQ allows a few units in the last place, which keeps values such as 999.99
        // comparable.
        EXPECT_DOUBLE_EQ(actual[0], range.minimum) << range.name << " minimum";
        EXPECT_DOUBLE_EQ(actual[1], range.maximum) << range.name << " maximum";
        EXPECT_DOUBLE_EQ(actual[2], range.value) << range.name << " value";
    }
    for (QSlider* s : {form.pmSelectedVisualPreviewSlider, form.pmOutputPreviewSlider, form.pfStrobeHSlider,
                       form.pfDeckBalanceSlider, form.pfBpmHSlider}) {
        EXPECT_EQ(s->orientation(), Qt::Horizontal) << s->objectName().toStdString();
    }

    struct Button {
        QAbstractButton* button;
        bool checkable, checked;
    };
    // On both decks only the manual play-mode button starts checked; sequential and random are
    // checkable but off. The tap and reset buttons and the letter button are not checkable.
    for (const Button& b : std::vector<Button>{
             {form.pfDeckASequentialButton, true, false}, {form.pfDeckARandomButton, true, false},
             {form.pfDeckAManualButton, true, true},      {form.pfDeckBSequentialButton, true, false},
             {form.pfDeckBRandomButton, true, false},     {form.pfDeckBManualButton, true, true},
             {form.pfBlackOutButton, true, false},        {form.pfFreezeButton, true, false},
             {form.pfStrobeButton, true, false},          {form.pfEffectsActive, true, false},
             {form.pfBeatDetectButton, true, false},      {form.pfTapBeatButton, false, false},
             {form.pfResetGlobalEffect, false, false},    {form.pfDeckALetterButton, false, false}}) {
        EXPECT_EQ(b.button->isCheckable(), b.checkable) << b.button->objectName().toStdString();
        EXPECT_EQ(b.button->isChecked(), b.checked) << b.button->objectName().toStdString();
    }
    for (QPushButton* flat : {form.pfDeckALetterButton, form.pfDeckBLetterButton, form.pfDeckBalanceFrameLabelLeft,
                              form.pfDeckBalanceFrameLabelRight}) {
        // The letter and crossfader-label buttons are flat, drawn without a button frame.
        EXPECT_TRUE(flat->isFlat()) << flat->objectName().toStdString();
    }
    EXPECT_FALSE(form.pfDeckALetterButton->acceptDrops());
    EXPECT_FALSE(form.pfDeckBLetterButton->acceptDrops());

    // The strobe field and both manufacturer fields are read-only, and the manufacturer fields
    // also take no focus; the device name field stays editable.
    EXPECT_TRUE(form.pfStrobeLineEdit->isReadOnly());
    EXPECT_TRUE(form.mpArtNetManufacturer->isReadOnly());
    EXPECT_TRUE(form.mpDeviceManufacturer->isReadOnly());
    EXPECT_EQ(form.mpArtNetManufacturer->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.mpDeviceManufacturer->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(form.mpArtNetDeviceName->isReadOnly());

    // The device lists.
    EXPECT_EQ(form.connectedNodesList->columnCount(), 4);
    EXPECT_EQ(form.connectedNodesList->header()->minimumSectionSize(), 100);
    EXPECT_EQ(form.connectedNodesList->header()->defaultSectionSize(), 100);
    EXPECT_FALSE(form.connectedNodesList->header()->stretchLastSection());
    EXPECT_TRUE(form.connectedNodesList->isSortingEnabled());
    EXPECT_TRUE(form.connectedNodesList->alternatingRowColors());
    EXPECT_FALSE(form.connectedNodesList->rootIsDecorated());
    // The header item's font is set to one point.
    EXPECT_EQ(form.connectedNodesList->headerItem()->font(0).pointSize(), 1);
    // Devices are dragged from this list onto the mapping canvas, with multiple selection and no
    // drop indicator.
    EXPECT_TRUE(form.mpListDevices->dragEnabled());
    EXPECT_EQ(form.mpListDevices->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(form.mpListDevices->showDropIndicator());
    EXPECT_FALSE(form.connectedNodesList->showDropIndicator());
    EXPECT_EQ(form.mpZonesListWidget->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(form.objectInspectorPannelScrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(form.objectInspectorPannelScrollArea->widgetResizable());
    // Mouse tracking is on for the cue gridline container but off for the sequence grid inside it.
    EXPECT_TRUE(form.pmCueGridline->hasMouseTracking());
    EXPECT_FALSE(form.pmSequenceGrid->hasMouseTracking());
    EXPECT_EQ(static_cast<QWidget*>(form.pmSequenceGrid)->cursor().shape(), Qt::ArrowCursor);
    // The browser tabs show no scroll buttons.
    EXPECT_FALSE(form.pmBrowsingLeft->usesScrollButtons());
}

TEST_F(MainFormTest, FontsStylesAndPalettes) {
    struct Font {
        QWidget* widget;
        int pointSize;
        bool bold;
    };
    for (const Font& font : std::vector<Font>{
             {form.connectedNodesTitle, 11, false}, {form.nodeAndDeviceProperties, 11, false},
             {form.mpDevicesHeaderLabel, 13, false}, {form.mpZonesHeaderLabel, 13, false},
             {form.pfHzLabel, 13, false},          {form.pfBpmLabel, 13, false},
             {form.mpPositionX, 8, false},         {form.mpSizeY, 8, false},
             {form.mpChannelSpinBox, 8, false},     {form.mpDeviceName, 8, false},
             {form.mpArtNetDeviceName, 8, false},   {form.mpIPAddress, 8, false},
             {form.mpDevicePropertiesTitle, 8, false}, {form.nodePropertiesLEDTitle, 8, false},
             {form.pfDeckALetterButton, 15, true},  {form.pfDeckBLetterButton, 15, true}}) {
        SCOPED_TRACE(font.widget->objectName().toStdString());
        EXPECT_EQ(font.widget->font().pointSize(), font.pointSize);
        EXPECT_EQ(font.widget->font().bold(), font.bold);
    }
    // Kerning is on for the spin box font but off for the strobe frame.
    EXPECT_TRUE(form.mpPositionX->font().kerning());
    EXPECT_FALSE(form.pfStrobeFrame->font().kerning());

    // Deck A's bank widgets carry a transparent background; deck B's carry no style sheet.
    EXPECT_EQ(form.pfDeckABankMapping->styleSheet(), "background: transparent;");
    EXPECT_EQ(form.pfDeckABanks->styleSheet(), "background: transparent;");
    EXPECT_TRUE(form.pfDeckBBankMapping->styleSheet().isEmpty());
    EXPECT_TRUE(form.pfDeckBBanks->styleSheet().isEmpty());
    EXPECT_EQ(form.statusbar->styleSheet(), "QStatusBar{border: none;}\nQStatusBar::item{border: none;}");
    EXPECT_EQ(form.statusbar->minimumHeight(), 23);

    // Describes a brush's linear gradient as strings: start->final stop, then each stop as
    // position:#AARRGGBB, then the coordinate mode as a number. A brush with no gradient gives an
    // empty list. The static_cast assumes the gradient is linear.
    auto stops = [](const QBrush& brush) {
        QStringList list;
        if (const QGradient* gradient = brush.gradient()) {
            auto* linear = static_cast<const QLinearGradient*>(gradient);
            list << QString("%1,%2->%3,%4").arg(linear->start().x()).arg(linear->start().y()).arg(linear->finalStop().x()).arg(linear->finalStop().y());
            for (const QGradientStop& stop : gradient->stops()) list << QString::number(stop.first) + ":" + stop.second.name(QColor::HexArgb);
            list << QString::number(gradient->coordinateMode());
        }
        return list;
    };
    // A vertical gradient from (0, 0) to (0, 1) in object-bounding mode runs over the whole height
    // of the bar, whatever its size.
    const QStringList toolbarGradient = {"0,0->0,1", "0:#ffc4c4c6", "1:#ff484848", QString::number(QGradient::ObjectBoundingMode)};
    const QStringList statusGradient = {"0,0->0,1", "0:#b4000000", "1:#b4242424", QString::number(QGradient::ObjectBoundingMode)};
    // All three colour groups and all three roles use the same gradient. Only the text colour
    // differs, and only for the Disabled group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window}) {
            EXPECT_EQ(stops(form.toolBarLeft->palette().brush(group, role)), toolbarGradient) << group << "/" << role;
            EXPECT_EQ(stops(form.statusbar->palette().brush(group, role)), statusGradient) << group << "/" << role;
        }
        QColor text = group == QPalette::Disabled ? QColor(120, 120, 120) : QColor(196, 196, 198);
        EXPECT_EQ(form.statusbar->palette().color(group, QPalette::WindowText), text);
        EXPECT_EQ(form.statusbar->palette().color(group, QPalette::Text), text);
    }
}


// Whether the icon shows exactly the picture in that mode and state. The
// picture is loaded into a pixmap, as the icon loads its files, so that both
// sides went through the same conversion whatever the processor rounds.
bool showsPicture(const QIcon& icon, QIcon::Mode mode, QIcon::State state, const QString& path) {
    // A missing resource yields a null image.
    const QImage picture = QPixmap(path).toImage();
    // Returning false here keeps a wrong path from passing by comparing two empty images.
    if (picture.isNull()) return false;
    // The pixmap is requested at the picture's own size, so no scaling takes place; QImage
    // equality then compares every pixel.
    return icon.pixmap(picture.size(), mode, state).toImage() == picture;
}

TEST_F(MainFormTest, IconsShowTheirPicturesInEachState) {
    struct Picture {
        std::string what;
        QIcon icon;
        QIcon::Mode mode;
        QIcon::State state;
        std::string file;
    };
    // The common resource prefix that every file name below is joined to.
    const QString root = ":/Icons/Icons/";
    std::vector<Picture> pictures;
    // Adds one Picture for each stated mode and state. An empty file name skips that case, so only
    // Normal Off is always checked.
    auto add = [&](const std::string& what, const QIcon& icon, const std::string& normal, const std::string& on = "",
                   const std::string& disabled = "", const std::string& disabledOn = "") {
        pictures.push_back({what, icon, QIcon::Normal, QIcon::Off, normal});
        if (!on.empty()) pictures.push_back({what + " on", icon, QIcon::Normal, QIcon::On, on});
        if (!disabled.empty()) pictures.push_back({what + " disabled", icon, QIcon::Disabled, QIcon::Off, disabled});
        if (!disabledOn.empty()) pictures.push_back({what + " disabled on", icon, QIcon::Disabled, QIcon::On, disabledOn});
    };
    // A toggle gets a Normal Off picture and a Normal On picture, both taken from the action's own
    // icon.
    auto toggle = [&](QAction* action, const std::string& normal, const std::string& on) {
        add(action->objectName().toStdString(), action->icon(), normal, on);
    };
    // The current mode's action is disabled and shows its highlighted picture.
    for (auto [action, name] : std::vector<std::pair<QAction*, std::string>>{{form.actionMappingMode, "Toolbar/mapping_mode"},
                                                                              {form.actionProgrammingMode, "Toolbar/programming_mode"},
                                                                              {form.actionPerformanceMode, "Toolbar/performance_mode"}}) {
        // The mode actions show the same picture off and on while enabled. When disabled, for the
        // current mode, they show the "-active" picture in both states.
        add(action->objectName().toStdString(), action->icon(), name + ".png", name + ".png", name + "-active.png",
            name + "-active.png");
    }
    add("actionModeNext", form.actionModeNext->icon(), "Toolbar/mode_arrow_right.png");
    add("actionModePrevious", form.actionModePrevious->icon(), "Toolbar/mode_arrow_left.png");
    toggle(form.actionKeyboardMapping, "Toolbar/keyboard.png", "Toolbar/keyboard-active.png");
    toggle(form.actionLeftPaneOnOff, "Toolbar/left-disabled.png", "Toolbar/left-active.png");
    toggle(form.actionLatchOnOff, "Toolbar/latch.png", "Toolbar/latch-active.png");
    add("actionLockMode", form.actionLockMode->icon(), "Toolbar/lock.png");
    toggle(form.actionSnapToGrid, "Toolbar/snap-to-grid.png", "Toolbar/snap-to-grid-active.png");
    toggle(form.actionShowGrid, "Toolbar/show-grid.png", "Toolbar/show-grid-active.png");
    toggle(form.actionCanvasSize, "Toolbar/canvas-size.png", "Toolbar/canvas-size-active.png");
    toggle(form.actionCropToSelectedDevices, "Toolbar/crop-canvas-to-device.png", "Toolbar/crop-canvas-to-device-active.png");
    toggle(form.actionSolidColourOutput, "Toolbar/solid-color-output.png", "Toolbar/solid-color-output-active.png");
    toggle(form.actionNoOutput, "Toolbar/no-output.png", "Toolbar/no-output-active.png");
    toggle(form.actionFlashingOutput, "Toolbar/flashing-output.png", "Toolbar/flashing-output-active.png");
    add("actionUnlockMode", form.actionUnlockMode->icon(), "Toolbar/unlock.png");
    // The logo action shows the same picture when normal and when disabled.
    add("actionLogoRight", form.actionLogoRight->icon(), "zandrel_logo.png", "", "zandrel_logo.png");
    toggle(form.actionEditSequence, "Toolbar/edit.png", "Toolbar/edit-active.png");
    toggle(form.actionZoomIn, "Mapping/zoom-in.png", "Mapping/zoom-in-active.png");
    toggle(form.actionZoomOut, "Mapping/zoom-out.png", "Mapping/zoom-out-active.png");
    toggle(form.actionMidiMapping, "Toolbar/midi.png", "Toolbar/midi-active.png");
    toggle(form.actionDmxMapping, "Toolbar/dmx.png", "Toolbar/dmx-active.png");
    toggle(form.actionOscMapping, "Toolbar/osc.png", "Toolbar/osc-active.png");
    add("actionSharedDeckMapping", form.actionSharedDeckMapping->icon(), "Toolbar/keyboard.png");
    // The add-device button has its own picture for the disabled state.
    add("mpAddDeviceButton", form.mpAddDeviceButton->icon(), "Mapping/mapping-devices.png", "",
        "Mapping/mapping-devices-disabled.png");
    add("mpForgetAllDevicesButton", form.mpForgetAllDevicesButton->icon(), "Mapping/clear-devices.png");
    add("mpAddZoneButton", form.mpAddZoneButton->icon(), "Mapping/add-zone.png");
    add("pfDeckASequentialButton", form.pfDeckASequentialButton->icon(), "Performance/sequential-play.png",
        "Performance/sequential-play-deck-A-active.png");
    add("pfDeckARandomButton", form.pfDeckARandomButton->icon(), "Performance/random-play.png",
        "Performance/random-play-deck-A-active.png");
    add("pfDeckAManualButton", form.pfDeckAManualButton->icon(), "Performance/manual-play.png",
        "Performance/manual-play-deck-A-active.png");
    add("pfDeckBSequentialButton", form.pfDeckBSequentialButton->icon(), "Performance/sequential-play.png",
        "Performance/sequential-play-deck-B-active.png");
    add("pfDeckBRandomButton", form.pfDeckBRandomButton->icon(), "Performance/random-play.png",
        "Performance/random-play-deck-B-active.png");
    add("pfDeckBManualButton", form.pfDeckBManualButton->icon(), "Performance/manual-play.png",
        "Performance/manual-play-deck-B-active.png");
    add("pfDeckBalanceLeftArrowButton", form.pfDeckBalanceLeftArrowButton->icon(), "Performance/deck-slider-left-arrow.png");
    add("pfDeckBalanceRightArrowButton", form.pfDeckBalanceRightArrowButton->icon(), "Performance/deck-slider-right-arrow.png");

    // The message names both the icon and the file it was expected to show.
    for (const Picture& picture : pictures) {
        EXPECT_TRUE(showsPicture(picture.icon, picture.mode, picture.state, root + QString::fromStdString(picture.file)))
            << picture.what << " should show " << picture.file;
    }
    // Toggles differ between their states, so a switched-on toggle can be told apart.
    EXPECT_FALSE(showsPicture(form.actionSnapToGrid->icon(), QIcon::Normal, QIcon::On, root + "Toolbar/snap-to-grid.png"));
    // The window icon comes from a different resource prefix than the toolbar pictures.
    EXPECT_TRUE(showsPicture(window->windowIcon(), QIcon::Normal, QIcon::Off,
                             ":/QuillamapInterface/Resources/Icons/zandrel_letter.png"));
    // Actions without a picture carry none.
    for (QAction* action : {form.actionPreferences, form.actionQuit, form.actionUndo, form.actionEnglish}) {
        EXPECT_TRUE(action->icon().isNull()) << action->objectName().toStdString();
    }
}

}  // namespace
