/*
 * Builds and runs the application's main window from the designer form. The constructor first
 * creates the engine controllers, panels, dialogs and preview players. It registers them all on
 * the shared event bus before bus().start(), and only then wires the shortcuts, event filters,
 * style sheets and the control-taken overlay. receiveEvent takes engine events by signal and
 * routes them to the undo stack, the title, the dialogs and the layout code. Dialogs are filled by
 * posting a request event before they run modally. closeEvent stops event handling and stores the
 * window geometry, the splitter states and the current page. applyApplicationGeometry reads them
 * back.
 */
#include "QuillamapInterface.h"

#include <limits>
#include <vector>

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QResizeEvent>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QShortcut>
#include <QStatusBar>
#include <QUndoCommand>
#include <QUndoStack>

#include "QuillamapInterfaceEventListener.h"
#include "ui_MainWindow.h"
#include "common/CommandEvent.h"
#include "common/FontAdjust.h"
#include "common/GuiThreadListener.h"
#include "common/KeyboardLayout.h"
#include "common/MainInterfaceHelp.h"
#include "common/ModalDialogs.h"
#include "common/ProgramStartup.h"
#include "common/StyleSheetLoader.h"
#include "controllers/ApplicationPreferencesEvent.h"
#include "controllers/BpmController.h"
#include "controllers/ControllerEvents.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/FileSystemController.h"
#include "controllers/InputController.h"
#include "controllers/KeyMappingsController.h"
#include "controllers/MappingController.h"
#include "controllers/MappingPlaybackController.h"
#include "controllers/OutputPlaybackController.h"
#include "controllers/ProgrammingModeController.h"
#include "controllers/ProjectController.h"
#include "controllers/SelectedVisualPlaybackController.h"
#include "controllers/StartupController.h"
#include "controllers/TrellNetController.h"
#include "core/EventBus.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "dialog/EditKeyMappingTemplateDialog.h"
#include "dialog/LoadKeyMappingTemplateDialog.h"
#include "dialog/Preferences.h"
#include "dialog/ProjectsDialog.h"
#include "dialog/SaveKeyMappingTemplateDialog.h"
#include "dialog/AboutDialog.h"
#include "dialog/EditMappingsDialog.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MicControlWidget.h"
#include "mainwindow/PerformanceStatusWidget.h"
#include "mainwindow/TrellNetStatusWidget.h"
#include "mapping/MappingViewEventListener.h"
#include "mapping/TrellForceNodesViewEventListener.h"
#include "mapping/TrellNetDevicesModelEventListener.h"
#include "mapping/TrellNetDevicesModelFilterEventListener.h"
#include "mapping/TrellNetDevicesViewEventListener.h"
#include "preview/VideoPlayerEventListener.h"
#include "sequence/SequenceGridEventListener.h"
#include "sequence/SequenceMenuEventListener.h"
#include "visuallistwidget/VisualActionsWidgetEventListener.h"
#include "visualsettings/EffectWidgetListener.h"
#include "visualsettings/MixingEventListener.h"
#include "visualsettings/VisualEventListener.h"
#include "zone/ZoneListWidgetEventListener.h"
#include "mainwindow/TopToolbar.h"
#include "mapping/CreateDevice.h"
#include "mapping/DeviceProperties.h"
#include "mapping/TrellNetDevicesModel.h"
#include "mapping/TrellNetDevicesModelFilter.h"
#include "mapping/mappingscene.h"
#include "deck/PerformanceMode.h"
#include "performance/EffectControlPanel.h"
#include "preview/VideoPlayer.h"
#include "visualsettings/EffectListWidgetListener.h"
#include "model/Application.h"
#include "model/ApplicationGeometry.h"
#include "model/Message.h"
#include "services/AudioInputServiceWrapper.h"
#include "services/NotebridgeWrapper.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

// Shorthands for the T_StaticSingleton instances the window talks through.
EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }
ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// QSettings key for the stacked widget's page index. It is written on save and read back on apply
// with a default of 1, through modeNumber.
const char* const kApplicationModeKey = "applicationMode";
// The splitters whose positions the user keeps between runs; the form's sixth
// one ("splitter") is not among them.
// Each is stored under its object name.
QSplitter* Ui::MainWindow::* const kStoredSplitters[] = {
    &Ui::MainWindow::mpConnectedDevicesMappingAreaSplitter, &Ui::MainWindow::pmBrowseVisualSequenceAreaSplitter,
    &Ui::MainWindow::pmBrowserSelectedVisualPreviewSplitter, &Ui::MainWindow::pmSequnceGridSettingsOutputPreviewSplitter,
    &Ui::MainWindow::pmSettingsOutputPreviewSplitter};

