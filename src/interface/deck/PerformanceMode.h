#pragma once

#include <map>
#include <memory>

#include <QObject>
#include <QString>

#include "common/ControlMappingMetaTypes.h"
#include "common/GuiThreadListener.h"
#include "core/EventListener.h"

class BankControlMapping;
class ControlMappingOverlay;
class DeckController;
class DeckPlaybackController;
class DeckWidget;
class PerformanceController;
class PerformanceOutputPlaybackController;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QWidget;
class VideoPlayer;

// The controller of the performance page. Not a widget: it works on the
// page's widgets, which the main form has built, and owns the engine side of
// performance mode (both decks' playback and deck controllers, the output
// mixer, the performance controller) and the previews. It wires the
// crossfader, the play-mode and activation buttons and the tempo controls to
// engine events, lays a control-mapping overlay over every mappable control,
// and mirrors on the page what the engine answers: tempo, learning mode and
// target, learned assignments, mapped inputs, bank changes and the active deck.
//
// Events come on the posting thread (GUI, beat detection, hardware input);
// widgets change only on the GUI thread. Owners hold it through makeGuiShared,
// so that it is also destroyed there.
class PerformanceMode : public QObject, public EventListener {
    Q_OBJECT
public:
    // The page holding the widgets named "pf...".
    explicit PerformanceMode(QWidget* page);
    // The main form: binds its performance page.
    template <class Form>
    explicit PerformanceMode(Form* form) : PerformanceMode(static_cast<QWidget*>(form->pagePerformanceMode)) {}
    ~PerformanceMode() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    // The overlay of a component; null for the cells, the bank tabs and unknown components.
    ControlMappingOverlay* getOverlay(ControlMappableComponent component) const;
    std::shared_ptr<PerformanceController> getPerformanceController() const { return performanceController; }
    bool isBound() const { return bound; }

signals:
    void updateBpmValue(int bpm);
    void setControlMappingModeSignal(ControlMappingMode mode);
    void selectControlMappableComponentSignal(ControlMappableComponent component);
    void mapControlToComponentsSignal(std::shared_ptr<ControlMappingEvent> event);
    void callMapKeyboardToDeckBanks(std::shared_ptr<DeckCellControlMappingEvent> event);
    void callBankChange(std::shared_ptr<TabChangeEvent> event);
    void callHandleSetValueControl(std::shared_ptr<ControlEvent> event);
    void callHandleToggleControl(std::shared_ptr<ControlEvent> event);

public slots:
    void performanceOutputPreviewCrosfaderChange(int value);
    void performanceOutputPreviewFullA();
    void performanceOutputPreviewFullB();
    void deckAPlayModeChange(int id);
    void deckBPlayModeChange(int id);
    void bpmTap();
    void bpmBeatDetectionToggled(bool on);
    void bpmSliderValueChanging(int value);
    void bpmInputFieldValueChanged(int value);
    void setBpmValue(int bpm);
    void updateBeatIndicator(bool on);
    void switchBeatIndicator();
    void changeActiveDeckA();
    void changeActiveDeckB();
    void controlMappableComponentSelected(ControlMappableComponent component, ControlMappingMode mode);
    void selectControlMappableComponent(ControlMappableComponent component);
    void setControlMappingMode(ControlMappingMode mode);
    void mapControlToComponents(std::shared_ptr<ControlMappingEvent> event);
    void mapKeyboardToDeckBanks(std::shared_ptr<DeckCellControlMappingEvent> event);
    void bankChange(std::shared_ptr<TabChangeEvent> event);
    void handleSetValueControl(std::shared_ptr<ControlEvent> event);
    void handleToggleControl(std::shared_ptr<ControlEvent> event);

private:
    struct Deck;
    struct Widgets;

    bool bindWidgets(QWidget* page);
    void setUpDeck(Deck& deck, int id);
    void createOverlays();
    template <class Overlay, class Control>
    void addOverlay(ControlMappableComponent component, Control* control);
    void keepOverlay(ControlMappableComponent component, ControlMappingOverlay* overlay);
    // The events handled in place, on the GUI thread.
    void handleOnGuiThread(const std::shared_ptr<Event>& event);
    // The previews ask their playback controllers for frames of their size.
    void resizePreviews();
    void showBankSelectors(bool shown);
    void markBankOverlays(ControlMappableComponent component, int bank);
    void sharedMappingChanged(bool shared);
    void deckActivationChanged(int deck);
    void postPlayMode(int deck, int id);
    void postBpm(int value);

    std::unique_ptr<Widgets> form;
    bool bound = false;
    std::shared_ptr<PerformanceController> performanceController;
    std::shared_ptr<PerformanceOutputPlaybackController> outputPlaybackController;
    std::shared_ptr<VideoPlayer> outputPreviewPlayer;
    std::shared_ptr<DeckPlaybackController> deckAPlaybackController;
    std::shared_ptr<DeckPlaybackController> deckBPlaybackController;
    std::shared_ptr<DeckController> deckAController;
    std::shared_ptr<DeckController> deckBController;
    std::shared_ptr<VideoPlayer> deckAPreviewPlayer;
    std::shared_ptr<VideoPlayer> deckBPreviewPlayer;
    QButtonGroup* deckAPlayModes = nullptr;
    QButtonGroup* deckBPlayModes = nullptr;
    std::map<ControlMappableComponent, ControlMappingOverlay*> overlays;
    QString inactiveDeckStyle;
    QString activeDeckAStyle;
    QString activeDeckBStyle;
    // Hears the mode entry for the previews.
    std::shared_ptr<GuiThreadListener<PerformanceMode>> modeListener;
    QTimer* beatTimer = nullptr;
    bool beatLampOn = false;
};
