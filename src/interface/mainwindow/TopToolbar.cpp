/*
 * Drives the main window's toolbars. It wires the form's actions to slots that post engine events,
 * builds the zoom selector and the status widgets of the right-hand bar, and shows or hides
 * actions and separators for each mode. A mode change goes through changeMode, which posts the
 * leave signal of the old mode, switches the stacked page and posts the entry events of the new
 * one; the stored mode also drives the previous and next buttons. Bus events are handed to the GUI
 * thread, where they either redraw the icons from the application's state or record the canvas
 * size that the canvas size dialog then starts from. The hover slots and the event filter feed
 * HoverHelp.
 */
#include "mainwindow/TopToolbar.h"

#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolBar>

#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/GuiThreadListener.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "common/ResizeCanvasCommand.h"
#include "controllers/TrellNetSelectionMode.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "mainwindow/MicControlWidget.h"
#include "mainwindow/PerformanceStatusWidget.h"
#include "mainwindow/TrellNetStatusWidget.h"
#include "model/Application.h"
#include "model/ControlMappingTypes.h"
#include "model/SizeF.h"
#include "model/VisualDimension.h"
#include "sequence/SequenceGridSize.h"
#include "ui_MainWindow.h"

namespace {

// The zoom steps in percent, each shown as "<percent> %".
const int kZoomPercents[] = {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 115, 125,
                             150, 175, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000};
// Index 9 of the table is 100, so the selector starts at 100 %.
const int kDefaultZoomIndex = 9;

const char* const kZoomStyleSheet =
    "color : #c4c4c6;background-color : #3C3C3B;selection-background-color : gray;margin-top: 0px;"
    "margin-bottom: 0px;border: 1px solid black; font: 14px; font-weight : bold;";

const char* const kToolbarIcons = ":/Icons/Icons/Toolbar/";

// Picks the active or idle picture: toolbarIcon(true, "latch") gives
// ":/Icons/Icons/Toolbar/latch-active.png", and toolbarIcon(false, "latch") gives the same path
// ending in latch.png.
QIcon toolbarIcon(bool active, const char* name) {
    return QIcon(QString(kToolbarIcons) + name + (active ? "-active.png" : ".png"));
}

}  // namespace

// placeStatusWidgets creates the three status widgets and the logo label, so it must run before
// their listeners are added to the bus and before the logo gets its filter.
TopToolbar::TopToolbar(Ui::MainWindow* mainForm) : QObject(nullptr), form(mainForm) {
    connectActions();

    // Every bar gets 48 x 45 icons except the second mode bar, whose buttons are 63 wide.
    const QSize iconSize(48, 45);
    form->toolBarLeft->setIconSize(iconSize);
    form->toolBarRight->setIconSize(iconSize);
    form->toolBarMode1->setIconSize(iconSize);
    form->toolBarZoom->setIconSize(iconSize);
    form->toolBarMode2->setIconSize(QSize(63, 45));

    buildZoomSelector();
    placeStatusWidgets();

    auto& bus = T_StaticSingleton<EventBus>::Instance();
    bus.addListener(trellNetStatus->getEventListener());
    bus.addListener(performanceStatus->getEventListener());
    bus.addListener(micControl->getEventListener());

    // The four bars are kept as QPointers, so the destructor removes the filter only from bars
    // that are still alive; the zoom bar gets no filter.
    logoLabel->installEventFilter(this);
    for (QToolBar* bar : {form->toolBarLeft, form->toolBarMode1, form->toolBarMode2, form->toolBarRight}) {
        bar->installEventFilter(this);
        filteredBars << bar;
    }

    form->actionNoOutput->setChecked(true);
}

// A QPointer whose widget is gone yields null, and deleting null does nothing, so the two deletes
// below free only widgets that still exist.
TopToolbar::~TopToolbar() {
    if (logoLabel) logoLabel->removeEventFilter(this);
    for (const QPointer<QToolBar>& bar : filteredBars)
        if (bar) bar->removeEventFilter(this);
    // The other status widgets and the labels go with the toolbar that holds them.
    delete trellNetStatus.data();
    delete spacer.data();
}

PerformanceStatusWidget* TopToolbar::getPerformanceStatusWidget() const { return performanceStatus; }
TrellNetStatusWidget* TopToolbar::getTrellNetStatusWidget() const { return trellNetStatus; }
MicControlWidget* TopToolbar::getMicControlWidget() const { return micControl; }