// The engine's signals of one preview player: what it posts and what it hears.
struct PreviewPlayerSignals {
    // Field order matters: createPreviewPlayers fills this struct with a braced list, so each
    // signal lands by position. heard holds the signals the player's listener is subscribed to on
    // the bus.
    Signal frameReady, playState, playStateChanged, seekStart, seek, seekEnd, resize;
    std::vector<Signal> heard;
};

using ControllerEvents::as;

// A stored or requested mode for the switch, which refuses anything but 0, 1
// and 2; a number out of range must not wrap into one of them.
unsigned short modeNumber(int mode) {
    // For example, 65538 cast straight would become 2, a valid mode; here it becomes 65535, and so
    // do -1 and 3.
    return mode < 0 || mode > 2 ? std::numeric_limits<unsigned short>::max() : static_cast<unsigned short>(mode);
}

// The explicit size needs no terminator and keeps any zero bytes inside the string.
QString fromEngine(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Engine controllers are made once, kept by the window and registered at once.
template <typename T, typename... Arguments>
std::shared_ptr<T> makeRegistered(Arguments... arguments) {
    // The controller is on the bus before the caller stores it.
    auto controller = std::make_shared<T>(arguments...);
    bus().addListener(controller);
    return controller;
}

}  // namespace

// setupUi must run before anything touches ui's widgets. All listeners are registered before
// bus().start(), and shortcuts, filters and style sheets come after it.
QuillamapInterface::QuillamapInterface(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()) {
    devicesModel = new TrellNetDevicesModel();
    devicesModelFilter = new TrellNetDevicesModelFilter();
    // This creates every widget the form declares; every later ui-> access depends on it.
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);

    deviceProperties = makeGuiShared<DeviceProperties>(ui.get());
    createDevice = makeGuiShared<CreateDevice>(ui.get());
    effectControlPanel = makeGuiShared<EffectControlPanel>(ui.get(), this);
    // It is parented to the window but deleted explicitly in the destructor, after which undo and
    // redo find it null.
    undoStack = new QUndoStack(this);
    // This is the window's own listener, registered last in registerPanels and detached first in
    // the destructor.
    eventListener = std::make_shared<QuillamapInterfaceEventListener>(this);
    mainMenu = makeGuiShared<MainMenu>(ui.get(), this);
    topToolbar = makeGuiShared<TopToolbar>(ui.get());
    projectsDialog = std::make_shared<ProjectsDialog>(this);
    saveKeyMappingTemplateDialog = std::make_shared<SaveKeyMappingTemplateDialog>(this);
    loadKeyMappingTemplateDialog = std::make_shared<LoadKeyMappingTemplateDialog>(this);
    editKeyMappingTemplateDialog = std::make_shared<EditKeyMappingTemplateDialog>(this);
    preferences = std::make_shared<Preferences>(this);

    bpmController = makeRegistered<BpmController>();
    createPreviewPlayers();
    registerPanels();
    // Needs devicesModel and devicesModelFilter, which are created at the top, before setupUi.
    connectDevicesList();
    registerListener(devicesModel->getEventListener());
    registerListener(devicesModelFilter->getEventListener());
    registerListener(ui->mpZonesListWidget->getEventListener());
    registerListener(preferences);
    registerListener(projectsDialog);
    registerListener(saveKeyMappingTemplateDialog);
    registerListener(loadKeyMappingTemplateDialog);
    registerListener(editKeyMappingTemplateDialog);
    registerListener(ui->pmEffects->getEventListener());
    auto effectList = ui->pmEffects->getEffectListEventListener();
    // The effect list reports its current effect under CueEffectChanged.
    effectList->setCurrentEffectSignal(CueEffectChanged);
    registerListener(effectList);
    registerListener(ui->pfEffectList->getEventListener());
    registerListener(ui->pmFilesAction->getEventListener());
    registerListener(ui->pmVideosAction->getEventListener());
    registerListener(ui->pmPatternsAction->getEventListener());
    // The programming page shows "Visuals" and "Mixing" only.
    ui->pmVisualSettingsTabs->removeTab(2);

    // These controllers join the bus after the panels and dialogs; initMappingMode then adds the
    // mapping playback controller.
    programmingModeController = makeRegistered<ProgrammingModeController>();
    startupController = makeRegistered<StartupController>();
    inputController = makeRegistered<InputController>();
    mappingController = makeRegistered<MappingController>();
    trellNetController = makeRegistered<TrellNetController>();
    projectController = makeRegistered<ProjectController>();
    fileSystemController = makeRegistered<FileSystemController>();
    keyMappingsController = makeRegistered<KeyMappingsController>();
    initMappingMode();

    // The page makes and registers the performance controller and both decks' controllers.
    performanceMode = makeGuiShared<PerformanceMode>(ui.get());
    registerListener(performanceMode);
    ui->pfDeckAManualButton->setFocus(Qt::OtherFocusReason);

    // The start-up controller does the engine's start-up work here.
    bus().start();

    ui->pfDeckBBanks->setCurrentBank(1);
    ui->pmPatterns->loadPatterns();
    ui->pmVideos->loadVideos();
    // Each action bar forwards to the list it belongs to: files, patterns and videos.
    ui->pmFilesAction->setVisualActionListener(ui->pmFiles);
    ui->pmPatternsAction->setVisualActionListener(ui->pmPatterns);
    ui->pmVideosAction->setVisualActionListener(ui->pmVideos);

    // Ctrl+Z and Ctrl+Y go through undo and redo, which ignore a step while another is running.
    // Alt+Right and Alt+Left step the toolbar's mode.
    undoShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undoShortcut, &QShortcut::activated, this, &QuillamapInterface::undo);
    redoShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    connect(redoShortcut, &QShortcut::activated, this, &QuillamapInterface::redo);
    nextModeShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(nextModeShortcut, &QShortcut::activated, topToolbar.get(), &TopToolbar::nextMode);
    previousModeShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(previousModeShortcut, &QShortcut::activated, topToolbar.get(), &TopToolbar::previousMode);
    // UniqueConnection makes a repeated connect of the same pair fail instead of doubling each
    // zoom step.
    connect(ui->pageMappingMode, &MappingMode::canvasZoomIn, topToolbar.get(), &TopToolbar::zoomInPressed,
            Qt::UniqueConnection);
    connect(ui->pageMappingMode, &MappingMode::canvasZoomOut, topToolbar.get(), &TopToolbar::zoomOutPressed,
            Qt::UniqueConnection);

    // The window filters these widgets' events. eventFilter hands each event to help and may
    // swallow tooltips.
    QWidget* watched[] = {ui->pmBrowsingLeft, ui->pmSelectedVisualPreviewVideoSurface, ui->pmOutputPreviewVideoSurface,
                          ui->pmOutputPreviewSlider, ui->pmSelectedVisualPreviewSlider};
    for (QWidget* widget : watched) widget->installEventFilter(this);
    // Events filtered before this line skip help, because eventFilter checks it for null.
    help = new MainInterfaceHelp(ui.get(), this);

    StyleSheetLoader(this).loadStyleSheets();
    connectForm();
    // The performance shortcuts start set; DisableMenuShortcuts and RestoreMenuShortcuts toggle
    // them later.
    setPerformanceShortcuts(true);
    // Audio input starts only when the service exists; the destructor stops it under the same
    // check.
    if (auto audio = services().getAudioInputService()) audio->start();
    // Until this runs, resizeEvent reaches placeControlTakenFrame, which returns early while the
    // frame is null.
    createControlTakenOverlay();
    // Tells Qt the window paints every pixel itself, so the background is not erased before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// help goes first and is set to null, so an event reaching eventFilter during the rest of the
