/*
 * Drives the performance page with two decks, A and B, that feed one output. The constructor finds
 * every page widget by its object name. If any widget is missing it stops early, and `bound` then
 * stays false, so receiveEvent ignores all events. When every widget is found, each deck gets a
 * playback controller, a deck controller and a preview player, all registered on the bus. The
 * output and performance controllers are registered too. Bus events reach receiveEvent, which
 * re-emits most of them as Qt signals connected to this object's own slots. Slots that start from
 * widgets post events back onto the bus.
 */
#include "deck/PerformanceMode.h"

#include <iterator>

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "common/ButtonControlMappingOverlay.h"
#include "common/DialControlMappingOverlay.h"
#include "common/GuiThreadListener.h"
#include "common/QCustomDial.h"
#include "common/QTabWidgetWithBar.h"
#include "common/SliderControlMappingOverlay.h"
#include "common/TabControlMappingOverlay.h"
#include "controllers/ControllerEvents.h"
#include "controllers/DeckController.h"
#include "controllers/DeckPlaybackController.h"
#include "controllers/PerformanceController.h"
#include "controllers/PerformanceOutputPlaybackController.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "deck/BankControlMapping.h"
#include "deck/DeckWidgetEventListener.h"
#include "deck/PageBinding.h"
#include "deck/PerformanceResources.h"
#include "deck/deckwidget.h"
#include "model/Application.h"
#include "model/DeckID.h"
#include "model/VisualEffect.h"
#include "preview/VideoControls.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"
#include "visualsettings/EffectListWidget.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// The signals this page subscribes to, as returned by getSubscribedSignals. PerformanceModeEntered
// is not in this list; the constructor registers a separate listener for it.
Signal pageSignals[] = {BeatsPerMinuteChanged,    ControlMappingModeChanged, SelectControlMappableComponent,
                        BankControlMappings,      ComponentControlMappings,  ToggleControlTriggered,
                        SetValueControlTriggered, BankChange,                BankTabMappingSelected,
                        ClearMappingOverlays,     ShowBankMappingOverlays,   SharedMappingChanged,
                        DeckActivationChanged};

// The players hear their frames; the page has them ask for their sizes on
// entering the mode (see resizePreviews). A deck's player also hears the
// deck's play state: a clip played once to its end shows on the stop button.
Signal deckPreviewSignals[] = {DeckPreviewFrame, DeckPreviewPlayState};
// The output player only hears frames. Its size is requested through resizePreviews.
Signal outputPreviewSignals[] = {PerformanceOutputFrame};

// Preview sizes in pixels, passed to the deck and output playback controllers when they are
// constructed.
const int kDeckPreviewWidth = 300;
const int kDeckPreviewHeight = 200;
const int kOutputPreviewWidth = 400;
const int kOutputPreviewHeight = 200;
// Crossfader value for full deck B; full deck A is 0.
const int kCrossfaderEnd = 255;
// Blink period of the beat lamp in milliseconds, used until the first tempo arrives in
// setBpmValue.
const int kFirstBeatInterval = 250;
// Half a beat, in milliseconds, at a tempo in beats per minute.
const int kHalfBeatMinute = 30000;
// Number of bank overlays per deck; the loops below index them from 0 to 15.
const int kBanks = 16;

const char* const kLampOn =
    "border: none;background:transparent;background-image: url(':/Icons/Icons/Performance/bpm-indicator.png');";
const char* const kLampOff = "border: none;background:transparent;";

}  // namespace

// The widgets of one deck. Their object names differ only by the deck letter.
struct PerformanceMode::Deck {
    DeckWidget* banks = nullptr;
    BankControlMapping* bankMapping = nullptr;
    VideoControls* controls = nullptr;
    VideoSurfaceArea* area = nullptr;
    VideoSurface* surface = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* manual = nullptr;
    QPushButton* sequential = nullptr;
    QPushButton* random = nullptr;
    QPushButton* letter = nullptr;
    QFrame* playModesFrame = nullptr;
};

