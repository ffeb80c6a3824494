#pragma once

#include <memory>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/EventListener.h"
#include "mapping/ResizeMappingCanvasDialog.h"

class MicControlWidget;
class PerformanceStatusWidget;
class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolBar;
class QWidget;
class TrellNetStatusWidget;

// The actions of the main form that the toolbars hold or that follow the mode.
#define TOP_TOOLBAR_ACTIONS(X)                                                                          \
    X(actionMappingMode) X(actionProgrammingMode) X(actionPerformanceMode) X(actionSnapToGrid)          \
    X(actionShowGrid) X(actionCanvasSize) X(actionCropToSelectedDevices) X(actionSolidColourOutput)     \
    X(actionFlashingOutput) X(actionNoOutput) X(actionUnlockMode) X(actionLockMode) X(actionZoomIn)     \
    X(actionZoomOut) X(actionLeftPaneOnOff) X(actionLatchOnOff) X(actionEditSequence)                   \
    X(actionKeyboardMapping) X(actionMidiMapping) X(actionDmxMapping) X(actionOscMapping)              \
    X(actionSharedDeckMapping) X(actionModePrevious) X(actionModeNext)
#define TOP_TOOLBAR_BARS(X) X(toolBarLeft) X(toolBarMode1) X(toolBarZoom) X(toolBarMode2) X(toolBarRight)

// The part of the main form the toolbar drives, taken from the form by name.
struct TopToolbarForm {
#define TOP_TOOLBAR_ACTION_MEMBER(name) QAction* name = nullptr;
#define TOP_TOOLBAR_BAR_MEMBER(name) QToolBar* name = nullptr;
    TOP_TOOLBAR_ACTIONS(TOP_TOOLBAR_ACTION_MEMBER)
    TOP_TOOLBAR_BARS(TOP_TOOLBAR_BAR_MEMBER)
    QStackedWidget* stackedWidget = nullptr;

    template <class Form>
    static TopToolbarForm of(Form* form) {
        TopToolbarForm parts;
#define TOP_TOOLBAR_TAKE(name) parts.name = form->name;
        TOP_TOOLBAR_ACTIONS(TOP_TOOLBAR_TAKE)
        TOP_TOOLBAR_BARS(TOP_TOOLBAR_TAKE)
        parts.stackedWidget = form->stackedWidget;
        return parts;
    }
};

// The controller behind the five toolbars of the main window: it turns every
// toolbar click into an engine event, owns the switch between the three
// application modes (0 mapping, 1 programming, 2 performance; the page index
// of the form's stacked widget), keeps icons and visibility in step with the
// application state, owns the canvas zoom selector and the canvas size dialog,
// and places the three status widgets in the right-hand toolbar.
//
// Not a widget. Registered with the bus by the main window; its events change
// widgets, so any that arrive on another thread are handed to the GUI thread.
class TopToolbar : public QObject, public EventListener {
    Q_OBJECT
public:
    // The main form (Ui::MainWindow).
    template <class Form>
    explicit TopToolbar(Form* form) : TopToolbar(TopToolbarForm::of(form)) {}
    explicit TopToolbar(const TopToolbarForm& form);
    ~TopToolbar() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    unsigned short getMode() const { return mode; }
    QComboBox* getZoomSelector() const { return zoomSelector; }
    PerformanceStatusWidget* getPerformanceStatusWidget() const;
    TrellNetStatusWidget* getTrellNetStatusWidget() const;
    MicControlWidget* getMicControlWidget() const;
    ResizeMappingCanvasDialog* getCanvasSizeDialog() { return &canvasSizeDialog; }

public slots:
    void changeMode(unsigned short mode);
    void previousMode();
    void nextMode();
    void mappingMode();
    void programmingMode();
    void performanceMode();
    void activateGrid();
    void snapToGrid();
    void micOnOff();
    void toggleSequenceCellEditingMode();
    void toggleKeyboardMappingMode(bool);
    void toggleMidiMappingMode(bool);
    void toggleDmxMappingMode(bool);
    void toggleOscMappingMode(bool);
    void toggleSharedDeckMapping(bool);
    void toggleLatchMode();
    void showCanvasSizeDialog();
    void cropCanvasToSelection();
    void zoomInPressed();
    void zoomOutPressed();
    void updateZoom(const QString& text);
    void solidColorOutputPressed();
    void flashingOutputPressed();

    void showMappingModeHelp();
    void showProgrammingModeHelp();
    void showPerformanceModeHelp();
    void showLeftPaneOnOffActionHelp();
    void showLatchOnOffActionHelp();
    void showUnlockModeActionHelp();
    void showEditSequenceActionHelp();
    void showKeyboardMappingActionHelp();
    void showMidiMappingActionHelp();
    void showDmxMappingActionHelp();
    void showSharedDeckMappingActionHelp();
    void showOscMappingActionHelp();
    void showPreviousModeActionHelp();
    void showNextModeActionHelp();
    void showSnapToGridActionHelp();
    void showToggleGridActionHelp();
    void showCanvasSizeActionHelp();
    void showCropToSelectionActionHelp();
    void showSolidColorOutputActionHelp();
    void showNoOutputActionHelp();
    void showFlashingOutputActionHelp();
    void showZoomInHelp();
    void showZoomOutHelp();

private:
    void connectActions();
    void buildZoomSelector();
    void placeStatusWidgets();
    void setToolbarsForMode(unsigned short mode);
    void updateToolbarIcons();
    void toggleControlMappingMode(int kind);
    void outputSelectionPressed(QAction* pressed, QAction* other, int checkedMode);
    void handleEvent(const std::shared_ptr<Event>& event);

    // Status widgets: created here, then held by the right-hand toolbar.
    QPointer<PerformanceStatusWidget> performanceStatus;
    QPointer<TrellNetStatusWidget> trellNetStatus;
    QPointer<MicControlWidget> micControl;
    QPointer<QWidget> spacer;

    // Inserted items whose visibility follows the mode.
    QAction* micControlAction = nullptr;
    QAction* micIconAction = nullptr;
    QAction* separatorBeforePerformanceStatus = nullptr;
    QAction* separatorZoomStart = nullptr;
    QAction* separatorBeforeCanvasSize = nullptr;
    QAction* separatorBeforeSolidColourOutput = nullptr;
    QAction* separatorBeforeLeftPane = nullptr;
    QAction* separatorBeforeLatch = nullptr;
    QAction* separatorBeforeUnlock = nullptr;
    QAction* separatorBeforeEditSequence = nullptr;
    QAction* separatorBeforeKeyboardMapping = nullptr;
    QAction* separatorRightStart = nullptr;

    QPointer<QLabel> logoLabel;
    QPointer<QLabel> micIconLabel;
    // The toolbars this object filters, should the form go first.
    QList<QPointer<QToolBar>> filteredBars;

    TopToolbarForm form;
    unsigned short mode = 0;
    QComboBox* zoomSelector = nullptr;
    double canvasWidth = 0.0;
    double canvasHeight = 0.0;
    ResizeMappingCanvasDialog canvasSizeDialog;
    QMap<int, QString> zoomEntries;
};