// teardown skips it.
QuillamapInterface::~QuillamapInterface() {
    delete help;
    help = nullptr;
    // Events still queued for the window are dropped from here on.
    eventListener->detach();
    if (auto audio = services().getAudioInputService()) audio->stop();
    // Drops every connection that has this window as sender, including the two control-taken
    // signals, before the objects behind them go.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    // Nulling undoStack makes undo and redo, which test it, return if they are reached later.
    delete undoStack;
    undoStack = nullptr;
    delete undoShortcut;
    delete redoShortcut;
    delete nextModeShortcut;
    delete previousModeShortcut;
    // The list shows the filter: it lets go of it when the filter goes.
    delete devicesModelFilter;
    // The model goes after the filter that takes it as its source model.
    delete devicesModel;
}

// Every listener the window owns, or finds in the form, reaches the bus through this. Preview
// players instead subscribe to chosen signals through connectPreviewPlayer.
void QuillamapInterface::registerListener(const std::shared_ptr<EventListener>& listener) {
    bus().addListener(listener);
}

namespace {

// The player is given the seven signals it posts, then added to the bus for the signals in heard
// only, passed as a count and an array.
void connectPreviewPlayer(VideoPlayer& player, const PreviewPlayerSignals& with) {
    player.setFrameReadySignal(with.frameReady);
    player.setPlayStateSignal(with.playState);
    player.setPlayStateChangedSignal(with.playStateChanged);
    player.setSeekStartSignal(with.seekStart);
    player.setSeekSignal(with.seek);
    player.setSeekEndSignal(with.seekEnd);
    player.setResizeSignal(with.resize);
    std::vector<Signal> heard = with.heard;
    bus().addListener(player.getEventListener(), static_cast<int>(heard.size()), heard.data());
}

}  // namespace

