#include "QuillamapInterfaceEventListener.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include "QuillamapInterface.h"

namespace {

Signal windowSignals[] = {PushUndoCommand,
                          ClearUndoStack,
                          PreferencesLoaded,
                          CurrentProjectName,
                          ShowHelpText,
                          ApplicationModeChanged,
                          ShowMessage,
                          ShowFeedbackMessage,
                          Undo,
                          Redo,
                          DeployResources,
                          ProjectLoaded,
                          ApplyApplicationGeometry,
                          SwitchApplicationMode,
                          ShowDragHint,
                          QuitRequested,
                          ShowLoadKeyMappingDialog,
                          ShowSaveKeyMappingDialog,
                          EditKeyMappingTemplateRequested,
                          DeployControlMappingResources,
                          DisableMenuShortcuts,
                          RestoreMenuShortcuts};

}  // namespace

Signal* QuillamapInterfaceEventListener::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(windowSignals) / sizeof(windowSignals[0]);
    return windowSignals;
}

void QuillamapInterfaceEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (!window || !event) return;
    if (QThread::currentThread() == window->thread()) {
        window->receiveEvent(event);
        return;
    }
    // Widgets live on the GUI thread: an event posted elsewhere is handed over
    // and dropped should the window be gone by then.
    QPointer<QuillamapInterface> target(window);
    QMetaObject::invokeMethod(
        window, [target, event] {
            if (target) target->receiveEvent(event);
        },
        Qt::QueuedConnection);
}
