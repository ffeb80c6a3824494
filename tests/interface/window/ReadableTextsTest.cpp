// The window and its dialogs styled as the program styles them: texts that a
// new user found hard to read stand out from what is painted under them (at
// least 4.5:1), the dialogs' check marks, radio buttons and spin box arrows and
// the menus' pictures from their ground (at least 3:1, what a control needs),
// and dialogs, message boxes and menus are as dark as the window; the learn
// dialogs' light strips carry dark text. Screenshots of them and of the
// mapping page go to the build tree's artefacts folder, for looking at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "AnsweringUser.h"
#include "Artefacts.h"
#include "Contrast.h"
#include "Patience.h"
#include "StyledWindowWorld.h"
#include "TakenControls.h"
#include "QuillamapInterface.h"
#include "ui_MainWindow.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/GuiThreadListener.h"
#include "common/ProgramStartup.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "deck/PFSequenceWidgetPopUpMenu.h"
#include "dialog/DmxMappingDialog.h"
#include "mapping/CustomRotateDialog.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingIdGroup.h"
#include "model/Device.h"
#include "services/DeviceUpdateEvent.h"
#include "uiwidget/EditMappingsTreeWidgetItem.h"

namespace {

const double kReadable = 4.5;
const double kControlContrast = 3;  // an indicator, an arrow, a picture on a control
const int kGlyphPixels = 12;
const double kDarkGround = 0.1;  // the window's greys are below 0.05, a light dialog is above 0.7

struct TextLook {
    int glyphPixels = 0;  // pixels the text paints
    double contrast = 1;  // the strongest contrast of one of them with what lies under it
};

QImage shown(QWidget* widget, const QRect& area) {
    QWidget* top = widget->window();
    return top->grab(QRect(widget->mapTo(top, area.topLeft()), area.size())).toImage().convertToFormat(QImage::Format_RGB32);
}

// A pixel a text or picture changes: as drawn, and what lies under it.
struct Change {
    QColor drawn, under;
};

// The widget as its window paints it, with a text or picture and without:
// each pixel it changes.
std::vector<Change> pixelsChanged(QWidget* widget, const std::function<void(bool)>& show) {
    QCoreApplication::processEvents();
    show(true);
    const QImage with = shown(widget, widget->rect());
    show(false);
    const QImage without = shown(widget, widget->rect());
    show(true);
    std::vector<Change> changes;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb drawn = with.pixel(x, y), under = without.pixel(x, y);
            if (drawn != under) changes.push_back({QColor(drawn), QColor(under)});
        }
    return changes;
}

// The contrast of each pixel it changes with the same pixel without it.
std::vector<double> contrastsOfChange(QWidget* widget, const std::function<void(bool)>& show) {
    std::vector<double> contrasts;
    for (const Change& change : pixelsChanged(widget, show)) contrasts.push_back(contrast(change.drawn, change.under));
    return contrasts;
}

TextLook lookOfText(QWidget* widget, const std::function<void(bool)>& showText) {
    const std::vector<double> changes = contrastsOfChange(widget, showText);
    TextLook look;
    look.glyphPixels = int(changes.size());
    for (double apart : changes) look.contrast = std::max(look.contrast, apart);
    return look;
}

// A row of an item view: its cells are filled plainly, so the pixel at the
// cell's left edge (the texts are inset or centred) is what lies under the text.
TextLook lookOfRow(QAbstractItemView* view, const QModelIndex& index) {
    QCoreApplication::processEvents();
    const QRect cell = view->visualRect(index);
    const QImage image = shown(view->viewport(), cell);
    TextLook look;
    for (int y = 0; y < image.height(); ++y) {
        const QColor under(image.pixel(1, y));
        for (int x = 2; x < image.width(); ++x) {
            const double apart = contrast(QColor(image.pixel(x, y)), under);
            if (apart < 1.2) continue;
            ++look.glyphPixels;
            look.contrast = std::max(look.contrast, apart);
        }
    }
    return look;
}