void QuillamapInterface::createPreviewPlayers() {
    outputPlaybackController = makeRegistered<OutputPlaybackController>(300, 200);
    outputPreviewPlayer = makeGuiShared<VideoPlayer>(ui->pmOutputPreviewVideoSurfaceArea, ui->pmOutputPreviewVideoSurface,
                                                     ui->pmOutputPreviewControls, ui->pmOutputPreviewSlider, nullptr, -1);
    // The braced list fills PreviewPlayerSignals by position: OutputPreviewFrame becomes
    // frameReady, OutputPreviewPlayCommand becomes playState, OutputPreviewPlayState becomes
    // playStateChanged, and so on. The player then hears OutputPreviewFrame,
    // OutputPreviewPlayState and ProgrammingModeEntered.
    connectPreviewPlayer(*outputPreviewPlayer,
                         {OutputPreviewFrame, OutputPreviewPlayCommand, OutputPreviewPlayState, OutputPreviewSeekStart,
                          OutputPreviewSeek, OutputPreviewSeekEnd, OutputPreviewResized,
                          // The controller reports a sequence played to its end and a new project as stopped.
                          {OutputPreviewFrame, OutputPreviewPlayState, ProgrammingModeEntered}});
    // The output preview starts with looping off; the selected-visual preview below starts with it
    // on.
    ui->pmOutputPreviewControls->getLoopButton()->setChecked(false);

    selectedVisualPlaybackController = makeRegistered<SelectedVisualPlaybackController>(280, 180);
    selectedVisualPreviewPlayer = makeGuiShared<VideoPlayer>(
        ui->pmSelectedVisualPreviewVideoSurfaceArea, ui->pmSelectedVisualPreviewVideoSurface,
        ui->pmSelectedVisualPreviewControls, ui->pmSelectedVisualPreviewSlider, nullptr, -1);
    // Same layout as the output player, with the VisualPreview signals in each position.
    connectPreviewPlayer(*selectedVisualPreviewPlayer,
                         {VisualPreviewFrame, VisualPreviewPlayCommand, VisualPreviewPlayState, VisualPreviewSeekStart,
                          VisualPreviewSeek, VisualPreviewSeekEnd, VisualPreviewResized,
                          {VisualPreviewFrame, VisualPreviewPlayState, ProgrammingModeEntered}});
    ui->pmSelectedVisualPreviewControls->getLoopButton()->setChecked(true);
}

void QuillamapInterface::registerPanels() {
    registerListener(ui->visual->getEventListener());
    registerListener(ui->mixing->getEventListener());
    registerListener(mainMenu);
    registerListener(topToolbar);
    registerListener(deviceProperties);
    registerListener(createDevice);
    registerListener(effectControlPanel);
    registerListener(ui->mpMappingView->getEventListener());
    registerListener(ui->pmSequenceGrid->getEventListener());
    registerListener(ui->pmSequenceMenu->getEventListener());
    // The window's own listener is registered last among the panels.
    registerListener(eventListener);
}

void QuillamapInterface::connectDevicesList() {
    // The devices view is given the filter, not the model: the filter wraps devicesModel, and the
    // search field's signals drive it.
    devicesModelFilter->setSourceModel(devicesModel);
    ui->mpListDevices->setModel(devicesModelFilter);
    registerListener(ui->mpListDevices->getEventListener());
    TrellNetDeviceSearchField* search = ui->mpTrellNetDevicesSearchField;
    connect(search, &TrellNetDeviceSearchField::filterChanged, devicesModelFilter, &TrellNetDevicesModelFilter::setFilter);
    connect(search, &TrellNetDeviceSearchField::showTrellForceDevices, devicesModelFilter,
            &TrellNetDevicesModelFilter::showTrellForceDevices);
    connect(search, &TrellNetDeviceSearchField::showStandaloneDevices, devicesModelFilter,
            &TrellNetDevicesModelFilter::showStandaloneDevices);
    // The filter in turn selects rows in the devices view and marks devices filtered out in the
    // mapping scene.
    connect(devicesModelFilter, &TrellNetDevicesModelFilter::invokeSelectDevice, ui->mpListDevices,
            &TrellNetDevicesView::selectDevice);
    connect(devicesModelFilter, &TrellNetDevicesModelFilter::setDeviceFilteredOut, ui->mpMappingView->getScene(),
            &MappingScene::setDeviceFilteredOut);
    // The TrellForce nodes list toggles whether the filter shows its node devices.
    connect(ui->connectedNodesList, &TrellForceNodesView::setTrellForceNodeDevicesVisible, devicesModelFilter,
            &TrellNetDevicesModelFilter::trellForceNodeDevicesVisibilityChanged);
}