// Every widget pointer the page uses. The page counts as bound only when all of them were found.
struct PerformanceMode::Widgets {
    QWidget* page = nullptr;
    Deck a;
    Deck b;
    VideoSurfaceArea* outputArea = nullptr;
    VideoSurface* outputSurface = nullptr;
    QSlider* crossfader = nullptr;
    QPushButton* fullALeft = nullptr;
    QPushButton* fullALabel = nullptr;
    QPushButton* fullBRight = nullptr;
    QPushButton* fullBLabel = nullptr;
    QSpinBox* bpmValue = nullptr;
    QSlider* bpmSlider = nullptr;
    QPushButton* tap = nullptr;
    QPushButton* detect = nullptr;
    QLabel* lamp = nullptr;
    QPushButton* brightnessContrastReset = nullptr;
    QCustomDial* brightness = nullptr;
    QCustomDial* contrast = nullptr;
    QPushButton* freeze = nullptr;
    QPushButton* blackout = nullptr;
    QPushButton* strobe = nullptr;
    QPushButton* strobeReset = nullptr;
    QSlider* strobeSpeed = nullptr;
    QPushButton* effectsActive = nullptr;
    EffectListWidget* effectList = nullptr;
    QPushButton* resetEffect = nullptr;
    QCustomDial* curve = nullptr;
    QPushButton* curveReset = nullptr;
    QCustomDial* level = nullptr;
    QPushButton* levelReset = nullptr;
    QCustomDial* mode = nullptr;
    QPushButton* modeReset = nullptr;
};

// The steps that follow all dereference form widgets. That is why they run only after bindWidgets
// has found every one.
PerformanceMode::PerformanceMode(QWidget* page) : form(new Widgets) {
    ensurePerformanceResources();
    registerControlMappingMetaTypes();
    if (!bindWidgets(page)) return;
    bound = true;

    setUpDeck(form->a, DECK_A);
    // The button ids 0, 1 and 2 become the DeckPlayMode values in postPlayMode, so the order of
    // manual, sequential and random matters. The group has no parent and is deleted in the
    // destructor.
    deckAPlayModes = new QButtonGroup();
    deckAPlayModes->addButton(form->a.manual, 0);
    deckAPlayModes->addButton(form->a.sequential, 1);
    deckAPlayModes->addButton(form->a.random, 2);
    connect(deckAPlayModes, &QButtonGroup::idClicked, this, &PerformanceMode::deckAPlayModeChange);
    setUpDeck(form->b, DECK_B);
    deckBPlayModes = new QButtonGroup();
    deckBPlayModes->addButton(form->b.manual, 0);
    deckBPlayModes->addButton(form->b.sequential, 1);
    deckBPlayModes->addButton(form->b.random, 2);
    connect(deckBPlayModes, &QButtonGroup::idClicked, this, &PerformanceMode::deckBPlayModeChange);

    outputPlaybackController =
        std::make_shared<PerformanceOutputPlaybackController>(kOutputPreviewWidth, kOutputPreviewHeight);
    bus().addListener(outputPlaybackController);
    performanceController = std::make_shared<PerformanceController>();
    bus().addListener(performanceController);

    // The output player has no controls, no time label and no deck.
    outputPreviewPlayer =
        makeGuiShared<VideoPlayer>(form->outputArea, form->outputSurface, nullptr, nullptr, nullptr, -1);
    outputPreviewPlayer->setFrameReadySignal(PerformanceOutputFrame);
    outputPreviewPlayer->setResizeSignal(PerformanceOutputResized);
    // The count 1 is the length of outputPreviewSignals.
    bus().addListener(outputPreviewPlayer->getEventListener(), 1, outputPreviewSignals);

    // Each crossfader move posts its value. The full-A and full-B buttons only set the slider to
    // one end, so they post through this same path.
    connect(form->crossfader, &QSlider::valueChanged, this, &PerformanceMode::performanceOutputPreviewCrosfaderChange);
    connect(form->fullALeft, &QPushButton::clicked, this, &PerformanceMode::performanceOutputPreviewFullA);
    connect(form->fullALabel, &QPushButton::clicked, this, &PerformanceMode::performanceOutputPreviewFullA);
    connect(form->fullBRight, &QPushButton::clicked, this, &PerformanceMode::performanceOutputPreviewFullB);
    connect(form->fullBLabel, &QPushButton::clicked, this, &PerformanceMode::performanceOutputPreviewFullB);
    // The timer is owned by this object. It blinks at a fixed rate until setBpmValue derives the
    // interval from the tempo.
    beatTimer = new QTimer(this);
    connect(beatTimer, &QTimer::timeout, this, &PerformanceMode::switchBeatIndicator);
    beatTimer->start(kFirstBeatInterval);
    updateBeatIndicator(false);

    // Tap reacts on press rather than click, so the beat is registered at the moment the button
    // goes down.
    connect(form->tap, &QPushButton::pressed, this, &PerformanceMode::bpmTap);
    connect(form->bpmValue, &QSpinBox::valueChanged, this, &PerformanceMode::bpmInputFieldValueChanged);
    connect(form->bpmSlider, &QSlider::valueChanged, this, &PerformanceMode::bpmSliderValueChanging);
    // Tempo events from the bus are re-emitted through this signal, so setBpmValue runs in this
    // object's thread.
    connect(this, &PerformanceMode::updateBpmValue, this, &PerformanceMode::setBpmValue);
    connect(form->detect, &QPushButton::toggled, this, &PerformanceMode::bpmBeatDetectionToggled);

    // Each bank bar needs its deck before it builds its bank overlays. markBankOverlays,
    // setControlMappingMode and mapKeyboardToDeckBanks all read those overlays later.
    form->a.bankMapping->setDeck(DECK_A);
    form->a.bankMapping->createBankOverlays();
    form->b.bankMapping->setDeck(DECK_B);
    form->b.bankMapping->createBankOverlays();

    createOverlays();

    // The letter buttons stay disabled until sharedMappingChanged turns shared mapping on.
    form->a.letter->setEnabled(false);
    form->b.letter->setEnabled(false);
    connect(form->b.letter, &QPushButton::clicked, this, &PerformanceMode::changeActiveDeckB);
    connect(form->a.letter, &QPushButton::clicked, this, &PerformanceMode::changeActiveDeckA);

    inactiveDeckStyle =
        "background-color: qlineargradient(spread:pad, x1:0.5, y1:1, x2:0.5, y2:0.006, stop:0 rgba(70, 70, 70, 220), "
        "stop:1 rgba(255, 255, 255, 220));margin: 0px, 0px, 0px, 0px;";
    activeDeckAStyle =
        "background-color: qlineargradient(x1:0.5, y1:1, x2:0.5, y2:0, stop:0 rgba(2, 33, 44, 180) stop:1 rgba(0, 192, "
        "255, 180));";
    activeDeckBStyle =
        "background-color: qlineargradient(x1:0.5, y1:1, x2:0.5, y2:0, stop:0 rgba(4, 29, 0, 180) stop:1 rgba(109, 225, "
        "2, 180));";
    // Both decks start unmarked; deckActivationChanged colours the active one.
    form->b.playModesFrame->setStyleSheet(inactiveDeckStyle);
    form->a.playModesFrame->setStyleSheet(inactiveDeckStyle);

    // Each bus-driven handler is reached through a signal on this object. If the emit happens on
    // another thread, Qt's automatic connection queues the call to this object's thread.
    connect(this, &PerformanceMode::setControlMappingModeSignal, this, &PerformanceMode::setControlMappingMode);
    connect(this, &PerformanceMode::selectControlMappableComponentSignal, this,
            &PerformanceMode::selectControlMappableComponent);
    connect(this, &PerformanceMode::mapControlToComponentsSignal, this, &PerformanceMode::mapControlToComponents);
    connect(this, &PerformanceMode::callMapKeyboardToDeckBanks, this, &PerformanceMode::mapKeyboardToDeckBanks);
    connect(this, &PerformanceMode::callBankChange, this, &PerformanceMode::bankChange);
    connect(this, &PerformanceMode::callHandleSetValueControl, this, &PerformanceMode::handleSetValueControl);
    connect(this, &PerformanceMode::callHandleToggleControl, this, &PerformanceMode::handleToggleControl);

    // The bank bars start hidden. bankChange follows tab changes only while both bars are hidden.
    showBankSelectors(false);
    // After the playback controllers, so that they are active when the sizes come.
    modeListener =
        std::make_shared<GuiThreadListener<PerformanceMode>>(this, std::vector<Signal>{PerformanceModeEntered});
    bus().addListener(modeListener);
}