// Clicks go to slots that post engine events; the mapping toggles receive the checked flag of
// triggered, and the others ignore it. The zoom buttons' hover help is connected here, and the
// rest of the hover help goes through the table below.
void TopToolbar::connectActions() {
    connect(form->actionShowGrid, &QAction::triggered, this, &TopToolbar::activateGrid);
    connect(form->actionSnapToGrid, &QAction::triggered, this, &TopToolbar::snapToGrid);
    connect(form->actionCanvasSize, &QAction::triggered, this, &TopToolbar::showCanvasSizeDialog);
    connect(form->actionCropToSelectedDevices, &QAction::triggered, this, &TopToolbar::cropCanvasToSelection);
    connect(form->actionModePrevious, &QAction::triggered, this, &TopToolbar::previousMode);
    connect(form->actionModeNext, &QAction::triggered, this, &TopToolbar::nextMode);
    connect(form->actionMappingMode, &QAction::triggered, this, &TopToolbar::mappingMode);
    connect(form->actionProgrammingMode, &QAction::triggered, this, &TopToolbar::programmingMode);
    connect(form->actionPerformanceMode, &QAction::triggered, this, &TopToolbar::performanceMode);
    connect(form->actionEditSequence, &QAction::triggered, this, &TopToolbar::toggleSequenceCellEditingMode);
    connect(form->actionKeyboardMapping, &QAction::triggered, this, &TopToolbar::toggleKeyboardMappingMode);
    connect(form->actionMidiMapping, &QAction::triggered, this, &TopToolbar::toggleMidiMappingMode);
    connect(form->actionDmxMapping, &QAction::triggered, this, &TopToolbar::toggleDmxMappingMode);
    connect(form->actionOscMapping, &QAction::triggered, this, &TopToolbar::toggleOscMappingMode);
    connect(form->actionSharedDeckMapping, &QAction::triggered, this, &TopToolbar::toggleSharedDeckMapping);
    connect(form->actionLatchOnOff, &QAction::triggered, this, &TopToolbar::toggleLatchMode);
    connect(form->actionZoomOut, &QAction::triggered, this, &TopToolbar::zoomOutPressed);
    connect(form->actionZoomOut, &QAction::hovered, this, &TopToolbar::showZoomOutHelp);
    connect(form->actionZoomIn, &QAction::triggered, this, &TopToolbar::zoomInPressed);
    connect(form->actionZoomIn, &QAction::hovered, this, &TopToolbar::showZoomInHelp);
    connect(form->actionSolidColourOutput, &QAction::triggered, this, &TopToolbar::solidColorOutputPressed);
    connect(form->actionFlashingOutput, &QAction::triggered, this, &TopToolbar::flashingOutputPressed);

    // Pairs each action with the slot that shows its hover text; the loop below connects each
    // action's hovered signal to that slot.
    const std::pair<QAction*, void (TopToolbar::*)()> help[] = {
        {form->actionMappingMode, &TopToolbar::showMappingModeHelp},
        {form->actionProgrammingMode, &TopToolbar::showProgrammingModeHelp},
        {form->actionPerformanceMode, &TopToolbar::showPerformanceModeHelp},
        {form->actionLeftPaneOnOff, &TopToolbar::showLeftPaneOnOffActionHelp},
        {form->actionLatchOnOff, &TopToolbar::showLatchOnOffActionHelp},
        {form->actionUnlockMode, &TopToolbar::showUnlockModeActionHelp},
        {form->actionEditSequence, &TopToolbar::showEditSequenceActionHelp},
        {form->actionKeyboardMapping, &TopToolbar::showKeyboardMappingActionHelp},
        {form->actionMidiMapping, &TopToolbar::showMidiMappingActionHelp},
        {form->actionDmxMapping, &TopToolbar::showDmxMappingActionHelp},
        {form->actionSharedDeckMapping, &TopToolbar::showSharedDeckMappingActionHelp},
        {form->actionOscMapping, &TopToolbar::showOscMappingActionHelp},
        {form->actionModePrevious, &TopToolbar::showPreviousModeActionHelp},
        {form->actionModeNext, &TopToolbar::showNextModeActionHelp},
        {form->actionSnapToGrid, &TopToolbar::showSnapToGridActionHelp},
        {form->actionShowGrid, &TopToolbar::showToggleGridActionHelp},
        {form->actionCanvasSize, &TopToolbar::showCanvasSizeActionHelp},
        {form->actionCropToSelectedDevices, &TopToolbar::showCropToSelectionActionHelp},
        {form->actionSolidColourOutput, &TopToolbar::showSolidColorOutputActionHelp},
        {form->actionFlashingOutput, &TopToolbar::showFlashingOutputActionHelp},
    };
    for (const auto& [action, slot] : help) connect(action, &QAction::hovered, this, slot);
}