// The colour most of the picture is painted in.
QColor ground(const QImage& picture) {
    std::map<QRgb, int> counts;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// The colour a text is drawn in: of the pixels in its area, the one that
// stands out most from the ground there (the glyphs' cores, not their edges).
QColor textColour(QWidget* widget) {
    QCoreApplication::processEvents();
    const QImage image = shown(widget, widget->rect());
    const QColor under = ground(image);
    QColor strongest = under;
    double apart = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (contrast(QColor(image.pixel(x, y)), under) > apart) {
                apart = contrast(QColor(image.pixel(x, y)), under);
                strongest = QColor(image.pixel(x, y));
            }
    return strongest;
}

// Two colours that the eye takes for the same.
bool alike(const QColor& a, const QColor& b) {
    const int tolerance = 8;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How a part of a control (an indicator, a spin box's step button) stands
// out: the strongest contrast of one of its pixels with the colour most of the
// area around it shows, the part and a margin round it.
double standsOut(QWidget* widget, const QRect& part, int margin) {
    QCoreApplication::processEvents();
    const QColor around = ground(shown(widget, part.adjusted(-margin, -margin, margin, margin)));
    const QImage drawn = shown(widget, part);
    double strongest = 1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            strongest = std::max(strongest, contrast(QColor(drawn.pixel(x, y)), around));
    return strongest;
}

// Where the button's style draws its box or circle.
QRect indicatorOf(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    const bool radio = qobject_cast<QRadioButton*>(button);
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                           &option, button);
}

// Shows the dialog, on that tab of its tab panel where one is given.
void showDialog(QDialog* dialog, QTabWidget* tabPanel = nullptr, int tab = -1) {
    if (tabPanel) tabPanel->setCurrentIndex(tab);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
}

void keep(const QImage& picture, const QString& name) {
    picture.save(artefactFile(name + ".png"));
}

Device listedDevice(long long id, const std::string& name, bool mapped) {
    Device device;
    device.setUniqueId(id);
    device.setDeviceWidth(12);
    device.setDeviceHeight(1);
    device.setDeviceName(name);
    device.setType(DEVICE_TYPE_TRELLNET);
    device.setOutputId(id * 10);
    device.setDeviceIP("10.0.0." + std::to_string(id));
    device.setMapped(mapped);
    device.setColor(mapped ? DEVICE_COLOR_GREEN : DEVICE_COLOR_BLACK);
    return device;
}

// The overlay of a deck cell the performance page shows, whose menu opens the learn dialogs.
DeckCellControlMappingOverlay* shownDeckCell(QWidget* page) {
    for (auto* cell : page->findChildren<DeckCellControlMappingOverlay*>())
        if (cell->isVisible()) return cell;
    return nullptr;
}

using ReadableTextsTest = StyledWindowWorld;

struct TextCase {
    const char* what;
    QWidget* widget;
    std::function<void(bool)> showText;
};

void expectReadable(const TextCase& row) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(row.widget);
    ASSERT_TRUE(row.widget->isVisible());
    const TextLook look = lookOfText(row.widget, row.showText);
    EXPECT_GE(look.glyphPixels, kGlyphPixels) << "no text is painted";
    EXPECT_GE(look.contrast, kReadable) << "the text does not stand out from its ground";
}

std::function<void(bool)> buttonText(QPushButton* button) {
    const QString text = button ? button->text() : QString();
    return [button, text](bool on) { button->setText(on ? text : QString()); };
}

TEST_F(ReadableTextsTest, TextsOfThePagesAndTheToolbarRead) {
    showPage(form->pageMappingMode);
    expectReadable({"the mapping page's Preview title", form->mpPreviewTitle, labelText(form->mpPreviewTitle)});
    // The readings as the engine sends them.
    post(new GenericEvent<int>(CpuUsage, 37));
    post(new GenericEvent<int>(FramesPerSecond, 40));
    QCoreApplication::processEvents();
    auto* cpu = find<QLineEdit>("cpuValue");
    auto* fps = find<QLineEdit>("fpsValue");
    expectReadable({"the CPU load", cpu, lineText(cpu)});
    expectReadable({"the frame rate", fps, lineText(fps)});
    const QString help = "Real-time CPU usage.";
    expectReadable({"the hover help in the status bar", window->statusBar(), [this, help](bool on) {
                        on ? window->statusBar()->showMessage(help) : window->statusBar()->clearMessage();
                    }});

    showPage(form->pagePerformanceMode);
    expectReadable({"the BPM label", form->pfBpmLabel, labelText(form->pfBpmLabel)});
    keep(window->grab().toImage(), "performance-page");

    showPage(form->pageProgrammingMode);
    post(new GenericEvent<std::string>(SequenceNameProposal, "Sequence 2"));
    QCoreApplication::processEvents();
    for (const char* name : {"pushButtonOkNewSeq", "pushButtonCancelNewSeq"}) {
        auto* button = find<QPushButton>(name);
        expectReadable({name, button, buttonText(button)});
    }
    find<QPushButton>("pushButtonRenameSeq")->click();
    QCoreApplication::processEvents();
    for (const char* name : {"pushButtonOkRenameSeq", "pushButtonCancelRenameSeq"}) {
        auto* button = find<QPushButton>(name);
        expectReadable({name, button, buttonText(button)});
    }
}

// Placed devices are listed green, the others in the list's own colour: each
// reads on the plain and on the alternate rows.
TEST_F(ReadableTextsTest, EveryRowOfTheDeviceListReads) {
    showPage(form->pageMappingMode);
    DeviceUpdateEvent::DeviceList added;
    const struct {
        long long id;
        const char* name;
        bool mapped;
    } devices[] = {{1, "Arc", true}, {2, "Bar", true}, {3, "Column", false}, {4, "Dome", false}};
    for (const auto& device : devices)
        added.emplace_back(std::make_unique<Device>(listedDevice(device.id, device.name, device.mapped)));
    post(new DeviceUpdateEvent(DevicesUpdated, {}, added, {}, NetworkColorGreen, 1));
    QAbstractItemView* list = form->mpListDevices;
    ASSERT_EQ(list->model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const QModelIndex name = list->model()->index(row, 0);
        const QString text = name.data().toString();
        const bool mapped = text == "Arc" || text == "Bar";
        SCOPED_TRACE(text.toStdString() + (mapped ? " (placed)" : " (not placed)") +
                     (row % 2 ? ", alternate row" : ", plain row"));
        const TextLook look = lookOfRow(list, name);
        EXPECT_GE(look.glyphPixels, kGlyphPixels) << "no text is painted";
        EXPECT_GE(look.contrast, kReadable);
    }
    keep(window->grab().toImage(), "mapping-page");
}

TEST_F(ReadableTextsTest, TextsOfThePreferencesAndTheTemplateDialogRead) {
    auto* preferences = find<QDialog>("PreferencesDialog");
    ASSERT_TRUE(preferences);
    preferences->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences));
    auto* rates = find<QComboBox>("outputFrequencyComboBox");
    ASSERT_TRUE(rates);
    ASSERT_GE(rates->count(), 5);
    rates->showPopup();
    QAbstractItemView* list = rates->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, patience::scaled(5000)));
    for (int row = 0; row < rates->count(); ++row) {
        const QModelIndex rate = list->model()->index(row, 0);
        SCOPED_TRACE("frame rate " + rate.data().toString().toStdString() +
                     (row == rates->currentIndex() ? " (current)" : ""));
        const TextLook look = lookOfRow(list, rate);
        EXPECT_GE(look.glyphPixels, kGlyphPixels) << "no text is painted";
        EXPECT_GE(look.contrast, kReadable);
    }
    rates->hidePopup();
    preferences->hide();

    auto* templates = find<QDialog>("loadKeyMappingTemplateDialog");
    ASSERT_TRUE(templates);
    templates->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(templates));
    auto* description = find<QPlainTextEdit>("txtDescription");
    ASSERT_TRUE(description);
    const QString text = "Keys 1 to 8 play the cells of the first bank.";
    expectReadable({"the template description", description,
                    [description, text](bool on) { description->setPlainText(on ? text : QString()); }});
    keep(templates->grab().toImage(), "dialog-mapping-templates");
    templates->hide();
}