// modeListener is detached before this object goes. If the page was never bound, the button groups
// are still null, and deleting them does nothing.
PerformanceMode::~PerformanceMode() {
    if (modeListener) modeListener->detach();
    delete deckAPlayModes;
    delete deckBPlayModes;
}

// Each name is built from a prefix and the deck letter, for example "pfDeck" + "A" + "Banks" gives
// "pfDeckABanks". Every missing name is collected, and complete logs them all in one line and
// returns false.
bool PerformanceMode::bindWidgets(QWidget* page) {
    PageBinding binding(page);
    auto find = [&](auto*& widget, const QString& name) { binding.find(widget, name); };
    auto findDeck = [&](Deck& deck, const QString& letter) {
        find(deck.banks, "pfDeck" + letter + "Banks");
        find(deck.bankMapping, "pfDeck" + letter + "BankMapping");
        find(deck.controls, "pfDeck" + letter + "PreviewCtrl");
        find(deck.area, "pfDeck" + letter + "VideoSurfaceArea");
        find(deck.surface, "pfDeck" + letter + "Preview");
        find(deck.timeLabel, "pfDeck" + letter + "TimeLabel");
        find(deck.manual, "pfDeck" + letter + "ManualButton");
        find(deck.sequential, "pfDeck" + letter + "SequentialButton");
        find(deck.random, "pfDeck" + letter + "RandomButton");
        find(deck.letter, "pfDeck" + letter + "LetterButton");
        find(deck.playModesFrame, "pfDeck" + letter + "PlayModesFrame");
    };
    form->page = page;
    findDeck(form->a, "A");
    findDeck(form->b, "B");
    find(form->outputArea, "pfOutputPreviewVideoSurfaceArea");
    find(form->outputSurface, "pfOutputPreview");
    find(form->crossfader, "pfDeckBalanceSlider");
    find(form->fullALeft, "pfDeckBalanceLeftArrowButton");
    find(form->fullALabel, "pfDeckBalanceFrameLabelLeft");
    find(form->fullBRight, "pfDeckBalanceRightArrowButton");
    find(form->fullBLabel, "pfDeckBalanceFrameLabelRight");
    find(form->bpmValue, "pfBpmValue");
    find(form->bpmSlider, "pfBpmHSlider");
    find(form->tap, "pfTapBeatButton");
    find(form->detect, "pfBeatDetectButton");
    find(form->lamp, "pfBpmLEDLabel");
    find(form->brightnessContrastReset, "pfBrightnessContrastResetButton");
    find(form->brightness, "pfBrightnessDial");
    find(form->contrast, "pfContrastDial");
    find(form->freeze, "pfFreezeButton");
    find(form->blackout, "pfBlackOutButton");
    find(form->strobe, "pfStrobeButton");
    find(form->strobeReset, "pfStrobeColorResetButton");
    find(form->strobeSpeed, "pfStrobeHSlider");
    find(form->effectsActive, "pfEffectsActive");
    find(form->effectList, "pfEffectList");
    find(form->resetEffect, "pfResetGlobalEffect");
    find(form->curve, "pfCurveDial");
    find(form->curveReset, "pfCurveButton");
    find(form->level, "pfLevelDial");
    find(form->levelReset, "pfLevelButton");
    find(form->mode, "pfModeDial");
    find(form->modeReset, "pfModeButton");
    return binding.complete("performance page");
}