void TopToolbar::buildZoomSelector() {
    // Built without a parent; inserting it into the zoom bar gives the bar ownership of it.
    zoomSelector = new QComboBox();
    zoomSelector->setEditable(false);
    // Each item shows "<percent> %" and keeps the bare percent as its data, which updateZoom reads
    // back.
    for (int percent : kZoomPercents) zoomSelector->addItem(QString::number(percent) + " %", percent);
    zoomSelector->setCurrentIndex(kDefaultZoomIndex);
    form->toolBarZoom->insertWidget(form->actionZoomOut, zoomSelector);
    zoomSelector->setStyleSheet(kZoomStyleSheet);
    zoomSelector->setMinimumSize(100, 40);
    // Connected only now, so that building the selector posts no zoom.
    connect(zoomSelector, &QComboBox::currentIndexChanged, this,
            [this](int index) { updateZoom(zoomSelector->itemText(index)); });
}

// Each widget is inserted before the one placed just before it, so the right bar is built from
// right to left. With the separators added further down, it ends, ahead of the form's
// previous-mode action, as: separator, mic icon, mic meter, separator, performance status,
// separator, TrellNet status, separator, spacer, logo.
void TopToolbar::placeStatusWidgets() {
    spacer = new QWidget();
    // Expanding, so it takes the free width between the status widgets and the logo.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    trellNetStatus = new TrellNetStatusWidget(nullptr);
    performanceStatus = new PerformanceStatusWidget(nullptr);
    micControl = new MicControlWidget(nullptr);
    // Only the logo label is created with the right bar as its parent; the other widgets get their
    // parent when insertWidget places them.
    logoLabel = new QLabel(form->toolBarRight);
    logoLabel->setPixmap(QPixmap(":/Icons/Icons/zandrel_logo.png"));
    micIconLabel = new QLabel();
    micIconLabel->setPixmap(QPixmap(":/Icons/Icons/Toolbar/mic-icon.png"));

    QToolBar* right = form->toolBarRight;
    QAction* logoAction = right->insertWidget(form->actionModePrevious, logoLabel);
    QAction* spacerAction = right->insertWidget(logoAction, spacer);
    QAction* separatorBeforeSpacer = right->insertSeparator(spacerAction);
    QAction* trellNetAction = right->insertWidget(separatorBeforeSpacer, trellNetStatus);
    QAction* performanceAction = right->insertWidget(trellNetAction, performanceStatus);
    separatorBeforePerformanceStatus = right->insertSeparator(performanceAction);
    micControlAction = right->insertWidget(separatorBeforePerformanceStatus, micControl);
    micIconAction = right->insertWidget(micControlAction, micIconLabel);

    // The separators are stored in members; setToolbarsForMode shows or hides the left-pane,
    // latch, unlock, edit-sequence and keyboard-mapping ones.
    separatorBeforeCanvasSize = form->toolBarMode1->insertSeparator(form->actionCanvasSize);
    separatorBeforeSolidColourOutput = form->toolBarMode1->insertSeparator(form->actionSolidColourOutput);
    separatorBeforeLeftPane = form->toolBarMode2->insertSeparator(form->actionLeftPaneOnOff);
    separatorBeforeLatch = form->toolBarMode2->insertSeparator(form->actionLatchOnOff);
    separatorBeforeUnlock = form->toolBarMode2->insertSeparator(form->actionUnlockMode);
    separatorBeforeEditSequence = form->toolBarMode2->insertSeparator(form->actionEditSequence);
    separatorBeforeKeyboardMapping = form->toolBarMode2->insertSeparator(form->actionKeyboardMapping);
    separatorRightStart = right->insertSeparator(micIconAction);
    // This separator is not kept in a member, so no mode hides it.
    right->insertSeparator(trellNetAction);
    separatorZoomStart = form->toolBarZoom->insertSeparator(form->actionZoomIn);
}

