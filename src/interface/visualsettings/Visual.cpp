/*
 * Drives the visual settings panel of one selected cue: play mode, play count, zone and layer
 * filling, and the pattern's rotation, shape, colours, text and font. Cue settings events fill the
 * controls with signals blocked and keep the received settings as the old side of each change; a
 * selection of two or more cues, or none, empties and disables the panel. Each finished edit
 * rebuilds both settings objects from the controls and posts an undoable command, while a dial
 * drag posts live settings without undo. relayout repositions the rows whenever their visibility
 * changes, and hovering a control shows its help text.
 */
#include "visualsettings/Visual.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QIntValidator>
#include <QListWidget>

#include "common/ChangeVisualSettingsCommand.h"
#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "common/WidgetGroups.h"
#include "model/CueSettingsEvent.h"
#include "preview/BitmapImage.h"
#include "preview/PanelResources.h"
#include "ui_Visual.h"
#include "visualsettings/VisualColorsItem.h"
#include "visualsettings/VisualEventListener.h"
#include "preview/StyledBackground.h"

namespace {

// Stored rotation is in units of 0.36 degrees, so 1000 units make one full turn.
const double kDegreesPerUnit = 0.36;
const int kFullTurn = 360;
// Vertical step between rows in relayout; each shown row pushes the rows below it down by this
// much.
const int kRowHeight = 35;
const int kSwatchHeight = 25;
// From six swatches on, the colour list keeps the fixed height kScrollingListHeight and scrolls
// instead of growing.
const int kScrollingSwatches = 6;
const int kScrollingListHeight = 155;
// More swatches than a script could use are not shown.
const int kMostColors = 64;
const int kShapeIconSide = 32;
// Lowest y that the left column may reach in relayout; beyond it the shape and colour rows stay in
// the right column.
const int kPanelBottom = 289;

const char* const kZoneBoxStyle =
    "color : #c4c4c6;background-color : #3C3C3B;selection-background-color : gray;border: 1px solid black; font: "
    "14px;";
const char* const kListBoxStyle =
    "color : #c4c4c6;background-color : #3C3C3B;selection-background-color : gray;margin-top: 0px;margin-bottom: "
    "0px;border: 1px solid black; font: 14px;";
const char* const kColorListStyle = "QListWidget::item {margin-left: -23px;margin-right: -16px;}";

// Moves vertically only, keeping the widget's x.
void moveY(QWidget* widget, int y) { widget->move(widget->x(), y); }

void shift(const std::vector<QWidget*>& widgets, int dy) {
    for (QWidget* widget : widgets) moveY(widget, widget->y() + dy);
}

// Compares only the fields the controls write; the zone list and the fill-layer flag are not
// compared, so on their own they never cause a command.
bool samePlay(const VisualSettingsDto& a, const VisualSettingsDto& b) {
    return a.getPlayMode() == b.getPlayMode() && a.getPlayTimes() == b.getPlayTimes() &&
           a.isLayerOccupied() == b.isLayerOccupied() && a.getZoneId() == b.getZoneId() &&
           a.getZoneName() == b.getZoneName();
}

// Compares only the fields the controls can change; the supported flags and the shape and font
// lists pass through untouched.
bool samePattern(const PatternSettingsDto& a, const PatternSettingsDto& b) {
    return a.getRotation() == b.getRotation() && a.getShape() == b.getShape() && a.getText() == b.getText() &&
           a.getFontName() == b.getFontName() && a.getColors() == b.getColors();
}

}  // namespace

// Rounds units to whole degrees and wraps them into 0..359, negative input included: 250 gives 90,
// -250 gives -90 and then 270, and 999 gives 359.64, which rounds to 360 and wraps to 0.
int Visual::degreesOf(int rotation) {
    const long long degrees = std::llround(rotation * kDegreesPerUnit);
    return static_cast<int>(((degrees % kFullTurn) + kFullTurn) % kFullTurn);
}

// Inverse of degreesOf after clamping to 0..359: 90 degrees gives 250 units, and 359 gives 997.2,
// rounded to 997, which degreesOf maps back to 359.
int Visual::rotationOf(int degrees) {
    return static_cast<int>(std::lround(std::clamp(degrees, 0, kFullTurn - 1) / kDegreesPerUnit));
}