void QuillamapInterface::initMappingMode() {
    // The page is given the form before the mapping size is read.
    ui->pageMappingMode->initialize(ui.get());
    int width = 0;
    int height = 0;
    // Without the TrellNet service the error is traced, but the mapping playback controller is
    // still made, with width and height both 0.
    if (auto trellNet = services().getTrellNetService()) {
        height = trellNet->getMappingHeight();
        width = trellNet->getMappingWidth();
    } else {
        trace().UserError("QuillamapInterface::initMappingMode: TrellNetService is not loaded.");
    }
    mappingPlaybackController = makeRegistered<MappingPlaybackController>(width, height);
    registerListener(ui->connectedNodesList->getEventListener());
}

void QuillamapInterface::connectForm() {
    connect(ui->mpAddDeviceButton, &QPushButton::clicked, ui->mpMappingView, &MappingView::addDeviceWithButton);
    connect(ui->mpAddZoneButton, &QPushButton::clicked, ui->mpMappingView, &MappingView::addZone);
    // The view's own zoom signals use plain connections, unlike the canvas zoom signals connected
    // in the constructor.
    connect(ui->mpMappingView, &MappingView::zoomIn, topToolbar.get(), &TopToolbar::zoomInPressed);
    connect(ui->mpMappingView, &MappingView::zoomOut, topToolbar.get(), &TopToolbar::zoomOutPressed);
}

// While a deck learns a control mapping its arrow keys are taken by the
// mapping, so the performance buttons give theirs up meanwhile.
void QuillamapInterface::setPerformanceShortcuts(bool set) {
    // An empty QKeySequence removes a shortcut. With set true, Left and Right go to the balance
    // buttons, Down to beat detect and Up to tap beat.
    ui->pfDeckBalanceLeftArrowButton->setShortcut(set ? QKeySequence(Qt::Key_Left) : QKeySequence());
    ui->pfDeckBalanceRightArrowButton->setShortcut(set ? QKeySequence(Qt::Key_Right) : QKeySequence());
    ui->pfBeatDetectButton->setShortcut(set ? QKeySequence(Qt::Key_Down) : QKeySequence());
    ui->pfTapBeatButton->setShortcut(set ? QKeySequence(Qt::Key_Up) : QKeySequence());
}

void QuillamapInterface::createControlTakenOverlay() {
    // The frame starts hidden with an empty label. showFeedbackMessage fills and shows it, or
    // hides it, through the two call signals.
    controlTakenFrame = new QFrame(this);
    controlTakenFrame->setObjectName("controlTakenFrame");
    controlTakenFrame->setStyleSheet("background-color:lightgray;");
    controlTakenFrame->hide();
    controlTakenLabel = new QLabel(tr(""), controlTakenFrame);
    controlTakenLabel->setObjectName("controlTakenLabel");
    QFont font = controlTakenLabel->font();
    font.setWeight(QFont::Bold);
    controlTakenLabel->setFont(font);
    // Placed for the current window size; resizeEvent places it again on every resize.
    placeControlTakenFrame();
    // Queued when emitted off the GUI thread.
    connect(this, &QuillamapInterface::callShowControlTakenMessage, this,
            &QuillamapInterface::showControlTakenMessage);
    connect(this, &QuillamapInterface::callHideControlTakenMessage, this,
            &QuillamapInterface::hideControlTakenMessage);
}

// alive turns false at the first closeEvent and is never set back here.
bool QuillamapInterface::isAlive() { return alive; }

void QuillamapInterface::undo() {
    if (!undoStack || !undoStack->canUndo() || steppingUndoStack) return;
    // The flag covers the whole step, so a nested undo or redo, or a ClearUndoStack handled during
    // the command's run, is ignored.
    steppingUndoStack = true;
    undoStack->undo();
    steppingUndoStack = false;
}

void QuillamapInterface::redo() {
    if (!undoStack || !undoStack->canRedo() || steppingUndoStack) return;
    // Same guard as undo, sharing one flag, so an undo and a redo cannot nest inside each other.
    steppingUndoStack = true;
    undoStack->redo();
    steppingUndoStack = false;
}