// Registers the deck's playback controller, deck controller and preview player on the bus, and
// hands the playback controller and controls to the bank widget. The loop button starts checked.
// Any id other than DECK_A is stored as deck B.
void PerformanceMode::setUpDeck(Deck& deck, int id) {
    deck.banks->setDeckID(id);
    bus().addListener(deck.banks->getEventListener());
    auto playback = std::make_shared<DeckPlaybackController>(static_cast<DeckID>(id), kDeckPreviewWidth,
                                                             kDeckPreviewHeight);
    bus().addListener(playback);
    auto controller = std::make_shared<DeckController>(static_cast<DeckID>(id));
    bus().addListener(controller);
    auto player = makeGuiShared<VideoPlayer>(deck.area, deck.surface, deck.controls, nullptr, deck.timeLabel, id);
    player->setFrameReadySignal(DeckPreviewFrame);
    player->setPlayStateSignal(DeckPreviewPlayCommand);
    player->setPlayStateChangedSignal(DeckPreviewPlayState);
    player->setResizeSignal(DeckPreviewResized);
    deck.banks->setDeckPlaybackController(playback);
    deck.banks->setVideoControls(deck.controls);
    deck.controls->getLoopButton()->setChecked(true);
    // The player hears both deckPreviewSignals: frames, and the play state that lets a clip played
    // once to its end show on the stop button.
    bus().addListener(player->getEventListener(), static_cast<int>(std::size(deckPreviewSignals)), deckPreviewSignals);
    if (id == DECK_A) {
        deckAPlaybackController = playback;
        deckAController = controller;
        deckAPreviewPlayer = player;
    } else {
        deckBPlaybackController = playback;
        deckBController = controller;
        deckBPreviewPlayer = player;
    }
}

// Builds an overlay of the given kind over one control and keeps it under its component.
template <class Overlay, class Control>
void PerformanceMode::addOverlay(ControlMappableComponent component, Control* control) {
    keepOverlay(component, new Overlay(component, control));
}

// A second overlay for the same component replaces the earlier map entry. Selecting an overlay
// posts its component to the bus through controlMappableComponentSelected.
void PerformanceMode::keepOverlay(ControlMappableComponent component, ControlMappingOverlay* overlay) {
    overlays[component] = overlay;
    connect(overlay, &ControlMappingOverlay::selected, this, &PerformanceMode::controlMappableComponentSelected);
}