// What the user meets beside the window: each is painted on the window's
// dark ground, and its texts read.
TEST_F(ReadableTextsTest, DialogsMessageBoxesAndMenusAreDarkLikeTheWindow) {
    auto lookAt = [&](QWidget* shownWidget, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shownWidget));
        QCoreApplication::processEvents();
        const QImage picture = shownWidget->grab().toImage();
        keep(picture, name);
        const QColor colour = ground(picture);
        EXPECT_LT(luminance(colour), kDarkGround) << "ground " << colour.name().toStdString();
    };

    // As the canvas asks for a free angle.
    CustomRotateDialog rotate(nullptr);
    rotate.show();
    lookAt(&rotate, "dialog-rotate-by");
    auto* rotateLabel = rotate.findChild<QLabel*>("label_2");
    expectReadable({"the Rotate By label", rotateLabel, labelText(rotateLabel)});
    rotate.hide();

    // As a cue asks for its colour.
    QColorDialog colours(Qt::white);
    colours.show();
    lookAt(&colours, "dialog-select-color");
    colours.hide();

    // As every question of the program is put.
    QMessageBox box(QMessageBox::Question, "Zandrel Lumivane", "Do you really want to delete this sequence?",
                    QMessageBox::Yes | QMessageBox::No, nullptr);
    box.show();
    lookAt(&box, "message-box");
    auto* boxText = box.findChild<QLabel*>("qt_msgbox_label");
    expectReadable({"the message", boxText, labelText(boxText)});
    for (QAbstractButton* button : box.buttons())
        if (auto* push = qobject_cast<QPushButton*>(button)) expectReadable({"a message box button", push, buttonText(push)});
    box.hide();

    // As a cue offers its colour change.
    QMenu cueMenu;
    cueMenu.addAction("Change color...");
    cueMenu.popup(QPoint(400, 300));
    lookAt(&cueMenu, "cue-menu");
    cueMenu.hide();

    // A deck cell's menu: a good part of the Cut picture (a third of the pixels
    // it paints) stands out from the menu, not only a few light pixels.
    PFSequenceWidgetPopUpMenu cellMenu;
    cellMenu.buildMenu();
    cellMenu.getMenu()->popup(QPoint(400, 300));
    lookAt(cellMenu.getMenu(), "deck-cell-menu");
    QAction* cut = cellMenu.getCutAction();
    const QIcon cutPicture = cut->icon();
    const std::vector<double> changes =
        contrastsOfChange(cellMenu.getMenu(), [cut, cutPicture](bool on) { cut->setIcon(on ? cutPicture : QIcon()); });
    ASSERT_GE(changes.size(), size_t(kGlyphPixels)) << "no Cut picture is painted";
    const auto standing = std::count_if(changes.begin(), changes.end(), [](double apart) { return apart >= kControlContrast; });
    EXPECT_GE(3 * standing, long(changes.size()))
        << standing << " of the " << changes.size() << " pixels of the Cut picture stand out from the menu";
    cellMenu.getMenu()->hide();

    auto* mappings = find<QDialog>("editMappingsDialog");
    ASSERT_TRUE(mappings);
    auto* table = mappings->findChild<QTreeWidget*>("treeWidget");
    ASSERT_TRUE(table);
    // Rows as the list makes them for three keys.
    for (int cell = 0; cell < 3; ++cell)
        table->addTopLevelItem(new EditMappingsTreeWidgetItem(ControlMappingIdGroup(cell, DECK_A, CMC_CELL),
                                                              MAPPING_TYPE_KEY,
                                                              ControlMapping(MappingKey(Qt::Key_1 + cell, 0))));
    mappings->show();
    lookAt(mappings, "dialog-edit-mappings");
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            QTreeWidgetItem* item = table->topLevelItem(row);
            const QString text = item->text(column);
            SCOPED_TRACE("Edit Mappings row " + std::to_string(row) + ": " + text.toStdString());
            const TextLook look = lookOfText(table->viewport(), [item, column, text](bool on) {
                item->setText(column, on ? text : QString());
            });
            EXPECT_GE(look.glyphPixels, kGlyphPixels) << "no text is painted";
            EXPECT_GE(look.contrast, kReadable);
        }
    mappings->hide();
}