bool QuillamapInterface::eventFilter(QObject* watched, QEvent* event) {
    // Every event of a watched widget goes to help first, whatever happens after.
    if (help) help->handleEvent(watched, event);
    if (event->type() == QEvent::ToolTip) {
        auto application = services().getApplication();
        // Returning true swallows the tooltip when the application hides all tooltips; otherwise
        // the base class decides.
        if (application && application->getHideAllTooltips()) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void QuillamapInterface::keyPressEvent(QKeyEvent* event) { postKey(KeyPressed, *event); }

void QuillamapInterface::keyReleaseEvent(QKeyEvent* event) { postKey(KeyReleased, *event); }

void QuillamapInterface::postKey(Signal signal, const QKeyEvent& event) {
    // Auto-repeats are dropped, so holding a key posts one press and one release. The event
    // carries the unshifted key and the modifier bits as an int.
    if (event.isAutoRepeat()) return;
    // The key, not the character Shift makes of it: the input controller drops
    // the Shift bit and looks up the key's own mapping.
    bus().postEvent(new GenericPairEvent<int, int>(signal, KeyboardLayout::current().unshiftedKey(event),
                                                   static_cast<int>(event.modifiers())));
}

// The overlay is centred across the width and placed a third of the way down, so it moves on each
// resize.
void QuillamapInterface::resizeEvent(QResizeEvent*) { placeControlTakenFrame(); }

void QuillamapInterface::closeEvent(QCloseEvent* event) {
    // A second close finds everything stored already. A window closed before
    // it was ever shown (a stop asked for during the start) holds the form's
    // layout, not the user's: what was stored stays.
    if (alive) {
        // From here receiveEvent ignores every engine event, including any posted in reaction to
        // the save below.
        acceptingEvents = false;
        alive = false;
        // The close is marked as begun before the layout is saved.
        PendingClose::closeBegins();
        if (isVisible()) saveApplicationGeometryAndState();
    }
    // Every close is accepted; only the first one saves.
    event->accept();
}

void QuillamapInterface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's texts bring back its own title; a loaded project keeps its name in it.
        if (!projectName.empty()) updateTitle();
        // Bus listeners hear LanguageChanged after the window's own texts are redone.
        bus().postSignal(LanguageChanged);
    }
    QWidget::changeEvent(event);
}

// Returning nullptr removes the context menu that QMainWindow would otherwise offer for its
// toolbars and docks.
QMenu* QuillamapInterface::createPopupMenu() { return nullptr; }

// Posts the window rectangle to the engine as StoreApplicationGeometry. It then writes each stored
// splitter's state under its object name, plus the current page index, to QSettings.
void QuillamapInterface::saveApplicationGeometryAndState() {
    // A close that saves nothing keeps the stored layout too: the window may
    // be half built around a half-opened project.
    if (PendingClose::writesHeld()) return;
    // geometry() excludes the window frame, matching the setGeometry call in
    // applyApplicationGeometry.
    QRect frame = geometry();
    bus().postEvent(new GenericEvent<ApplicationGeometry>(
        StoreApplicationGeometry, ApplicationGeometry(frame.x(), frame.y(), frame.width(), frame.height())));
    QSettings settings;
    for (auto member : kStoredSplitters) {
        // member points to a splitter member of the form; .* picks that splitter out of ui.
        QSplitter* splitter = ui.get()->*member;
        settings.setValue(splitter->objectName(), splitter->saveState());
    }
    settings.setValue(kApplicationModeKey, ui->stackedWidget->currentIndex());
}

// Reads the same keys saveApplicationGeometryAndState writes. The mode defaults to 1 when never
// stored, and a stored 5 becomes 65535 through modeNumber, which the switch refuses.
void QuillamapInterface::applyApplicationGeometry(const ApplicationGeometry& geometry) {
    setGeometry(geometry.getXPosition(), geometry.getYPosition(), geometry.getWidth(), geometry.getHeight());
    QSettings settings;
    // A missing key gives an empty state, which the splitter refuses: the form's layout stays.
    for (auto member : kStoredSplitters) {
        QSplitter* splitter = ui.get()->*member;
        splitter->restoreState(settings.value(splitter->objectName()).toByteArray());
    }
    topToolbar->changeMode(modeNumber(settings.value(kApplicationModeKey, 1).toInt()));
}

void QuillamapInterface::updateTitle() {
    // The title is the application name and version, followed by " - " and the project name when a
    // project is loaded.
    QString title = QString("%1 %2").arg(kApplicationName, kApplicationVersion);
    if (!projectName.empty()) title += " - " + fromEngine(projectName);
    setWindowTitle(title);
}

// ---------------------------------------------------------------- engine events