// The same loop body serves both decks; `a` picks the deck-A or deck-B component for each control.
void PerformanceMode::createOverlays() {
    for (Deck* deck : {&form->a, &form->b}) {
        const bool a = deck == &form->a;
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_STOP : CMC_DECK_B_STOP, deck->controls->getStopButton());
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_PAUSE : CMC_DECK_B_PAUSE,
                                                deck->controls->getPauseButton());
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_PLAY : CMC_DECK_B_PLAY, deck->controls->getPlayButton());
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_PLAY_TO_LAST_FRAME : CMC_DECK_B_PLAY_TO_LAST_FRAME,
                                                deck->controls->getPlayUntillLastFrameButton());
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_LOOP : CMC_DECK_B_LOOP, deck->controls->getLoopButton());
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_MANUAL_MODE : CMC_DECK_B_MANUAL_MODE, deck->manual);
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_SEQUENTIAL_MODE : CMC_DECK_B_SEQUENTIAL_MODE,
                                                deck->sequential);
        addOverlay<ButtonControlMappingOverlay>(a ? CMC_DECK_A_RANDOM_MODE : CMC_DECK_B_RANDOM_MODE, deck->random);
    }
    addOverlay<ButtonControlMappingOverlay>(CMC_BRIGHTNESS_CONTRAST_RESET, form->brightnessContrastReset);
    addOverlay<DialControlMappingOverlay>(CMC_BRIGHTNESS, form->brightness);
    addOverlay<DialControlMappingOverlay>(CMC_CONTRAST, form->contrast);
    addOverlay<ButtonControlMappingOverlay>(CMC_FREEZE, form->freeze);
    addOverlay<ButtonControlMappingOverlay>(CMC_BLACKOUT, form->blackout);
    addOverlay<ButtonControlMappingOverlay>(CMC_COMPONENT_23, form->strobe);
    addOverlay<ButtonControlMappingOverlay>(CMC_STROBE_RESET, form->strobeReset);
    addOverlay<SliderControlMappingOverlay>(CMC_STROBE_BPM, form->strobeSpeed);
    addOverlay<ButtonControlMappingOverlay>(CMC_EFFECT_ENABLE, form->effectsActive);
    addOverlay<ButtonControlMappingOverlay>(CMC_PREVIOUS_EFFECT, form->effectList->getUpButton());
    addOverlay<ButtonControlMappingOverlay>(CMC_NEXT_EFFECT, form->effectList->getDownButton());
    addOverlay<ButtonControlMappingOverlay>(CMC_RESET_EFFECTS, form->resetEffect);
    addOverlay<DialControlMappingOverlay>(CMC_PARAMETER_1, form->curve);
    addOverlay<ButtonControlMappingOverlay>(CMC_PARAMETER_1_RESET, form->curveReset);
    addOverlay<DialControlMappingOverlay>(CMC_PARAMETER_2, form->level);
    addOverlay<ButtonControlMappingOverlay>(CMC_PARAMETER_2_RESET, form->levelReset);
    addOverlay<DialControlMappingOverlay>(CMC_PARAMETER_3, form->mode);
    addOverlay<ButtonControlMappingOverlay>(CMC_PARAMETER_3_RESET, form->modeReset);
    addOverlay<ButtonControlMappingOverlay>(CMC_FULL_DECK_A, form->fullALeft);
    addOverlay<ButtonControlMappingOverlay>(CMC_FULL_DECK_B, form->fullBRight);
    addOverlay<SliderControlMappingOverlay>(CMC_CROSSFADER, form->crossfader);
    addOverlay<SliderControlMappingOverlay>(CMC_BPM, form->bpmSlider);
    addOverlay<ButtonControlMappingOverlay>(CMC_BPM_TAP, form->tap);
    addOverlay<ButtonControlMappingOverlay>(CMC_BPM_BEAT_DETECTION, form->detect);
    // The bank controls of each deck act on the current bank of its tabs.
    for (Deck* deck : {&form->a, &form->b}) {
        const bool a = deck == &form->a;
        QTabWidget* tabs = deck->banks->getTabWidget();
        BankControlMapping* bar = deck->bankMapping;
        // Each bank overlay acts on the deck's tab widget. The flag gives the direction: next and
        // the bank slider move forward, previous moves back.
        auto addTab = [&](ControlMappableComponent component, bool forward, QWidget* control) {
            keepOverlay(component, new TabControlMappingOverlay(component, forward, control, -1, tabs));
        };
        addTab(a ? CMC_DECK_A_NEXT : CMC_DECK_B_NEXT, true, bar->getNextButton());
        addTab(a ? CMC_DECK_A_PREVIOUS : CMC_DECK_B_PREVIOUS, false, bar->getPreviousButton());
        addTab(a ? CMC_DECK_A_SET : CMC_DECK_B_SET, true, bar->getBankSlider());
    }
    addOverlay<ButtonControlMappingOverlay>(CMC_DECK_A_ACTIVATE, form->a.letter);
    addOverlay<ButtonControlMappingOverlay>(CMC_DECK_B_ACTIVATE, form->b.letter);
}