// The dialogs' check boxes, radio buttons and spin boxes: the box or circle
// and the spin box's arrows stand out from the ground around them, checked or
// not, usable or not, and at a spin box's limits. Screenshots of each
// Preferences tab and of Save Template.
TEST_F(ReadableTextsTest, IndicatorsAndSpinBoxArrowsOfTheDialogsShow) {
    auto* preferences = find<QDialog>("PreferencesDialog");
    auto* templates = find<QDialog>("saveKeyMappingTemplateDialog");
    auto* tabs = find<QTabWidget>("preferencesTabPanel");
    ASSERT_TRUE(preferences && templates && tabs);
    const struct {
        const char* what;
        QDialog* dialog;
        int tab;  // of the Preferences
        const char* name;
    } buttons[] = {{"Preferences, Application: Hide all tooltips", preferences, 0, "hideToolTipsCheckBox"},
                   {"Preferences, MIDI: Omni", preferences, 1, "omniRadioButton"},
                   {"Preferences, MIDI: Channels", preferences, 1, "channelRadioButton"},
                   {"Save Template: Create a new template", templates, -1, "rbCreateNewTemplate"},
                   {"Save Template: Update an existing template", templates, -1, "rbUseExistingTempate"}};
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.what);
        showDialog(row.dialog, row.dialog == preferences ? tabs : nullptr, row.tab);
        auto* button = row.dialog->findChild<QAbstractButton*>(row.name);
        ASSERT_TRUE(button && button->isVisible());
        const bool wasChecked = button->isChecked(), wasExclusive = button->autoExclusive();
        // So that a radio button can be unchecked by itself.
        button->setAutoExclusive(false);
        for (bool checked : {false, true})
            for (bool usable : {true, false}) {
                button->setChecked(checked);
                button->setEnabled(usable);
                SCOPED_TRACE(std::string(checked ? "checked" : "unchecked") + (usable ? ", usable" : ", disabled"));
                EXPECT_GE(standsOut(button, indicatorOf(button), 4), kControlContrast);
            }
        button->setEnabled(true);
        button->setChecked(wasChecked);
        button->setAutoExclusive(wasExclusive);
        row.dialog->hide();
    }

    const struct {
        const char* what;
        int tab;
        const char* name;
    } spins[] = {{"MIDI channel", 1, "channelSpinBox"}, {"DMX subnet", 2, "subnet"}, {"DMX universe", 2, "universe"}};
    for (const auto& row : spins) {
        SCOPED_TRACE(row.what);
        showDialog(preferences, tabs, row.tab);
        auto* spin = preferences->findChild<QSpinBox*>(row.name);
        ASSERT_TRUE(spin && spin->isVisible());
        const int wasValue = spin->value();
        const bool wasUsable = spin->isEnabled();
        const struct {
            const char* what;
            int value;
            bool usable;
        } states[] = {{"between its limits", (spin->minimum() + spin->maximum()) / 2, true},
                      {"at its lowest", spin->minimum(), true},
                      {"at its highest", spin->maximum(), true},
                      {"disabled", (spin->minimum() + spin->maximum()) / 2, false}};
        for (const auto& state : states) {
            spin->setEnabled(state.usable);
            spin->setValue(state.value);
            for (const auto& [arrow, step] : {std::pair{"up", QStyle::SC_SpinBoxUp}, std::pair{"down", QStyle::SC_SpinBoxDown}}) {
                SCOPED_TRACE(std::string(state.what) + ", the " + arrow + " arrow");
                EXPECT_GE(standsOut(spin, stepButtonOf(spin, step), 0), kControlContrast);
            }
        }
        spin->setValue(wasValue);
        spin->setEnabled(wasUsable);
    }

    const char* tabNames[] = {"application", "midi", "dmx"};
    ASSERT_EQ(tabs->count(), 3);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        showDialog(preferences, tabs, tab);
        keep(preferences->grab().toImage(), QString("dialog-preferences-") + tabNames[tab]);
    }
    preferences->hide();
    showDialog(templates, nullptr, -1);
    keep(templates->grab().toImage(), "dialog-save-template");
    templates->hide();
}