void QuillamapInterface::receiveEvent(std::shared_ptr<Event> event) {
    // After the first close, or for a null event, nothing gets through. Cases that need data cast
    // with as<> and skip the event when the cast gives nothing.
    if (!acceptingEvents || !event) return;
    switch (event->getSignal()) {
    case QuitRequested:
        // The layout is saved here on a quit request, and saved again by closeEvent if the window
        // is still alive and visible then.
        saveApplicationGeometryAndState();
        break;
    case ShowMessage:
        showMessage(event);
        break;
    case ShowFeedbackMessage:
        showFeedbackMessage(event);
        break;
    case CurrentProjectName:
        // The event carries the current project's name, which preselects the projects dialog.
        showProjectsDialog(event);
        break;
    case PreferencesLoaded:
        showPreferences(event);
        break;
    case ProjectLoaded:
        if (auto loaded = as<GenericEvent<std::string>>(event)) {
            projectName = loaded->getData();
            updateTitle();
        }
        break;
    case ShowHelpText:
        // A timeout of 0 keeps the help text until another message replaces it.
        if (auto help = as<GenericEvent<std::string>>(event)) statusBar()->showMessage(fromEngine(help->getData()), 0);
        break;
    case ShowLoadKeyMappingDialog:
        showLoadKeyMappingDialog();
        break;
    case ShowSaveKeyMappingDialog:
        showSaveKeyMappingDialog();
        break;
    case EditKeyMappingTemplateRequested:
        showEditKeyMappingDialog(event);
        break;
    case DeployControlMappingResources:
        // Both deploy requests share deployResources; only the signal posted on success and the
        // error text differ.
        deployResources(event, ControlMappingResourcesDeployed,
                        "Application was unable to deploy control mapping resources.");
        break;
    case DeployResources:
        deployResources(event, ResourcesDeployed, "Application was unable to deploy resources.");
        break;
    case PushUndoCommand:
        pushUndoCommand(event);
        break;
    case ClearUndoStack:
        // A step of the stack that selects a sequence (undoing or redoing a
        // deletion) asks for a clear: that would delete the command while it
        // runs, and with it the step back. Only that command is on the stack then.
        if (!steppingUndoStack) undoStack->clear();
        break;
    case Undo:
        undo();
        break;
    case Redo:
        redo();
        break;
    case SwitchApplicationMode:
        if (auto mode = as<GenericEvent<int>>(event))
            topToolbar->changeMode(modeNumber(mode->getData()));
        break;
    case ShowDragHint:
        // Shows or hides the mapping view's drag hint by the event's bool.
        if (auto hint = as<GenericIdEvent<bool>>(event)) ui->mpMappingView->getDragHintLabel()->setVisible(hint->getData());
        break;
    case DisableMenuShortcuts:
        setPerformanceShortcuts(false);
        break;
    case RestoreMenuShortcuts:
        setPerformanceShortcuts(true);
        break;
    case ApplyApplicationGeometry:
        if (auto geometry = as<GenericEvent<ApplicationGeometry>>(event)) applyApplicationGeometry(geometry->getData());
        break;
    default:
        break;
    }
}

void QuillamapInterface::pushUndoCommand(const std::shared_ptr<Event>& event) {
    // An event of another type, or one carrying no command, pushes nothing.
    auto command = as<CommandEvent>(event);
    // The stack owns the command from here and runs its redo at once.
    if (command && command->getCommand()) undoStack->push(command->getCommand());
}

// On success the deployed signal is posted; on failure the failure text is traced as a user error.
void QuillamapInterface::deployResources(const std::shared_ptr<Event>& event, Signal deployed, const char* failure) {
    auto request = as<DeployResourcesEvent>(event);
    // A start stopped for the close writes nothing; the next start unpacks.
    if (!request || PendingClose::writesHeld()) return;
    if (resourcesDeployer.deploy(request->getResourcesArchiveLocation(), request->getResourcesFolderPath()))
        bus().postSignal(deployed);
    else
        trace().UserError(failure);
}

void QuillamapInterface::showMessage(const std::shared_ptr<Event>& event) {
    QString text;
    // Message codes go through the translator, and the two known text keys get fixed words. Any
    // other key or event type leaves text empty, so no dialog opens.
    if (auto message = as<GenericEvent<Message>>(event)) {
        text = enumTranslator.translateMessage(message->getData());
    } else if (auto key = as<GenericEvent<std::string>>(event)) {
        // Two refusals of the programming page come as text keys, not codes:
        // without their words the user's click would seem to do nothing.
        if (key->getData() == "addinlayer.noavailablelayer")
            text = tr("There is no empty layer left for the visual.");
        else if (key->getData() == "addatcursor.noavailablelayer")
            text = tr("No layer has room for the visual at the cursor position.");
    }
    if (text.isEmpty()) return;
    ModalDialogs::information(nullptr, tr("Zandrel Lumivane"), text);
}

void QuillamapInterface::showFeedbackMessage(const std::shared_ptr<Event>& event) {
    auto message = as<GenericEvent<FeedbackMessage>>(event);
    if (!message) return;
    // Emitted rather than called directly, so the overlay's widgets are changed on the GUI thread
    // even when this handler runs elsewhere.
    if (message->getData() == FEEDBACK_MESSAGE_HIDE)
        emit callHideControlTakenMessage();
    else
        emit callShowControlTakenMessage(enumTranslator.translateFeedbackMessage(message->getData()));
}

void QuillamapInterface::showControlTakenMessage(QString text) {
    // The label is placed after setText, so it centres on the new text's width.
    controlTakenLabel->setText(text);
    controlTakenFrame->show();
    controlTakenFrame->raise();
    placeControlTakenLabel();
}

void QuillamapInterface::hideControlTakenMessage() {
    controlTakenLabel->setText("");
    controlTakenFrame->hide();
    placeControlTakenLabel();
}