// Returns null for a component with no overlay. The handlers below skip such components.
ControlMappingOverlay* PerformanceMode::getOverlay(ControlMappableComponent component) const {
    auto found = overlays.find(component);
    return found == overlays.end() ? nullptr : found->second;
}

// Also sets the count to the length of pageSignals, 13, which the caller reads together with the
// pointer.
Signal* PerformanceMode::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(pageSignals) / sizeof(pageSignals[0]);
    return pageSignals;
}

// A null event, or any event on an unbound page, is ignored. An event whose payload does not cast
// to the expected type is dropped.
void PerformanceMode::receiveEvent(std::shared_ptr<Event> event) {
    if (!event || !bound) return;
    using ControllerEvents::as;
    switch (event->getSignal()) {
    case BeatsPerMinuteChanged:
        if (auto bpm = as<GenericEvent<int>>(event)) emit updateBpmValue(bpm->getData());
        break;
    case ControlMappingModeChanged:
        if (auto mode = as<GenericEvent<ControlMappingMode>>(event)) emit setControlMappingModeSignal(mode->getData());
        break;
    case SelectControlMappableComponent:
        if (auto component = as<GenericEvent<ControlMappableComponent>>(event))
            emit selectControlMappableComponentSignal(component->getData());
        break;
    case ComponentControlMappings:
        if (auto mappings = as<ControlMappingEvent>(event)) emit mapControlToComponentsSignal(mappings);
        break;
    case BankControlMappings:
        if (auto mappings = as<DeckCellControlMappingEvent>(event)) emit callMapKeyboardToDeckBanks(mappings);
        break;
    case ToggleControlTriggered:
        if (auto control = as<ControlEvent>(event)) emit callHandleToggleControl(control);
        break;
    case SetValueControlTriggered:
        if (auto control = as<ControlEvent>(event)) emit callHandleSetValueControl(control);
        break;
    case BankChange:
        if (auto change = as<TabChangeEvent>(event)) emit callBankChange(change);
        break;
    case ShowBankMappingOverlays:
    case BankTabMappingSelected:
    case ClearMappingOverlays:
    case SharedMappingChanged:
    case DeckActivationChanged:
        // These five events are handled together through runOnGuiThread. The lambda holds the
        // event's shared pointer, which keeps it alive until handleOnGuiThread runs.
        runOnGuiThread(this, [this, event] { handleOnGuiThread(event); });
        break;
    case PerformanceModeEntered:
        // The sizes are requested from here, not from the players' listeners; see resizePreviews.
        resizePreviews();
        break;
    default:
        break;
    }
}

// Performs the work of the bank bars and the deck-activation events.
void PerformanceMode::handleOnGuiThread(const std::shared_ptr<Event>& event) {
    using ControllerEvents::as;
    switch (event->getSignal()) {
    case ShowBankMappingOverlays:
        if (auto shown = as<GenericIdEvent<bool>>(event)) showBankSelectors(shown->getData());
        break;
    case BankTabMappingSelected:
        if (auto tab = as<GenericPairEvent<ControlMappableComponent, int>>(event))
            markBankOverlays(tab->getFirst(), tab->getSecond());
        break;
    case ClearMappingOverlays:
        // CMC_NONE with bank -1 matches no overlay, so every bank overlay of both decks is
        // unselected.
        markBankOverlays(CMC_NONE, -1);
        break;
    case SharedMappingChanged:
        if (auto shared = as<GenericIdEvent<bool>>(event)) sharedMappingChanged(shared->getData());
        break;
    case DeckActivationChanged:
        if (auto deck = as<GenericEvent<int>>(event)) deckActivationChanged(deck->getData());
        break;
    default:
        break;
    }
}

void PerformanceMode::resizePreviews() {
    // Not from the players' own listeners: those hold a lock while they deliver,
    // which the output engine, delivering a frame under its controller's lock,
    // may wait on while the size waits on that controller.
    for (const auto& player : {deckAPreviewPlayer, deckBPreviewPlayer, outputPreviewPlayer})
        if (player) player->resize();
}