// The Preferences' MIDI channel box, with a channel chosen: its number is
// drawn in the dialogs' light text on the dark box.
TEST_F(ReadableTextsTest, TheChosenMidiChannelReadsOnItsDarkBox) {
    auto* preferences = find<QDialog>("PreferencesDialog");
    auto* tabs = find<QTabWidget>("preferencesTabPanel");
    auto* channel = find<QRadioButton>("channelRadioButton");
    auto* omni = find<QRadioButton>("omniRadioButton");
    auto* number = find<QSpinBox>("channelSpinBox");
    ASSERT_TRUE(preferences && tabs && channel && omni && number);
    ASSERT_NO_FATAL_FAILURE(showDialog(preferences, tabs, 1));
    // From Omni to one channel, as the user picks it.
    QTest::mouseClick(omni, Qt::LeftButton);
    QTest::mouseClick(channel, Qt::LeftButton);
    ASSERT_TRUE(number->isEnabled());
    number->setValue(7);
    auto* text = number->findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    const QColor box = ground(shown(text, text->rect()));
    EXPECT_LT(luminance(box), kDarkGround) << "box " << box.name().toStdString();
    expectReadable({"the chosen channel's number", text, lineText(text)});
    keep(preferences->grab().toImage(), "dialog-preferences-midi-channel");
    preferences->hide();
}

