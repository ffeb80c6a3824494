#include "QuillamapInterface.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QStatusBar>

#include "QuillamapInterfaceEventListener.h"
#include "common/FontAdjust.h"
#include "common/ModalDialogs.h"
#include "common/ProgramStartup.h"
#include "common/StyleSheetLoader.h"
#include "controllers/BpmController.h"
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
#include "controllers/ApplicationPreferencesEvent.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ApplicationGeometry.h"
#include "model/Message.h"
#include "dialog/Preferences.h"
#include "dialog/ProjectsDialog.h"
#include "services/AudioInputServiceWrapper.h"
#include "services/NotebridgeWrapper.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }
ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

const int kInitialWidth = 1440;
const int kInitialHeight = 758;
const int kMinimumWidth = 1280;
const int kMinimumHeight = 640;

template <typename T>
const T* as(const std::shared_ptr<Event>& event) {
    return dynamic_cast<const T*>(event.get());
}

}  // namespace

QuillamapInterface::QuillamapInterface(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    resize(kInitialWidth, kInitialHeight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* central = new QWidget(this);
    central->setObjectName("centralwidget");
    setCentralWidget(central);
    statusBar()->setObjectName("statusbar");
    updateTitle();
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);

    eventListener = std::make_shared<QuillamapInterfaceEventListener>(this);
    projectsDialog = std::make_shared<ProjectsDialog>(this);
    preferences = std::make_shared<Preferences>(this);

    addController<BpmController>();
    addController<OutputPlaybackController>(300, 200);
    addController<SelectedVisualPlaybackController>(280, 180);
    registerListener(eventListener);
    registerListener(preferences);
    registerListener(projectsDialog);

    addController<ProgrammingModeController>();
    addController<StartupController>();
    addController<InputController>();
    addController<MappingController>();
    addController<TrellNetController>();
    addController<ProjectController>();
    addController<FileSystemController>();
    addController<KeyMappingsController>();
    initMappingMode();

    // The start-up controller does the engine's start-up work here.
    bus().start();
    StyleSheetLoader(this).loadStyleSheets();
    if (auto audio = services().getAudioInputService()) audio->start();
}

QuillamapInterface::~QuillamapInterface() {
    if (auto audio = services().getAudioInputService()) audio->stop();
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    // Controllers go in the reverse order of their construction.
    while (!controllers.empty()) controllers.pop_back();
}

template <typename T, typename... Arguments>
std::shared_ptr<T> QuillamapInterface::addController(Arguments... arguments) {
    auto controller = std::make_shared<T>(arguments...);
    controllers.push_back(controller);
    registerListener(controller);
    return controller;
}

void QuillamapInterface::registerListener(const std::shared_ptr<EventListener>& listener) {
    bus().addListener(listener);
}

void QuillamapInterface::initMappingMode() {
    int width = 0;
    int height = 0;
    if (auto trellNet = services().getTrellNetService()) {
        height = trellNet->getMappingHeight();
        width = trellNet->getMappingWidth();
    } else {
        T_StaticSingleton<Trace>::Instance().UserError("QuillamapInterface::initMappingMode: TrellNetService is not loaded.");
    }
    addController<MappingPlaybackController>(width, height);
}

bool QuillamapInterface::isAlive() { return alive; }

bool QuillamapInterface::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto application = services().getApplication();
        if (application && application->getHideAllTooltips()) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void QuillamapInterface::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    bus().postEvent(new GenericPairEvent<int, int>(KeyPressed, event->key(), static_cast<int>(event->modifiers())));
}

void QuillamapInterface::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    bus().postEvent(new GenericPairEvent<int, int>(KeyReleased, event->key(), static_cast<int>(event->modifiers())));
}

void QuillamapInterface::closeEvent(QCloseEvent* event) {
    // A second close finds everything stored already.
    if (alive) {
        acceptingEvents = false;
        alive = false;
        saveApplicationGeometryAndState();
    }
    event->accept();
}

void QuillamapInterface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        updateTitle();
        bus().postSignal(LanguageChanged);
    }
    QWidget::changeEvent(event);
}

QMenu* QuillamapInterface::createPopupMenu() { return nullptr; }

void QuillamapInterface::saveApplicationGeometryAndState() {
    QRect frame = geometry();
    bus().postEvent(new GenericEvent<ApplicationGeometry>(
        StoreApplicationGeometry, ApplicationGeometry(frame.x(), frame.y(), frame.width(), frame.height())));
}

void QuillamapInterface::applyApplicationGeometry(const ApplicationGeometry& geometry) {
    setGeometry(geometry.getXPosition(), geometry.getYPosition(), geometry.getWidth(), geometry.getHeight());
}

void QuillamapInterface::updateTitle() {
    QString title = QString("%1 %2").arg(kApplicationName, kApplicationVersion);
    if (!projectName.empty()) title += " - " + QString::fromStdString(projectName);
    setWindowTitle(title);
}

void QuillamapInterface::showMessage(std::shared_ptr<Event> event) {
    auto message = as<GenericEvent<Message>>(event);
    if (!message) return;
    ModalDialogs::information(nullptr, tr("Zandrel Lumivane"), enumTranslator.translateMessage(message->getData()));
}

void QuillamapInterface::receiveEvent(std::shared_ptr<Event> event) {
    if (!acceptingEvents || !event) return;
    switch (event->getSignal()) {
    case QuitRequested:
        saveApplicationGeometryAndState();
        break;
    case ShowMessage:
        showMessage(event);
        break;
    case PreferencesLoaded:
        showPreferences(event);
        break;
    case CurrentProjectName:
        showProjectsDialog(event);
        break;
    case ProjectLoaded:
        if (auto loaded = as<GenericEvent<std::string>>(event)) {
            projectName = loaded->getData();
            updateTitle();
        }
        break;
    case ShowHelpText:
        if (auto help = as<GenericEvent<std::string>>(event)) {
            if (help->getData().empty())
                statusBar()->clearMessage();
            else
                statusBar()->showMessage(QString::fromStdString(help->getData()), 0);
        }
        break;
    case DeployResources:
        // Unpacking the archives comes with the resources themselves; until
        // then the request fails and the next start asks again.
        T_StaticSingleton<Trace>::Instance().UserError("Application was unable to deploy resources.");
        break;
    case DeployControlMappingResources:
        T_StaticSingleton<Trace>::Instance().UserError("Application was unable to deploy control mapping resources.");
        break;
    case ApplyApplicationGeometry:
        if (auto geometry = as<GenericEvent<ApplicationGeometry>>(event)) applyApplicationGeometry(geometry->getData());
        break;
    default:
        break;
    }
}

void QuillamapInterface::showPreferences(std::shared_ptr<Event> event) {
    auto loaded = as<ApplicationPreferencesEvent>(event);
    auto application = services().getApplication();
    if (!loaded || !application) return;
    preferences->setHideTooltipsChecked(loaded->getHideTooltips());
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
    ModalDialogs::exec(preferences.get());
}

void QuillamapInterface::showProjectsDialog(std::shared_ptr<Event> event) {
    auto current = as<GenericEvent<std::string>>(event);
    if (!current) return;
    bus().postEvent(new GenericEvent<std::string>(ProjectsDialogSelection, current->getData()));
    projectsDialog->blockSignals(false);
    if (projectsDialog->isActiveWindow()) return;
    if (ModalDialogs::exec(projectsDialog.get()) == QDialog::Accepted)
        bus().postEvent(new GenericEvent<std::string>(OpenProject, projectsDialog->getSelectedProject()));
}
