#pragma once

#include <memory>
#include <string>

#include <QMainWindow>
#include <QString>

#include "common/EnumTranslator.h"
#include "common/ResourcesDeployer.h"
#include "core/EventListener.h"

namespace Ui {
class MainWindow;
}

class ApplicationGeometry;
class BpmController;
class CreateDevice;
class DeviceProperties;
class EditKeyMappingTemplateDialog;
class EffectControlPanel;
class FileSystemController;
class InputController;
class KeyMappingsController;
class LoadKeyMappingTemplateDialog;
class MainInterfaceHelp;
class MainMenu;
class MappingController;
class MappingPlaybackController;
class OutputPlaybackController;
class PerformanceMode;
class Preferences;
class ProgrammingModeController;
class ProjectController;
class ProjectsDialog;
class QFrame;
class QLabel;
class QShortcut;
class QUndoStack;
class QuillamapInterfaceEventListener;
class SaveKeyMappingTemplateDialog;
class SelectedVisualPlaybackController;
class StartupController;
class TopToolbar;
class TrellNetController;
class TrellNetDevicesModel;
class TrellNetDevicesModelFilter;
class VideoPlayer;

// The program's one main window, where the interface is bound to the engine:
// it builds the engine controllers, registers them and the window's own
// listener with the bus and starts it. It turns key presses into engine
// events, keeps the undo stack, opens the shell's dialogs when the engine
// asks, unpacks the shipped archives, shows the control-taken overlay and
// keeps the window geometry.
//
// Widgets are touched on the GUI thread only: the window's listener hands
// events posted on other threads over to it.
class QuillamapInterface : public QMainWindow, public EventListener {
    Q_OBJECT
public:
    explicit QuillamapInterface(QWidget* parent = nullptr);
    ~QuillamapInterface() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // GUI thread; the window's listener hands events over.
    void receiveEvent(std::shared_ptr<Event> event) override;

    void applyApplicationGeometry(const ApplicationGeometry& geometry);

    Ui::MainWindow* getForm() const { return ui.get(); }
    TopToolbar* getTopToolbar() const { return topToolbar.get(); }
    QUndoStack* getUndoStack() const { return undoStack; }
    QFrame* getControlTakenFrame() const { return controlTakenFrame; }
    QLabel* getControlTakenLabel() const { return controlTakenLabel; }
    // The tempo the taps set; tests give it the times of their taps.
    BpmController& getBpmController() const { return *bpmController; }

signals:
    void callShowControlTakenMessage(QString text);
    void callHideControlTakenMessage();

public slots:
    void undo();
    void redo();
    void saveApplicationGeometryAndState();
    void showControlTakenMessage(QString text);
    void hideControlTakenMessage();
    bool isAlive();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void registerListener(const std::shared_ptr<EventListener>& listener);
    void postKey(Signal signal, const QKeyEvent& event);
    void createPreviewPlayers();
    void registerPanels();
    void connectDevicesList();
    void initMappingMode();
    void connectForm();
    void setPerformanceShortcuts(bool set);
    void createControlTakenOverlay();
    void placeControlTakenFrame();
    void placeControlTakenLabel();
    void updateTitle();
    void showMessage(const std::shared_ptr<Event>& event);
    void showFeedbackMessage(const std::shared_ptr<Event>& event);
    void showPreferences(const std::shared_ptr<Event>& event);
    void showProjectsDialog(const std::shared_ptr<Event>& event);
    void showLoadKeyMappingDialog();
    void showSaveKeyMappingDialog();
    void showEditKeyMappingDialog(const std::shared_ptr<Event>& event);
    void pushUndoCommand(const std::shared_ptr<Event>& event);
    void deployResources(const std::shared_ptr<Event>& event, Signal deployed, const char* failure);

    // Deleted first: it filters events of the form's widgets.
    MainInterfaceHelp* help = nullptr;
    // The form's widgets belong to the window; this holds the pointers to them.
    std::unique_ptr<Ui::MainWindow> ui;

    // Engine controllers, each made once and registered with the bus.
    std::shared_ptr<BpmController> bpmController;
    std::shared_ptr<StartupController> startupController;
    std::shared_ptr<InputController> inputController;
    std::shared_ptr<ProgrammingModeController> programmingModeController;
    std::shared_ptr<OutputPlaybackController> outputPlaybackController;
    std::shared_ptr<SelectedVisualPlaybackController> selectedVisualPlaybackController;
    std::shared_ptr<MappingController> mappingController;
    std::shared_ptr<MappingPlaybackController> mappingPlaybackController;
    std::shared_ptr<TrellNetController> trellNetController;
    std::shared_ptr<ProjectController> projectController;
    std::shared_ptr<FileSystemController> fileSystemController;
    std::shared_ptr<KeyMappingsController> keyMappingsController;

    std::shared_ptr<VideoPlayer> outputPreviewPlayer;
    std::shared_ptr<VideoPlayer> selectedVisualPreviewPlayer;

    std::shared_ptr<TopToolbar> topToolbar;
    std::shared_ptr<MainMenu> mainMenu;
    std::shared_ptr<PerformanceMode> performanceMode;
    std::shared_ptr<QuillamapInterfaceEventListener> eventListener;
    std::shared_ptr<DeviceProperties> deviceProperties;
    std::shared_ptr<CreateDevice> createDevice;
    std::shared_ptr<EffectControlPanel> effectControlPanel;

    QUndoStack* undoStack = nullptr;
    // Set while the stack runs a command's undo or redo.
    bool steppingUndoStack = false;
    QShortcut* undoShortcut = nullptr;
    QShortcut* redoShortcut = nullptr;
    QShortcut* previousModeShortcut = nullptr;
    QShortcut* nextModeShortcut = nullptr;

    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<ProjectsDialog> projectsDialog;
    std::shared_ptr<SaveKeyMappingTemplateDialog> saveKeyMappingTemplateDialog;
    std::shared_ptr<LoadKeyMappingTemplateDialog> loadKeyMappingTemplateDialog;
    std::shared_ptr<EditKeyMappingTemplateDialog> editKeyMappingTemplateDialog;

    TrellNetDevicesModel* devicesModel = nullptr;
    TrellNetDevicesModelFilter* devicesModelFilter = nullptr;

    ResourcesDeployer resourcesDeployer;
    std::string projectName;
    bool acceptingEvents = true;
    EnumTranslator enumTranslator;
    QFrame* controlTakenFrame = nullptr;
    QLabel* controlTakenLabel = nullptr;
    const int controlTakenWidth = 220;
    const int controlTakenHeight = 25;
    bool alive = true;
};