Signal* TopToolbar::getSubscribedSignals() {
    // The array is static, so the returned pointer stays valid after the call; the count is set to
    // 4 on every call.
    static Signal signalList[] = {RefreshToolbar, ControlMappingModeChanged, CanvasResized, SharedMappingChanged};
    subscribedSignalsCount = static_cast<int>(std::size(signalList));
    return signalList;
}

// The lambda holds its own copy of the shared pointer, which keeps the event alive until
// handleEvent runs.
void TopToolbar::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    // The icons are widgets' state: change them on the GUI thread only.
    runOnGuiThread(this, [this, event] { handleEvent(event); });
}

void TopToolbar::handleEvent(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case RefreshToolbar:
    // These three signals only redraw the icons from the application's state.
    case ControlMappingModeChanged:
    case SharedMappingChanged:
        updateToolbarIcons();
        break;
    case CanvasResized:
        // The size is kept so the canvas size dialog opens with the current size; an event of
        // another type under this signal is ignored.
        if (auto resized = std::dynamic_pointer_cast<GenericIdEvent<SizeF>>(event)) {
            canvasWidth = resized->getData().width;
            canvasHeight = resized->getData().height;
        }
        break;
    default:
        break;
    }
}

// The mode switch -----------------------------------------------------------

void TopToolbar::changeMode(unsigned short newMode) {
    // Indexed by the mode being left: 0 mapping, 1 programming, 2 performance.
    static const Signal leaving[] = {MappingModeLeft, ProgrammingModeLeft, PerformanceModeLeft};
    // Rejecting anything above 2 keeps mode within the three entries of leaving. A request for the
    // current mode is not rejected and posts its leave and entry events again, though
    // setToolbarsForMode disables the current mode's button.
    if (newMode > 2) return;
    // A field of the page being left may hold a typed value not yet confirmed:
    // it is finished now, while that page's mode still takes the edit.
    QWidget* page = form->stackedWidget->currentWidget();
    // Only a focus inside the page being left is cleared; focus elsewhere, for example in a
    // toolbar, is left alone.
    QWidget* focus = QApplication::focusWidget();
    if (page && focus && page->isAncestorOf(focus)) focus->clearFocus();
    // Every handler of the leave signal has run before the mode changes (posting is synchronous).
    EnginePost::post(leaving[mode]);
    mode = newMode;
    setToolbarsForMode(mode);
    // The stacked page index is the mode number.
    form->stackedWidget->setCurrentIndex(mode);
    switch (mode) {
    case 0:
        EnginePost::post(MappingModeEntered);
        break;
    case 1: {
        // Entering programming mode posts DeactivatePerformance first, then the entry event, then
        // the sequence grid's divider and cell size taken from the SequenceGridSize singleton.
        EnginePost::post(DeactivatePerformance);
        EnginePost::post(ProgrammingModeEntered);
        const SequenceGridSize& grid = T_StaticSingleton<SequenceGridSize>::Instance();
        EnginePost::post(new GenericEvent<VisualDimension>(
            SequenceGridDimensions,
            VisualDimension(grid.getCellNumberDivider(), grid.getCellWidth(), grid.getCellHeight())));
        break;
    }
    default:
        EnginePost::post(PerformanceModeEntered);
        break;
    }
    // Posted last, after the entry events, carrying the new mode number.
    EnginePost::post(new GenericEvent<int>(ApplicationModeChanged, mode));
}