void PerformanceMode::showBankSelectors(bool shown) {
    form->a.bankMapping->setVisible(shown);
    form->b.bankMapping->setVisible(shown);
}

// Only the overlay at index `bank` on the deck named by `component` is selected and focused; all
// others are unselected. For example, CMC_DECK_B_TABS with bank 3 selects B's overlay 3 and clears
// every overlay on A.
void PerformanceMode::markBankOverlays(ControlMappableComponent component, int bank) {
    for (int i = 0; i < kBanks; ++i) {
        TabControlMappingOverlay* a = form->a.bankMapping->getBankOverlay(i);
        TabControlMappingOverlay* b = form->b.bankMapping->getBankOverlay(i);
        const bool markA = component == CMC_DECK_A_TABS && i == bank;
        const bool markB = component == CMC_DECK_B_TABS && i == bank;
        a->setSelected(markA);
        b->setSelected(markB);
        if (markA) a->setFocus(Qt::OtherFocusReason);
        if (markB) b->setFocus(Qt::OtherFocusReason);
    }
}

// Turning shared mapping on enables both letter buttons and asks for deck A to be made active; the
// styles then follow the DeckActivationChanged reply. Turning it off marks both decks inactive.
void PerformanceMode::sharedMappingChanged(bool shared) {
    form->b.letter->setEnabled(shared);
    form->a.letter->setEnabled(shared);
    if (shared) {
        bus().postEvent(new GenericEvent<int>(ActivateDeck, DECK_A));
    } else {
        form->a.playModesFrame->setStyleSheet(inactiveDeckStyle);
        form->b.playModesFrame->setStyleSheet(inactiveDeckStyle);
    }
}

// Any value other than DECK_A marks deck B as the active one.
void PerformanceMode::deckActivationChanged(int deck) {
    form->a.playModesFrame->setStyleSheet(deck == DECK_A ? activeDeckAStyle : inactiveDeckStyle);
    form->b.playModesFrame->setStyleSheet(deck == DECK_A ? inactiveDeckStyle : activeDeckBStyle);
}

void PerformanceMode::performanceOutputPreviewCrosfaderChange(int value) {
    bus().postEvent(new GenericEvent<int>(CrossfaderChanged, value));
}

void PerformanceMode::performanceOutputPreviewFullA() { form->crossfader->setValue(0); }

void PerformanceMode::performanceOutputPreviewFullB() { form->crossfader->setValue(kCrossfaderEnd); }

// The button id is cast directly to DeckPlayMode and addressed to the given deck.
void PerformanceMode::postPlayMode(int deck, int id) {
    bus().postEvent(ControllerEvents::forComponent(
        std::make_shared<GenericEvent<DeckPlayMode>>(SetDeckPlayMode, static_cast<DeckPlayMode>(id)), deck));
}

void PerformanceMode::deckAPlayModeChange(int id) { postPlayMode(DECK_A, id); }

void PerformanceMode::deckBPlayModeChange(int id) { postPlayMode(DECK_B, id); }

// Unchecks beat detection with its signals blocked, so no BeatDetectionOff is posted. The previous
// blocking state is then restored.
void PerformanceMode::bpmTap() {
    bus().postSignal(BpmTap);
    const bool blocked = form->detect->blockSignals(true);
    form->detect->setChecked(false);
    form->detect->blockSignals(blocked);
}

void PerformanceMode::bpmBeatDetectionToggled(bool on) { bus().postSignal(on ? BeatDetectionOn : BeatDetectionOff); }

// Both the slider and the spin box come here. Either one therefore also clears the detect button
// without posting a signal.
void PerformanceMode::postBpm(int value) {
    // The controller leaves beat detection by itself on a manual tempo.
    const bool blocked = form->detect->blockSignals(true);
    form->detect->setChecked(false);
    form->detect->blockSignals(blocked);
    bus().postEvent(new GenericEvent<int>(SetBeatsPerMinute, value));
}

void PerformanceMode::bpmSliderValueChanging(int value) { postBpm(value); }

void PerformanceMode::bpmInputFieldValueChanged(int value) { postBpm(value); }

// The spin box and slider are set with their signals blocked, so a tempo that came from the bus is
// not posted back as SetBeatsPerMinute. A tempo of 0 or less leaves the blink interval unchanged.
void PerformanceMode::setBpmValue(int bpm) {
    bool blocked = form->bpmValue->blockSignals(true);
    form->bpmValue->setValue(bpm);
    form->bpmValue->blockSignals(blocked);
    blocked = form->bpmSlider->blockSignals(true);
    form->bpmSlider->setValue(bpm);
    form->bpmSlider->blockSignals(blocked);
    if (bpm > 0) beatTimer->setInterval(kHalfBeatMinute / bpm);
    // The strobe rate follows the tempo: the controller recomputes it.
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    if (application && application->getPerformanceStrobe())
        bus().postEvent(new GenericEvent<int>(SetStrobeSpeed, application->getPerformanceStrobe()->getParam(0)));
}