Visual::Visual(QWidget* parent)
    : QWidget(parent), playModeGroup(new QButtonGroup()), listener(std::make_shared<VisualEventListener>(this)) {
    PanelResources::init();
    ui.reset(new Ui::Visual);
    ui->setupUi(this);
    // Exclusive, so checking one play mode button in fill unchecks the other two.
    playModeGroup->setExclusive(true);
    for (QPushButton* button : {ui->playForwardButton, ui->playBackwardButton, ui->pingPongButton})
        playModeGroup->addButton(button);
    // Whole degrees of one turn, on the dial as in the field.
    ui->visualRotationLineEdit->setValidator(new QIntValidator(0, kFullTurn - 1, ui->visualRotationLineEdit));
    // Matches the line edit's validator range, so both controls hold the same 0..359 degrees.
    ui->visualRotationDial->setMaximum(kFullTurn - 1);
    ui->visualZoneComboBox->setStyleSheet(kZoneBoxStyle);
    ui->fontComboBox->setStyleSheet(kListBoxStyle);
    ui->visualShapeComboBox->setStyleSheet(kListBoxStyle);
    ui->visualColorsListWidget->setStyleSheet(kColorListStyle);

    // Each finished edit below goes to notifyVisualSettingsChange(true); only the dial's value
    // changes go out live, and only while dialDrag is set.
    connect(ui->visualZoneComboBox, &QComboBox::currentTextChanged, this, &Visual::zoneChanged);
    for (QPushButton* button : {ui->playForwardButton, ui->playBackwardButton, ui->pingPongButton})
        connect(button, &QPushButton::clicked, this, &Visual::playModeChanged);
    connect(ui->visualNoTSpinBox, &QSpinBox::valueChanged, this, &Visual::playTimesChanged);
    connect(ui->fullSequenceCheckBox, &QCheckBox::stateChanged, this, &Visual::fullSequenceChanged);
    connect(ui->visualRotationLineEdit, &QLineEdit::editingFinished, this, &Visual::rotationLineEditEditingFinished);
    connect(ui->visualRotationDial, &QCustomDial::sliderPressed, this, &Visual::rotationDialSliderPressed);
    connect(ui->visualRotationDial, &QCustomDial::valueChanged, this, &Visual::rotationDialSliderValueChanaged);
    connect(ui->visualRotationDial, &QCustomDial::sliderReleased, this, &Visual::rotationDialSliderReleased);
    connect(ui->visualShapeComboBox, &QComboBox::currentIndexChanged, this, &Visual::shapeComboBoxIndexChanged);
    connect(ui->patternTextLineEdit, &QLineEdit::editingFinished, this, &Visual::textLineEditEditingFinished);
    connect(ui->fontComboBox, &QComboBox::currentIndexChanged, this, &Visual::fontComboBoxIndexChanged);
    // Hover help comes through eventFilter; the destructor removes the same set of filters.
    for (QWidget* control : watched()) control->installEventFilter(this);
    // Starts empty, disabled and with control signals blocked until the first fill.
    clear();
    relayout();
}

Visual::~Visual() {
    for (QWidget* control : watched()) control->removeEventFilter(this);
}

// Everything that fill enables and clear disables, and whose signals blockControlSignals switches
// together; the swatches inside the colour list are not part of it.
std::vector<QWidget*> Visual::controls() const {
    return {ui->playForwardButton,   ui->playBackwardButton,  ui->pingPongButton,       ui->visualZoneComboBox,
            ui->visualNoTSpinBox,    ui->fullSequenceCheckBox, ui->visualRotationLineEdit, ui->visualRotationDial,
            ui->visualShapeComboBox, ui->visualColorsListWidget, ui->patternTextLineEdit, ui->fontComboBox};
}

// Controls that get the hover-help event filter; the colour list is not among them.
std::vector<QWidget*> Visual::watched() const {
    return {ui->playForwardButton,  ui->playBackwardButton,    ui->pingPongButton,     ui->visualNoTSpinBox,
            ui->visualZoneComboBox, ui->patternTextLineEdit,   ui->fontComboBox,       ui->visualRotationLineEdit,
            ui->visualRotationDial, ui->visualShapeComboBox,   ui->fullSequenceCheckBox};
}