// In mapping (0) the first mode bar and the zoom bar show, the mic is hidden, and the left-pane,
// latch and unlock separators are set visible. In programming (1) the second mode bar shows, but
// its six performance buttons and the edit-sequence and keyboard-mapping separators are hidden. In
// performance (2) those buttons and separators show, and so does the right bar's leading
// separator. Left pane, lock, unlock and OSC stay hidden in every mode, and the current mode's
// button is disabled.
void TopToolbar::setToolbarsForMode(unsigned short current) {
    const bool mapping = current == 0;
    const bool programming = current == 1;
    const bool performance = current == 2;
    form->toolBarMode1->setVisible(mapping);
    form->toolBarZoom->setVisible(mapping);
    form->toolBarMode2->setVisible(!mapping);
    form->actionMappingMode->setEnabled(!mapping);
    form->actionProgrammingMode->setEnabled(!programming);
    form->actionPerformanceMode->setEnabled(!performance);
    for (QAction* action : {form->actionLatchOnOff, form->actionEditSequence, form->actionKeyboardMapping,
                            form->actionMidiMapping, form->actionDmxMapping, form->actionSharedDeckMapping})
        action->setVisible(performance);
    for (QAction* action :
         {form->actionLeftPaneOnOff, form->actionLockMode, form->actionUnlockMode, form->actionOscMapping})
        action->setVisible(false);
    micIconAction->setVisible(!mapping);
    micControlAction->setVisible(!mapping);
    separatorRightStart->setVisible(performance);
    separatorBeforePerformanceStatus->setVisible(true);
    for (QAction* separator : {separatorBeforeLeftPane, separatorBeforeLatch, separatorBeforeUnlock})
        separator->setVisible(mapping);
    for (QAction* separator : {separatorBeforeEditSequence, separatorBeforeKeyboardMapping})
        separator->setVisible(!programming);
}

// Stops at the ends: previous does nothing from mapping (0), and next, below, does nothing from
// performance (2).
void TopToolbar::previousMode() {
    if (mode > 0) changeMode(mode - 1);
}

void TopToolbar::nextMode() {
    if (mode < 2) changeMode(mode + 1);
}

void TopToolbar::mappingMode() { changeMode(0); }
void TopToolbar::programmingMode() { changeMode(1); }
void TopToolbar::performanceMode() { changeMode(2); }

// Toggles and icons ---------------------------------------------------------

void TopToolbar::activateGrid() { EnginePost::post(ToggleShowGrid); }
// These slots post only the toggle; the icons follow the application's state when
// updateToolbarIcons runs, for example on RefreshToolbar.
void TopToolbar::snapToGrid() { EnginePost::post(ToggleSnapToGrid); }
void TopToolbar::micOnOff() { EnginePost::post(ToggleMicrophone); }
void TopToolbar::toggleSequenceCellEditingMode() { EnginePost::post(ToggleSequenceCellEditingMode); }
void TopToolbar::toggleLatchMode() { EnginePost::post(ToggleLatchMode); }
void TopToolbar::cropCanvasToSelection() { EnginePost::post(CropCanvasRequested); }

// The button's own check state is not used: the application holds the truth.
void TopToolbar::toggleKeyboardMappingMode(bool) { toggleControlMappingMode(CONTROL_MAPPING_MODE_KEYBOARD); }
void TopToolbar::toggleMidiMappingMode(bool) { toggleControlMappingMode(CONTROL_MAPPING_MODE_MIDI); }
void TopToolbar::toggleDmxMappingMode(bool) { toggleControlMappingMode(CONTROL_MAPPING_MODE_DMX); }
void TopToolbar::toggleOscMappingMode(bool) { toggleControlMappingMode(CONTROL_MAPPING_MODE_OSC); }

// Pressing the active kind turns mapping off, and any other press switches to that kind. Keyboard
// pressed while keyboard mapping is on posts NONE; pressed while MIDI is on, it posts KEYBOARD.
// Without an application the current mode counts as NONE.
void TopToolbar::toggleControlMappingMode(int kind) {
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    const int current = application ? application->getControlMappingMode() : CONTROL_MAPPING_MODE_NONE;
    const auto next = static_cast<ControlMappingMode>(current == kind ? CONTROL_MAPPING_MODE_NONE : kind);
    EnginePost::post(new GenericEvent<ControlMappingMode>(SetControlMappingMode, next));
    // The icons are redrawn from the application's state right after the post.
    updateToolbarIcons();
}

void TopToolbar::toggleSharedDeckMapping(bool) {
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    // Posts the opposite of the application's shared flag under id 0; without an application the
    // flag counts as off, so true is posted.
    const bool shared = application && application->getSharedMapping();
    EnginePost::post(new GenericIdEvent<bool>(SetSharedMapping, 0, !shared));
    updateToolbarIcons();
}