// The keyboard, MIDI and DMX mapping dialogs that a deck cell's overlay opens
// are drawn like every other dialog: the same dark ground, their labels (the
// DMX dialog's "Channel") in the same light text. Nothing the overlay or the
// deck above it styles for themselves reaches them.
TEST_F(ReadableTextsTest, MappingDialogsOpenedFromADeckCellAreDarkLikeTheOthers) {
    // The look of the other dialogs: the Preferences' ground and label text.
    auto* preferences = find<QDialog>("PreferencesDialog");
    auto* tabs = find<QTabWidget>("preferencesTabPanel");
    auto* omniLabel = find<QLabel>("omniChannelLabel");
    ASSERT_TRUE(preferences && tabs && omniLabel);
    ASSERT_NO_FATAL_FAILURE(showDialog(preferences, tabs, 1));
    // Beside the buttons, below the tabs: the dialog's own ground.
    const QColor dialogGround = preferences->grab().toImage().pixelColor(3, preferences->height() - 4);
    const QColor otherLabels = textColour(omniLabel);
    preferences->hide();
    ASSERT_LT(luminance(dialogGround), kDarkGround) << "the Preferences' ground " << dialogGround.name().toStdString();

    showPage(form->pagePerformanceMode);
    DeckCellControlMappingOverlay* overlay = shownDeckCell(form->pagePerformanceMode);
    ASSERT_TRUE(overlay) << "no deck cell is shown";

    const struct {
        const char* entry;
        const char* dialog;
        const char* label;
        const char* screenshot;
    } rows[] = {{"Keyboard mapping...", "KeyboardMappingDialog", "label", "dialog-keyboard-mapping-from-deck-cell"},
                {"MIDI mapping...", "MidiMappingDialog", "label", "dialog-midi-mapping-from-deck-cell"},
                {"DMX mapping...", "DMXMappingDialog", "label", "dialog-dmx-mapping-from-deck-cell"}};
    AnsweringUser user;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        bool answered = false;
        user.chooseMenuEntry(row.entry);
        user.onDialog([&](QDialog* dialog) {
            answered = true;
            EXPECT_EQ(dialog->objectName().toStdString(), row.dialog);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            const QImage picture = dialog->grab().toImage();
            keep(picture, row.screenshot);
            const QColor drawn = ground(picture);
            EXPECT_TRUE(alike(drawn, dialogGround))
                << "ground " << drawn.name().toStdString() << ", the other dialogs' " << dialogGround.name().toStdString();
            auto* label = dialog->findChild<QLabel*>(row.label);
            EXPECT_TRUE(label && label->isVisible());
            if (!label || !label->isVisible()) return int(QDialog::Rejected);
            const QColor text = textColour(label);
            EXPECT_TRUE(alike(text, otherLabels)) << "the label \"" << label->text().toStdString() << "\" in "
                                                << text.name().toStdString() << ", the other dialogs' labels in "
                                                << otherLabels.name().toStdString();
            expectReadable({"the dialog's label", label, labelText(label)});
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(overlay, Qt::RightButton);
        EXPECT_TRUE(answered) << "the dialog did not run";
    }
}

// ---------------------------------------------------------------- learn dialogs

// What a text changes as drawn: its strongest pixel and what lies under that pixel.
struct Ink {
    int pixels = 0;
    QColor drawn, under;
};

Ink inkOf(QWidget* widget, const std::function<void(bool)>& show) {
    const std::vector<Change> changes = pixelsChanged(widget, show);
    Ink ink;
    ink.pixels = int(changes.size());
    double strongest = 0;
    for (const Change& change : changes)
        if (contrast(change.drawn, change.under) > strongest) {
            strongest = contrast(change.drawn, change.under);
            ink.drawn = change.drawn;
            ink.under = change.under;
        }
    return ink;
}

// The shown strip whose label has that text, or none.
QFrame* stripShowing(QDialog* dialog, const QString& text) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text && label->parentWidget() != dialog && label->parentWidget()->isVisible())
            return qobject_cast<QFrame*>(label->parentWidget());
    return nullptr;
}

// A strip's text, within the strip (its label reaches past it and is clipped):
// dark on the strip's light ground, and readable there.
void expectDarkOnLight(QDialog* dialog, const QString& text) {
    SCOPED_TRACE("the strip \"" + text.toStdString() + "\"");
    QFrame* strip = stripShowing(dialog, text);
    ASSERT_TRUE(strip) << "not shown";
    auto* label = strip->findChild<QLabel*>();
    ASSERT_TRUE(label);
    const Ink ink = inkOf(strip, labelText(label));
    ASSERT_GE(ink.pixels, kGlyphPixels) << "no text is painted";
    EXPECT_GT(luminance(ink.under), 0.5) << "ground " << ink.under.name().toStdString();
    EXPECT_LT(luminance(ink.drawn), 0.05) << "text " << ink.drawn.name().toStdString();
    EXPECT_GE(contrast(ink.drawn, ink.under), kReadable);
}