void Visual::blockControlSignals(bool block) {
    for (QWidget* control : controls()) control->blockSignals(block);
}

// ---------------------------------------------------------------- events

void Visual::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case CueSettings:
    case CueVisualSettingsRestored:
        if (auto cue = std::dynamic_pointer_cast<CueSettingsEvent>(event)) fill(*cue);
        break;
    case CueLayerOccupancy:
        if (auto occupied = std::dynamic_pointer_cast<GenericIdEvent<bool>>(event)) {
            // blockSignals returns the previous state, which is put back afterwards: the check
            // change posts no command, and a panel blocked by clear stays blocked.
            const bool blocked = ui->fullSequenceCheckBox->blockSignals(true);
            ui->fullSequenceCheckBox->setChecked(occupied->getData());
            ui->fullSequenceCheckBox->blockSignals(blocked);
        }
        break;
    case CueSelectionChanged:
        if (auto ids = std::dynamic_pointer_cast<GenericListEvent<long long>>(event)) {
            // Zero or one selected cue only re-lays the rows; two or more empty and disable the
            // panel.
            if (ids->getList().size() < 2)
                relayout();
            else
                clear();
        }
        break;
    case CueSelectionCleared:
        clear();
        break;
    default:
        break;
    }
}

void Visual::fill(CueSettingsEvent& event) {
    // Signals stay blocked for the whole fill, so setting the controls from the event posts no
    // change back.
    blockControlSignals(true);
    const VisualSettingsDto& visual = event.getVisualSettings();
    const PatternSettingsDto& pattern = event.getPatternSettings();
    cueId = event.getElementId();
    // Kept as the old side of the next change and as the base for the fields the controls do not
    // show.
    visualSettings = visual;
    patternSettings = pattern;
    // The plug-in's shape pictures are read once, below, and not kept: the
    // stored settings (and the undo commands made from them) keep the names.
    std::vector<ShapeItem> shapeNames;
    // Only the names are kept here; the event's bitmaps are still read below through pattern.
    for (const ShapeItem& shape : pattern.getShapes()) shapeNames.emplace_back(shape.getName(), nullptr);
    patternSettings.setShapes(shapeNames);

    // Any play mode other than ping-pong or backward shows as forward.
    QPushButton* mode = ui->playForwardButton;
    if (visual.getPlayMode() == PLAY_MODE_PING_PONG) mode = ui->pingPongButton;
    if (visual.getPlayMode() == PLAY_MODE_BACKWARD) mode = ui->playBackwardButton;
    mode->setChecked(true);
    ui->visualNoTSpinBox->setValue(visual.getPlayTimes());
    ui->fullSequenceCheckBox->setChecked(visual.isLayerOccupied());
    // The full-sequence row is shown only when the cue can fill its layer; relayout reads that
    // visibility.
    setShown({ui->fullSequenceCheckBox, ui->fullSequenceLabel}, visual.isCanFillLayer());
    fillZones();

    const bool rotation = pattern.isRotationSupported();
    setShown({ui->visualRotationLabel, ui->visualDegreeLabel, ui->visualRotationLineEdit, ui->visualRotationDial},
             rotation);
    if (rotation) {
        const int degrees = degreesOf(pattern.getRotation());
        ui->visualRotationLineEdit->setText(QString::number(degrees));
        ui->visualRotationDial->setValue(static_cast<float>(degrees));
    }
    // relayout starts from fixed positions each time, so repeating it after each section gives the
    // same layout as one call at the end, for the same visibility and list height.
    relayout();

    setShown({ui->visualShapeLabel, ui->visualShapeComboBox}, pattern.isShapeSupported());
    std::vector<Shape> shown;
    for (size_t i = 0; i < pattern.getShapes().size(); ++i) {
        const ShapeItem& shape = pattern.getShapes()[i];
        const QString name = QString::fromStdString(shape.getName());
        // An event bitmap gives a 32 by 32 icon; without one, the icon of the previous shape at
        // the same index is reused when its name matches, and otherwise the item has no icon.
        QImage image = shape.getBitmap() ? BitmapImage::copy(*shape.getBitmap()) : QImage();
        QIcon icon;
        if (!image.isNull())
            icon = QIcon(QPixmap::fromImage(
                image.scaled(kShapeIconSide, kShapeIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        else if (i < shapes.size() && shapes[i].name == name)
            icon = shapes[i].icon;  // settings from an undo carry the names only
        shown.push_back({name, icon});
    }
    // Replaces the kept shapes so that the next fill can reuse these icons.
    shapes = shown;
    ui->visualShapeComboBox->clear();
    for (const Shape& shape : shapes) ui->visualShapeComboBox->addItem(shape.icon, shape.name);
    ui->visualShapeComboBox->setCurrentIndex(pattern.getShape());
    relayout();

    fillColors();
    relayout();

    const bool text = pattern.isTextSupported();
    setShown({ui->patternTextLabel, ui->patternFontLabel, ui->patternTextLineEdit, ui->fontComboBox}, text);
    fillFonts();
    // Read as UTF-8, matching the toUtf8 conversion in notifyVisualSettingsChange.
    ui->patternTextLineEdit->setText(QString::fromUtf8(pattern.getText().c_str()));
    relayout();

    // Controls in hidden rows are enabled too; setShown alone decides what is visible.
    for (QWidget* control : controls()) control->setEnabled(true);
    ui->fullSequenceLabel->setEnabled(true);
    relayout();
    blockControlSignals(false);
}

// Each zone's id is stored as item data and read back by notifyVisualSettingsChange; its name
// doubles as the tooltip.
void Visual::fillZones() {
    ui->visualZoneComboBox->clear();
    for (const OptionsItem& zone : visualSettings.getZones()) {
        const QString name = QString::fromStdString(zone.getName());
        ui->visualZoneComboBox->addItem(name, zone.getId());
        ui->visualZoneComboBox->setItemData(ui->visualZoneComboBox->count() - 1, name, Qt::ToolTipRole);
    }
    const QString zoneName = QString::fromStdString(visualSettings.getZoneName());
    // No stored zone name selects the first zone, or none when the list is empty. A name that is
    // not found gives index -1, and a later edit then sends an empty zone name and id 0.
    if (zoneName.isEmpty())
        ui->visualZoneComboBox->setCurrentIndex(ui->visualZoneComboBox->count() > 0 ? 0 : -1);
    else
        ui->visualZoneComboBox->setCurrentIndex(
            ui->visualZoneComboBox->findText(zoneName, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void Visual::fillColors() {
    // Clamped to 0..64: a script reporting 100 colours gets 64 swatches, and zero or a negative
    // count hides the colour row.
    const int count = std::clamp(patternSettings.getColorsNumberSupported(), 0, kMostColors);
    setShown({ui->visualColorLabel, ui->visualColorsListWidget}, count > 0);
    emptyColorList();
    const std::vector<int>& values = patternSettings.getColors();
    for (int i = 0; i < count; ++i) {
        auto* swatch = new VisualColorsItem(this, static_cast<unsigned long>(i));
        // A script that reports more colours than the cue holds starts the rest white.
        swatch->setColor(i < static_cast<int>(values.size()) ? static_cast<unsigned int>(values[i]) : 0xFFFFFFFFu);
        auto* item = new QListWidgetItem(ui->visualColorsListWidget);
        item->setSizeHint(QSize(0, kSwatchHeight));
        ui->visualColorsListWidget->setItemWidget(item, swatch);
        // Each change to a swatch's colour posts an undoable change through the overload that
        // takes no argument.
        connect(swatch, &VisualColorsItem::colorChanged, this,
                static_cast<void (Visual::*)()>(&Visual::notifyVisualSettingsChange));
        swatches.push_back(swatch);
    }
    // Grows with the swatches up to five, so 3 swatches give 3 * 25 + 5 = 80 pixels; six or more
    // use 155 and scroll. relayout reads this height.
    ui->visualColorsListWidget->setFixedHeight(count < kScrollingSwatches ? count * kSwatchHeight + 5
                                                                          : kScrollingListHeight);
}

void Visual::emptyColorList() {
    // Disconnected and forgotten before the list is cleared, so old swatches post nothing and
    // notifyVisualSettingsChange no longer reads their colours.
    for (VisualColorsItem* swatch : swatches) disconnect(swatch, nullptr, this, nullptr);
    swatches.clear();
    ui->visualColorsListWidget->clear();
}

// A stored font name that is not in the list selects the first font, so the next text edit sends
// that first font's name.
void Visual::fillFonts() {
    ui->fontComboBox->clear();
    const QString wanted = QString::fromStdString(patternSettings.getFontName());
    int selected = 0;
    int index = 0;
    for (const std::string& font : patternSettings.getFonts()) {
        const QString name = QString::fromStdString(font);
        ui->fontComboBox->addItem(name);
        if (name == wanted) selected = index;
        ++index;
    }
    if (ui->fontComboBox->count() > 0) ui->fontComboBox->setCurrentIndex(selected);
}

void Visual::clear() {
    for (QWidget* control : controls()) control->setEnabled(false);
    ui->fullSequenceLabel->setEnabled(false);
    // Blocked until the next fill: an empty panel posts nothing.
    blockControlSignals(true);
    // Every optional row is shown again, so relayout places the empty panel with all rows; the
    // next fill hides whatever the cue lacks.
    setShown({ui->fullSequenceCheckBox, ui->fullSequenceLabel, ui->patternTextLabel, ui->patternFontLabel,
              ui->patternTextLineEdit, ui->fontComboBox, ui->visualColorLabel, ui->visualColorsListWidget,
              ui->visualShapeLabel, ui->visualShapeComboBox, ui->visualRotationLabel, ui->visualDegreeLabel,
              ui->visualRotationLineEdit, ui->visualRotationDial},
             true);
    // An id of 0 marks that no cue is shown.
    cueId = 0;
    // One swatch high, so the empty colour row keeps a place in relayout.
    ui->visualColorsListWidget->setFixedHeight(kSwatchHeight);
    uncheckAll(playModeGroup.get());
    ui->visualZoneComboBox->clear();
    ui->visualNoTSpinBox->setValue(1);
    ui->fullSequenceCheckBox->setChecked(false);
    ui->visualRotationLineEdit->clear();
    ui->visualRotationDial->setValue(0);
    ui->visualShapeComboBox->clear();
    shapes.clear();
    ui->patternTextLineEdit->clear();
    ui->fontComboBox->clear();
    emptyColorList();
    relayout();
}

// Puts the text, font and rotation rows at y 115 and the shape and colour rows at the top of the
// right column, then walks the left column with y as the next free row. Each shown row pushes the
// rows below it down by one kRowHeight. For example, with full sequence and text shown, font
// hidden, rotation and shape shown and a list 80 high: text goes to 150, rotation to 185 and shape
// to 220, y becomes 255, and since 255 + 80 passes 291 the colour list moves to the right column
// at 77.
void Visual::relayout() {
    QWidget* textLabel = ui->patternTextLabel;
    QWidget* fontLabel = ui->patternFontLabel;
    QWidget* rotationLabel = ui->visualRotationLabel;
    QWidget* shapeLabel = ui->visualShapeLabel;
    const std::vector<QWidget*> textRow = {ui->patternTextLabel, ui->patternTextLineEdit};
    const std::vector<QWidget*> fontRow = {ui->patternFontLabel, ui->fontComboBox};
    const std::vector<QWidget*> rotationRow = {ui->visualRotationLabel, ui->visualRotationLineEdit,
                                               ui->visualDegreeLabel, ui->visualRotationDial};
    for (const std::vector<QWidget*>* row : {&textRow, &fontRow, &rotationRow})
        for (QWidget* widget : *row) moveY(widget, 115);
    // The degree label and the dial sit a few pixels above the row and move with it through shift.
    moveY(ui->visualDegreeLabel, 113);
    moveY(ui->visualRotationDial, 110);
    shapeLabel->move(275, 10);
    ui->visualShapeComboBox->move(390, 1);
    ui->visualColorLabel->move(275, 8);
    ui->visualColorsListWidget->move(390, 7);

    int y = 115;
    // The full-sequence row takes the first left slot at 115, so the text, font and rotation rows
    // begin one row lower at 150.
    if (!ui->fullSequenceLabel->isHidden()) {
        shift(textRow, kRowHeight);
        shift(fontRow, kRowHeight);
        shift(rotationRow, kRowHeight);
        y = 150;
    }
    if (!textLabel->isHidden()) {
        y += kRowHeight;
        shift(fontRow, kRowHeight);
        shift(rotationRow, kRowHeight);
    }
    if (!fontLabel->isHidden()) {
        y += kRowHeight;
        shift(rotationRow, kRowHeight);
    }
    if (!rotationLabel->isHidden()) y += kRowHeight;
    const bool shapeShown = !shapeLabel->isHidden();
    if (shapeShown) {
        // Into the left column when it fits there, else it stays on the right.
        if (y + kRowHeight <= kPanelBottom) {
            shapeLabel->move(3, y + 9);
            ui->visualShapeComboBox->move(120, y);
        }
        y += kRowHeight;
    }
    const int listHeight = ui->visualColorsListWidget->height();
    // When a shape is shown and the list would overrun, the list goes to the right column below
    // the shape. Otherwise, if it fits, it joins the left column 20 below the shape row, or
    // directly at y when there is no shape; when neither holds, it stays at the top right.
    if (shapeShown && y + listHeight >= kPanelBottom + 2) {
        ui->visualColorLabel->move(275, 80);
        ui->visualColorsListWidget->move(390, 77);
    } else if (y + listHeight <= kPanelBottom) {
        const int below = shapeShown ? 20 : 0;
        ui->visualColorLabel->move(3, y + below + 2);
        ui->visualColorsListWidget->move(120, y + below);
    }
}

// ---------------------------------------------------------------- edits

void Visual::notifyVisualSettingsChange() { notifyVisualSettingsChange(true); }

void Visual::notifyVisualSettingsChange(bool undoable) {
    // Starts from the received settings so that fields without a control, such as the zone list,
    // pass through; when neither of the other play buttons is checked, the mode is forward.
    VisualSettingsDto visual(visualSettings);
    if (ui->playBackwardButton->isChecked())
        visual.setPlayMode(PLAY_MODE_BACKWARD);
    else if (ui->pingPongButton->isChecked())
        visual.setPlayMode(PLAY_MODE_PING_PONG);
    else
        visual.setPlayMode(PLAY_MODE_FORWARD);
    visual.setPlayTimes(static_cast<uint16_t>(ui->visualNoTSpinBox->value()));
    visual.setLayerOccupied(ui->fullSequenceCheckBox->isChecked());
    visual.setZoneName(ui->visualZoneComboBox->currentText().toStdString());
    // The zone id comes from the item data stored by fillZones; with no current item it is 0.
    visual.setZoneId(ui->visualZoneComboBox->currentData().toLongLong());

    // Only what the script supports is taken from the controls: the others
    // show nothing of this cue.
    PatternSettingsDto pattern(patternSettings);
    if (patternSettings.isRotationSupported())
        pattern.setRotation(rotationOf(static_cast<int>(ui->visualRotationDial->value())));
    // With no shape selected, index -1, the received shape stays.
    if (patternSettings.isShapeSupported() && ui->visualShapeComboBox->currentIndex() >= 0)
        pattern.setShape(ui->visualShapeComboBox->currentIndex());
    if (patternSettings.isTextSupported()) {
        pattern.setText(ui->patternTextLineEdit->text().toUtf8().toStdString());
        if (ui->fontComboBox->count() > 0) pattern.setFontName(ui->fontComboBox->currentText().toStdString());
    }
    // When there are no swatches, the received colours stay.
    if (!swatches.empty()) {
        std::vector<int> colors;
        for (VisualColorsItem* swatch : swatches) colors.push_back(static_cast<int>(swatch->getColor()));
        pattern.setColors(colors);
    }

    if (undoable) {
        // An edit that changes nothing, such as leaving the text field untouched, posts no
        // command. The stored settings are not updated here and remain the old side until a fill
        // replaces them.
        if (samePlay(visual, visualSettings) && samePattern(pattern, patternSettings)) return;
        postCommand(new ChangeVisualSettingsCommand(cueId, visualSettings, visual, patternSettings, pattern));
    } else {
        // A live change goes straight to the engine, with no comparison and no undo entry.
        auto live = new CueSettingsEvent(SetCueVisualSettings, cueId);
        live->setVisualSettings(visual);
        live->setPatternSettings(pattern);
        EnginePost::post(live);
    }
}

void Visual::zoneChanged(QString) { notifyVisualSettingsChange(true); }
void Visual::playModeChanged() { notifyVisualSettingsChange(true); }
void Visual::playTimesChanged(int) { notifyVisualSettingsChange(true); }
void Visual::shapeComboBoxIndexChanged(int) { notifyVisualSettingsChange(true); }
void Visual::textLineEditEditingFinished() { notifyVisualSettingsChange(true); }
void Visual::fontComboBoxIndexChanged(int) { notifyVisualSettingsChange(true); }

void Visual::fullSequenceChanged(int) {
    const long long cue = cueId;
    notifyVisualSettingsChange(true);
    // Selected again, so that the grid and the selected-visual preview show it.
    EnginePost::post(new GenericListEvent<long long>(SelectedCuesChanged, {cue}));
}

void Visual::rotationLineEditEditingFinished() {
    // dialDrag is false here, so the dial's own valueChanged from this setValue posts nothing; one
    // undoable change follows.
    ui->visualRotationDial->setValue(static_cast<float>(ui->visualRotationLineEdit->text().toInt()));
    notifyVisualSettingsChange(true);
}

void Visual::rotationDialSliderPressed() {
    // The rotation as received before the drag becomes the old side of the command posted at
    // release.
    savedRotation = patternSettings.getRotation();
    dialDrag = true;
}

void Visual::rotationDialSliderValueChanaged(int value) {
    // Value changes outside a drag, including the one set by rotationLineEditEditingFinished, post
    // nothing.
    if (!dialDrag) return;
    ui->visualRotationLineEdit->setText(QString::number(value, 'g', 6));
    notifyVisualSettingsChange(false);
}

void Visual::rotationDialSliderReleased() {
    dialDrag = false;
    // A fill during the drag may have replaced the stored rotation with a dragged value; restoring
    // the one saved at the press keeps the command's old side at the angle from before the drag.
    patternSettings.setRotation(savedRotation);
    notifyVisualSettingsChange(true);
}

// ---------------------------------------------------------------- help

QString Visual::helpText(QObject* control) const {
    if (control == ui->playForwardButton) return tr("Play the selected cue forward.");
    if (control == ui->playBackwardButton) return tr("Play the selected cue backwards.");
    if (control == ui->pingPongButton) return tr("Play the selected cue forward and backwards (ping-pong).");
    if (control == ui->visualNoTSpinBox) return tr("Select the number of plays for the selected visual.");
    if (control == ui->visualZoneComboBox) return tr("Choose the zone for the selected visual.");
    if (control == ui->patternTextLineEdit) return tr("Click to enter text to be displayed in selected cue.");
    if (control == ui->fontComboBox) return tr("Click to select font for the entered text.");
    if (control == ui->visualRotationLineEdit)
        return tr("Click to enter rotation angle in degrees for the selected cue.");
    if (control == ui->visualRotationDial)
        return tr("Rotate the knob to set the rotation angle in degrees for the selected cue.");
    if (control == ui->visualShapeComboBox) return tr("Click to choose a shape to be displayed in the selected cue.");
    // Any other object gets an empty help text.
    return QString();
}

bool Visual::eventFilter(QObject* watchedObject, QEvent* event) {
    // The check box has no help, and leaving it keeps the help shown.
    if (watchedObject != ui->fullSequenceCheckBox && (HoverHelp::isEnter(event) || HoverHelp::isLeave(event))) {
        // Only the watched controls get help, and the filter passes every event on to QWidget
        // unchanged.
        const std::vector<QWidget*> list = watched();
        if (std::find(list.begin(), list.end(), watchedObject) != list.end())
            HoverHelp::follow(event, helpText(watchedObject));
    }
    return QWidget::eventFilter(watchedObject, event);
}

// Paints only the styled background; the paint event itself is unused.
void Visual::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