// beatLampOn records the lamp's state so that switchBeatIndicator can invert it.
void PerformanceMode::updateBeatIndicator(bool on) {
    beatLampOn = on;
    form->lamp->setStyleSheet(on ? kLampOn : kLampOff);
}

void PerformanceMode::switchBeatIndicator() { updateBeatIndicator(!beatLampOn); }

void PerformanceMode::changeActiveDeckA() { bus().postEvent(new GenericEvent<int>(ActivateDeck, DECK_A)); }

void PerformanceMode::changeActiveDeckB() { bus().postEvent(new GenericEvent<int>(ActivateDeck, DECK_B)); }

// The mapping mode passed with the selection is not used.
void PerformanceMode::controlMappableComponentSelected(ControlMappableComponent component, ControlMappingMode) {
    bus().postEvent(new GenericEvent<ControlMappableComponent>(ControlMappableComponentSelected, component));
}

// Selects and focuses the overlay of that component and unselects all others. If no overlay has
// that component, all of them end up unselected.
void PerformanceMode::selectControlMappableComponent(ControlMappableComponent component) {
    for (auto& entry : overlays) {
        const bool marked = entry.first == component;
        entry.second->setSelected(marked);
        if (marked) entry.second->setFocus(Qt::OtherFocusReason);
    }
}

// Applies the mode to the 16 bank overlays of each deck and to every component overlay.
void PerformanceMode::setControlMappingMode(ControlMappingMode mode) {
    for (int bank = 0; bank < kBanks; ++bank) {
        form->a.bankMapping->getBankOverlay(bank)->setControlMappingMode(mode);
        form->b.bankMapping->getBankOverlay(bank)->setControlMappingMode(mode);
    }
    for (auto& entry : overlays) entry.second->setControlMappingMode(mode);
}

// Mappings for components that have no overlay are skipped.
void PerformanceMode::mapControlToComponents(std::shared_ptr<ControlMappingEvent> event) {
    if (!event) return;
    for (const auto& entry : event->getControlMappings())
        if (ControlMappingOverlay* overlay = getOverlay(entry.first)) overlay->showMapping(entry.second);
}

// Any component id other than DECK_A goes to deck B. A bank with no entry gets a default
// ControlMapping, which replaces whatever that overlay showed before.
void PerformanceMode::mapKeyboardToDeckBanks(std::shared_ptr<DeckCellControlMappingEvent> event) {
    if (!event) return;
    BankControlMapping* bar = event->getComponentId() == DECK_A ? form->a.bankMapping : form->b.bankMapping;
    const auto& mappings = event->getDeckCellControlMappings();
    for (int bank = 0; bank < kBanks; ++bank) {
        auto found = mappings.find(static_cast<unsigned int>(bank));
        bar->getBankOverlay(bank)->showMapping(found == mappings.end() ? ControlMapping() : found->second);
    }
}

// Ignored while either bank bar is visible. Deck ids other than A and B are ignored too. The index
// is set only when it differs from the current one.
void PerformanceMode::bankChange(std::shared_ptr<TabChangeEvent> event) {
    if (!event) return;
    // While learning, the bank bars stand in for the tabs.
    if (!form->a.bankMapping->isHidden() || !form->b.bankMapping->isHidden()) return;
    DeckWidget* deck = nullptr;
    if (event->getFirst() == DECK_A)
        deck = form->a.banks;
    else if (event->getFirst() == DECK_B)
        deck = form->b.banks;
    if (!deck) return;
    if (deck->getTabWidget()->currentIndex() != event->getSecond()) deck->getTabWidget()->setCurrentIndex(event->getSecond());
}

void PerformanceMode::handleSetValueControl(std::shared_ptr<ControlEvent> event) {
    if (!event) return;
    if (ControlMappingOverlay* overlay = getOverlay(event->getFirst()))
        overlay->setControlValue(event->getSecond(), event->getThird());
}

// A value above zero turns the control on; zero or below turns it off.
void PerformanceMode::handleToggleControl(std::shared_ptr<ControlEvent> event) {
    if (!event) return;
    if (ControlMappingOverlay* overlay = getOverlay(event->getFirst()))
        overlay->triggerControl(event->getSecond() > 0, event->getThird());
}