// The learn buttons act when pressed, not on release.
void press(QDialog* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_TRUE(button) << name;
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// A press from a controller, posted as the hardware-events thread posts it;
// the dialog's answer comes back queued on this thread.
void pressFromHardware(Event* press) {
    std::thread hardware([press] { T_StaticSingleton<EventBus>::Instance().postEvent(press); });
    hardware.join();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// What the learn dialogs are tried on: a deck cell's overlay, and the
// controls that blackout holds, which they refuse.
class LearnDialogsLookTest : public StyledWindowWorld {
protected:
    void SetUp() override {
        StyledWindowWorld::SetUp();
        takeControlsForBlackout(*application);
    }

    // Opens the dialog from a deck cell's menu entry and works it.
    void openFromADeckCell(const char* entry, const std::function<void(QDialog*)>& work) {
        ASSERT_NO_FATAL_FAILURE(showPage(form->pagePerformanceMode));
        DeckCellControlMappingOverlay* overlay = shownDeckCell(form->pagePerformanceMode);
        ASSERT_TRUE(overlay) << "no deck cell is shown";
        AnsweringUser user;
        bool answered = false;
        user.chooseMenuEntry(entry);
        user.onDialog([&](QDialog* dialog) {
            answered = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            work(dialog);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(overlay, Qt::RightButton);
        EXPECT_TRUE(answered) << entry << ": the dialog did not run";
    }
};

// Each learn dialog, learning and refusing: its prompts and refusals are dark
// text on the strips' light ground. Screenshots of each.
TEST_F(LearnDialogsLookTest, TheStripsShowDarkTextOnTheirLightGround) {
    const struct {
        const char* entry;
        const char* prompt;
        std::function<void(QDialog*)> refuse;  // as the user meets a refusal
        const char* refusal;
        const char* screenshot;
    } dialogs[] = {
        {"Keyboard mapping...", "Please press a key on your Keyboard or",
         [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_J); }, "Key already taken", "dialog-keyboard-mapping"},
        {"MIDI mapping...", "Please press a control on your MIDI controller or",
         [](QDialog*) {
             pressFromHardware(new GenericEvent<MappingMidi>(MidiPressed, MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 60, 100)));
         },
         "Control already taken", "dialog-midi-mapping"},
        {"DMX mapping...", "Please press a control on your DMX controller or",
         [](QDialog*) { pressFromHardware(new GenericEvent<MappingDmx>(DmxPressed, MappingDmx(9, 50, 0))); },
         "Control already taken", "dialog-dmx-mapping"}};
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.entry);
        openFromADeckCell(row.entry, [&](QDialog* dialog) {
            press(dialog, "learnButton");
            for (const QString& text : {QString(row.prompt), QString("Press ESC to abort")}) expectDarkOnLight(dialog, text);
            keep(dialog->grab().toImage(), QString(row.screenshot) + "-learning");
            row.refuse(dialog);
            expectDarkOnLight(dialog, row.refusal);
            keep(dialog->grab().toImage(), QString(row.screenshot) + "-refused");
        });
    }

    // A stored DMX channel outside 1 to 512, as a project may hold it, and OK.
    auto dmx = makeGuiShared<DmxMappingDialog>(window.get());
    dmx->setMapping(MappingDmx(0, 0, 0), ControlMappingId(ControlMappingIdGroup(CMC_FREEZE), MAPPING_TYPE_DMX));
    dmx->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dmx.get()));
    press(dmx.get(), "okButton");
    expectDarkOnLight(dmx.get(), "Channel can only be between 1 and 512");
    keep(dmx->grab().toImage(), "dialog-dmx-mapping-out-of-range");
    dmx->hide();
}

// Each learn dialog's Learn and Clear buttons are drawn as its OK button, the
// MIDI dialog's (laid in a frame of their own) too: the same ground and text,
// usable and disabled (as learning leaves them, under the strips).
TEST_F(LearnDialogsLookTest, LearnAndClearAreDrawnAsOk) {
    const struct {
        const char* entry;
        const char* clear;
    } dialogs[] = {{"Keyboard mapping...", "forgetButton"}, {"MIDI mapping...", "forgetButton"}, {"DMX mapping...", "clearButton"}};
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.entry);
        openFromADeckCell(row.entry, [&](QDialog* dialog) {
            auto* ok = dialog->findChild<QPushButton*>("okButton");
            auto* learn = dialog->findChild<QPushButton*>("learnButton");
            auto* clear = dialog->findChild<QPushButton*>(row.clear);
            ASSERT_TRUE(ok && learn && clear);
            // The pointer away from every button, so that none is drawn as hovered.
            QTest::mouseMove(dialog, QPoint(1, 1));
            for (bool usable : {true, false}) {
                for (QPushButton* button : {ok, learn, clear}) button->setEnabled(usable);
                const QColor okGround = ground(shown(ok, ok->rect()));
                const Ink okText = inkOf(ok, buttonText(ok));
                for (QPushButton* button : {learn, clear}) {
                    SCOPED_TRACE(button->objectName().toStdString() + (usable ? ", usable" : ", disabled"));
                    ASSERT_TRUE(button->isVisible());
                    const QColor drawn = ground(shown(button, button->rect()));
                    EXPECT_TRUE(alike(drawn, okGround))
                        << "ground " << drawn.name().toStdString() << ", OK's " << okGround.name().toStdString();
                    const Ink text = inkOf(button, buttonText(button));
                    ASSERT_GE(text.pixels, kGlyphPixels) << "no text is painted";
                    EXPECT_TRUE(alike(text.drawn, okText.drawn)) << "text " << text.drawn.name().toStdString()
                                                                 << ", OK's " << okText.drawn.name().toStdString();
                }
            }
            for (QPushButton* button : {ok, learn, clear}) button->setEnabled(true);
            keep(dialog->grab().toImage(), QString("dialog-buttons-") + QString(row.entry).section(' ', 0, 0).toLower());
        });
    }
}

