#pragma once

#include <memory>

#include <QList>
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
class QToolBar;
class QWidget;
class TrellNetStatusWidget;

namespace Ui {
class MainWindow;
}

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
    // The main form (not owned), whose actions and toolbars live as long as the toolbar.
    explicit TopToolbar(Ui::MainWindow* mainForm);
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

    Ui::MainWindow* form;
    unsigned short mode = 0;
    QComboBox* zoomSelector = nullptr;
    double canvasWidth = 0.0;
    double canvasHeight = 0.0;
    ResizeMappingCanvasDialog canvasSizeDialog;
};