// Every icon is derived from the application's state, so the same call serves both the toggles
// here and the bus events; with no application the icons stay as they are.
void TopToolbar::updateToolbarIcons() {
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    if (!application) return;
    form->actionSnapToGrid->setIcon(toolbarIcon(application->getSnapToGrid(), "snap-to-grid"));
    form->actionShowGrid->setIcon(toolbarIcon(application->getShowGrid(), "show-grid"));
    form->actionEditSequence->setIcon(toolbarIcon(application->getSequenceCellEditingMode(), "edit"));
    form->actionLatchOnOff->setIcon(toolbarIcon(application->getLatchMode(), "latch"));
    const int mappingMode = application->getControlMappingMode();
    // The learn-dialog modes keep whatever the four buttons show.
    if (mappingMode >= CONTROL_MAPPING_MODE_NONE && mappingMode <= CONTROL_MAPPING_MODE_OSC) {
        form->actionKeyboardMapping->setIcon(toolbarIcon(mappingMode == CONTROL_MAPPING_MODE_KEYBOARD, "keyboard"));
        form->actionMidiMapping->setIcon(toolbarIcon(mappingMode == CONTROL_MAPPING_MODE_MIDI, "midi"));
        form->actionDmxMapping->setIcon(toolbarIcon(mappingMode == CONTROL_MAPPING_MODE_DMX, "dmx"));
        form->actionOscMapping->setIcon(toolbarIcon(mappingMode == CONTROL_MAPPING_MODE_OSC, "osc"));
    }
    // Shared deck mapping uses the dmx pictures, showing dmx-active.png while mapping is shared.
    form->actionSharedDeckMapping->setIcon(toolbarIcon(application->getSharedMapping(), "dmx"));
}

// Output selection ----------------------------------------------------------

void TopToolbar::solidColorOutputPressed() {
    // Solid and flashing each pass the other as the button to uncheck.
    outputSelectionPressed(form->actionSolidColourOutput, form->actionFlashingOutput, SELECTION_MODE_SOLID);
}

void TopToolbar::flashingOutputPressed() {
    outputSelectionPressed(form->actionFlashingOutput, form->actionSolidColourOutput, SELECTION_MODE_FLASHING);
}

// Qt has already flipped the pressed button; the two buttons exclude each other.
void TopToolbar::outputSelectionPressed(QAction* pressed, QAction* other, int checkedMode) {
    // Solid pressed while flashing is on unchecks flashing and posts SOLID; solid pressed again is
    // unchecked by Qt and posts NONE.
    other->setChecked(false);
    const auto selection = static_cast<TrellNetSelectionMode>(pressed->isChecked() ? checkedMode : SELECTION_MODE_NONE);
    EnginePost::post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, selection));
}

// Zoom and canvas size ------------------------------------------------------

void TopToolbar::zoomInPressed() {
    // Changing the index fires the selector's currentIndexChanged, which posts the zoom. At the
    // last step (1000 %), and in the slot below at the first step (10 %), nothing changes.
    const int index = zoomSelector->currentIndex();
    if (index + 1 < zoomSelector->count()) zoomSelector->setCurrentIndex(index + 1);
}

void TopToolbar::zoomOutPressed() {
    const int index = zoomSelector->currentIndex();
    if (index > 0) zoomSelector->setCurrentIndex(index - 1);
}

void TopToolbar::updateZoom(const QString& text) {
    // A step's percent is its item's data; any other text is read up to its
    // first blank or percent sign, where atoi stops.
    const int step = zoomSelector ? zoomSelector->findText(text) : -1;
    // "150 %" is found at step 12 and posts 1.5; "75 %" is no step, so atoi reads 75 and 0.75 is
    // posted.
    const int percent = step >= 0 ? zoomSelector->itemData(step).toInt() : std::atoi(text.toLatin1().constData());
    EnginePost::post(new GenericIdEvent<double>(ZoomChanged, 0, percent / 100.0));
}

void TopToolbar::showCanvasSizeDialog() {
    // The dialog starts from the size last received through CanvasResized; a rejected dialog
    // changes nothing.
    canvasSizeDialog.setModal(true);
    canvasSizeDialog.setCanvasSize(canvasWidth, canvasHeight);
    if (ModalDialogs::exec(&canvasSizeDialog) != QDialog::Accepted) return;
    const SizeF entered = canvasSizeDialog.getCanvasSize();
    // The dialog reads anything but a number as 0; a canvas needs a positive size.
    if (entered.width <= 0 || entered.height <= 0) {
        // A width or height that is not positive only shows this message, and nothing is posted.
        ModalDialogs::information(nullptr, tr("Canvas size"),
                                  tr("The canvas width and height must be numbers greater than 0."));
        return;
    }
    // The command carries both the current size and the entered size.
    postCommand(new ResizeCanvasCommand(canvasWidth, canvasHeight, entered.width, entered.height));
}