// The Preferences' two-digit boxes show their largest number whole, the MIDI
// channel stored and typed as the user types it.
TEST_F(ReadableTextsTest, TwoDigitBoxesOfThePreferencesShowBothDigits) {
    auto* preferences = find<QDialog>("PreferencesDialog");
    auto* tabs = find<QTabWidget>("preferencesTabPanel");
    ASSERT_TRUE(preferences && tabs);
    // Columns of the box's field that show the text, against the field's own colour.
    auto inkWidth = [](QSpinBox* spin) {
        QCoreApplication::processEvents();
        QLineEdit* field = spin->findChild<QLineEdit*>();
        const QImage image = shown(field, field->rect());
        const QColor under = ground(image);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (contrast(QColor(image.pixel(x, y)), under) > 1.5) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const struct {
        const char* what;
        int tab;
        const char* name;
        const char* typed;  // over the stored value, or nothing
        int stored;
    } boxes[] = {{"MIDI channel 10, stored", 1, "channelSpinBox", nullptr, 10},
                 {"MIDI channel 16, typed", 1, "channelSpinBox", "16", 3},
                 {"DMX subnet 15", 2, "subnet", nullptr, 15},
                 {"DMX universe 15", 2, "universe", nullptr, 15}};
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(showDialog(preferences, tabs, row.tab));
        if (row.tab == 1) QTest::mouseClick(find<QRadioButton>("channelRadioButton"), Qt::LeftButton);
        auto* spin = preferences->findChild<QSpinBox*>(row.name);
        ASSERT_TRUE(spin && spin->isEnabled());
        spin->setValue(row.stored);
        if (row.typed) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin->findChild<QLineEdit*>(), row.typed);
            // Past the field, as the user leaves it, so the cursor is not drawn.
            spin->clearFocus();
        }
        const QString text = spin->text();
        EXPECT_EQ(text.toStdString(), row.typed ? row.typed : std::to_string(row.stored));
        const int whole = QFontMetrics(spin->findChild<QLineEdit*>()->font()).tightBoundingRect(text).width();
        EXPECT_GE(inkWidth(spin), whole - 2) << "drawn " << inkWidth(spin) << " pixels wide of the " << whole
                                              << " that \"" << text.toStdString() << "\" needs";
        if (row.typed) keep(preferences->grab().toImage(), "dialog-preferences-midi-channel-16");
    }
    preferences->hide();
}

// The About box's text on the dialogs' dark ground, readable and whole.
TEST_F(ReadableTextsTest, TheAboutBoxTextIsOnTheDarkGround) {
    auto* about = find<QDialog>("aboutDialog");
    ASSERT_TRUE(about);
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    auto* text = about->findChild<QLabel*>("aboutLabel");
    ASSERT_TRUE(text);
    const QColor drawn = ground(shown(text, text->rect()));
    EXPECT_LT(luminance(drawn), kDarkGround) << "ground " << drawn.name().toStdString();
    const QColor base = text->palette().color(QPalette::Base);
    EXPECT_LT(luminance(base), kDarkGround) << "base colour " << base.name().toStdString();
    expectReadable({"the About text", text, labelText(text)});
    EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "the About text is cut off";
    keep(about->grab().toImage(), "dialog-about");
    about->hide();
}

// The performance page's effect list opens at its button even when it is
// longer than the room there: it scrolls, and leaves the toolbars uncovered.
TEST_F(ReadableTextsTest, TheEffectListOpensAtItsButtonAndLeavesTheToolbarsFree) {
    showPage(form->pagePerformanceMode);
    std::vector<std::string> names;
    for (int i = 1; i <= 60; ++i) names.push_back("Effect " + std::to_string(i));
    post(new GenericListEvent<std::string>(EffectListLoaded, names));
    auto* button = form->pfEffectList->findChild<QPushButton*>("pfEffectBrowseButton");
    ASSERT_TRUE(button);
    button->setEnabled(true);
    QCoreApplication::processEvents();

    // Looks at the list once it is open, then closes it; a bounded number of looks.
    QRect opened;
    QImage picture;
    int looks = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->geometry();
            picture = popup->grab().toImage();
            popup->close();
            poll.stop();
        } else if (++looks > 1000) {
            poll.stop();
        }
    });
    poll.start();
    button->click();
    poll.stop();
    ASSERT_TRUE(opened.isValid()) << "the list never opened";
    keep(picture, "effect-list");

    const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(opened.bottom() + 1 == buttonArea.top() || opened.top() == buttonArea.bottom() + 1)
        << "the list (rows " << opened.top() << " to " << opened.bottom() << ") is not at its button (rows "
        << buttonArea.top() << " to " << buttonArea.bottom() << ")";
    EXPECT_TRUE(opened.left() <= buttonArea.right() && opened.right() >= buttonArea.left())
        << "the list is not above or below its button";
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!bar->isVisible()) continue;
        const QRect barArea(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        EXPECT_FALSE(opened.intersects(barArea)) << bar->objectName().toStdString() << " is covered";
    }
}

}  // namespace