void QuillamapInterface::placeControlTakenLabel() {
    // For example, with controlTakenWidth 400 and text 120 pixels wide, the label goes at x 140,
    // in a fixed 200 by 20 box 5 pixels down.
    int textWidth = QFontMetrics(controlTakenLabel->font()).boundingRect(controlTakenLabel->text()).width();
    controlTakenLabel->setGeometry((controlTakenWidth - textWidth) / 2, 5, 200, 20);
}

void QuillamapInterface::placeControlTakenFrame() {
    if (!controlTakenFrame) return;
    // For example, a 1200 by 900 window with controlTakenWidth 400 puts the frame at x 400, y 300.
    controlTakenFrame->setGeometry((width() - controlTakenWidth) / 2, height() / 3, controlTakenWidth,
                                   controlTakenHeight);
}

void QuillamapInterface::showPreferences(const std::shared_ptr<Event>& event) {
    auto loaded = as<ApplicationPreferencesEvent>(event);
    auto application = services().getApplication();
    // Needs both the loaded preferences and the application, whose settings fill the dialog.
    if (!loaded || !application) return;
    // The tooltip setting goes into the dialog even when the dialog is already up.
    preferences->setHideTooltipsChecked(loaded->getHideTooltips());
    // When the dialog is not up, it is filled through a ShowPreferences event built from the
    // application's current settings, then run modally.
    if (preferences->isActiveWindow()) return;
    auto* shown = new ApplicationPreferencesEvent(ShowPreferences);
    shown->setHideTooltips(preferences->isHideTooltipsChecked());
    shown->setMidiDisabledDevices(application->getDisabledDevices());
    shown->setMidiChannel(application->isMidiChannel(), application->getMidiChannelValue());
    if (auto midi = services().getNotebridge()) shown->setMidiDevices(midi->getMIDIDeviceNames());
    shown->setUniverse(application->getUniverse());
    shown->setSubnet(application->getSubnet());
    shown->setFramerate(application->getOutputFPS());
    bus().postEvent(shown);
    // The dialog posts what the user applies itself.
    ModalDialogs::exec(preferences.get());
}

namespace {

// Posts the request that fills the dialog, then runs it unless it is already
// up; accepted runs whatever the user chose.
template <typename Accepted>
void runDialog(QDialog& dialog, Event* request, Accepted accepted) {
    // The request is posted before the check, so a dialog that is already up is still refilled.
    // Its signals are unblocked before each run.
    bus().postEvent(request);
    dialog.blockSignals(false);
    if (dialog.isActiveWindow()) return;
    // accepted runs only when the modal run ends with Accepted.
    if (ModalDialogs::exec(&dialog) == QDialog::Accepted) accepted();
}

}  // namespace

void QuillamapInterface::showProjectsDialog(const std::shared_ptr<Event>& event) {
    auto current = as<GenericEvent<std::string>>(event);
    if (!current) return;
    runDialog(*projectsDialog, new GenericEvent<std::string>(ProjectsDialogSelection, current->getData()), [this] {
        // The project chosen in the dialog goes back to the engine as OpenProject.
        bus().postEvent(new GenericEvent<std::string>(OpenProject, projectsDialog->getSelectedProject()));
    });
}

void QuillamapInterface::showLoadKeyMappingDialog() {
    // Both key-mapping template dialogs are filled by a KeyMappingTemplatesChanged event carrying
    // an empty string.
    runDialog(*loadKeyMappingTemplateDialog, new GenericEvent<std::string>(KeyMappingTemplatesChanged, ""), [this] {
        bus().postEvent(new GenericEvent<std::string>(LoadKeyMappingTemplate,
                                                      loadKeyMappingTemplateDialog->getSelectedTemplateName()));
    });
}

void QuillamapInterface::showSaveKeyMappingDialog() {
    runDialog(*saveKeyMappingTemplateDialog, new GenericEvent<std::string>(KeyMappingTemplatesChanged, ""), [this] {
        // The dialog decides which signal carries its result; the template name and description
        // travel as the pair.
        bus().postEvent(new GenericPairEvent<std::string, std::string>(
            saveKeyMappingTemplateDialog->getResultSignal(), saveKeyMappingTemplateDialog->getTemplateName(),
            saveKeyMappingTemplateDialog->getTemplateDescription()));
    });
}

void QuillamapInterface::showEditKeyMappingDialog(const std::shared_ptr<Event>& event) {
    auto request = as<GenericPairEvent<std::string, std::string>>(event);
    if (!request) return;
    // The dialog is filled from the request's two strings; accepting it posts nothing from here.
    runDialog(*editKeyMappingTemplateDialog,
              new GenericPairEvent<std::string, std::string>(EditKeyMappingTemplate, request->getFirst(),
                                                             request->getSecond()),
              [] {});
}