// Hover help ----------------------------------------------------------------

bool TopToolbar::eventFilter(QObject* watched, QEvent* event) {
    // Entering the logo or leaving any of the four filtered bars clears the hover text; returning
    // false lets every event go on to its widget.
    const bool overLogo = watched == logoLabel.data() && HoverHelp::isEnter(event);
    const bool offToolbar = HoverHelp::isLeave(event) &&
                            (watched == form->toolBarLeft || watched == form->toolBarMode1 ||
                             watched == form->toolBarMode2 || watched == form->toolBarRight);
    if (overLogo || offToolbar) HoverHelp::show(QString());
    return false;
}

// Each hover slot shows its text through HoverHelp; tr lets the texts follow the installed
// catalogue.
void TopToolbar::showMappingModeHelp() { HoverHelp::show(tr("Switch to LED mapping mode.")); }
void TopToolbar::showProgrammingModeHelp() { HoverHelp::show(tr("Switch to programming mode.")); }
void TopToolbar::showPerformanceModeHelp() { HoverHelp::show(tr("Switch to performance mode.")); }
void TopToolbar::showLeftPaneOnOffActionHelp() {
    HoverHelp::show(tr("Remove left vertical pane (browser and preview)."));
}
void TopToolbar::showLatchOnOffActionHelp() {
    HoverHelp::show(
        tr("Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. "));
}
void TopToolbar::showUnlockModeActionHelp() {
    HoverHelp::show(tr("Lock the currently active mode. No changes and editing possible when locked."));
}
void TopToolbar::showEditSequenceActionHelp() { HoverHelp::show(tr("Enable/disable sequence editing.")); }
void TopToolbar::showKeyboardMappingActionHelp() {
    HoverHelp::show(tr("Activate/deactivate keyboard mapping. Alphanumeric keys and their combinations with Alt and "
                       "Ctrl keys are allowed."));
}
void TopToolbar::showMidiMappingActionHelp() { HoverHelp::show(tr("Activate/deactivate MIDI mapping.")); }
void TopToolbar::showDmxMappingActionHelp() { HoverHelp::show(tr("Activate/deactivate DMX mapping.")); }
void TopToolbar::showSharedDeckMappingActionHelp() {
    HoverHelp::show(tr("Activate/deactivate shared deck mapping."));
}
void TopToolbar::showOscMappingActionHelp() { HoverHelp::show(tr("Activate/deactivate OSC mapping.")); }
void TopToolbar::showPreviousModeActionHelp() { HoverHelp::show(tr("Switch to previous mode.")); }
void TopToolbar::showNextModeActionHelp() { HoverHelp::show(tr("Switch to next mode.")); }
void TopToolbar::showSnapToGridActionHelp() { HoverHelp::show(tr("Snap to grid.")); }
void TopToolbar::showToggleGridActionHelp() { HoverHelp::show(tr("Show/hide grid.")); }
void TopToolbar::showCanvasSizeActionHelp() { HoverHelp::show(tr("Change the canvas size.")); }
void TopToolbar::showCropToSelectionActionHelp() {
    HoverHelp::show(tr("Crop canvas to selected devices or to all mapped devices if no device is selected."));
}
void TopToolbar::showSolidColorOutputActionHelp() {
    HoverHelp::show(tr("Solid color output. All mapped devices will display solid color."));
}
void TopToolbar::showNoOutputActionHelp() {
    HoverHelp::show(tr("No output. No picture will be sent to mapped devices."));
}
void TopToolbar::showFlashingOutputActionHelp() {
    HoverHelp::show(tr("Flashing output. Mapped devices will blink."));
}
// These two are connected to the zoom actions' hovered signals in connectActions, outside the
// table.
void TopToolbar::showZoomInHelp() { HoverHelp::show(tr("Click to zoom in the canvas.")); }
void TopToolbar::showZoomOutHelp() { HoverHelp::show(tr("Click to zoom out the canvas.")); }
