/*
 * Builds the main window's bus listener from the window pointer and the signals the window
 * subscribes to; the GuiThreadListener base hands each matching event to the window's receiveEvent
 * on the GUI thread.
 */
#include "QuillamapInterfaceEventListener.h"

#include "QuillamapInterface.h"

// The window gets events only for the signals named here, so any signal it is meant to handle must
// be in this list.
QuillamapInterfaceEventListener::QuillamapInterfaceEventListener(QuillamapInterface* window)
    : GuiThreadListener<QuillamapInterface>(
          window, {PushUndoCommand,        ClearUndoStack,           PreferencesLoaded,
                   CurrentProjectName,     ShowHelpText,             ApplicationModeChanged,
                   ShowMessage,            ShowFeedbackMessage,      Undo,
                   Redo,                   DeployResources,          ProjectLoaded,
                   ApplyApplicationGeometry, SwitchApplicationMode,  ShowDragHint,
                   QuitRequested,          ShowLoadKeyMappingDialog, ShowSaveKeyMappingDialog,
                   EditKeyMappingTemplateRequested, DeployControlMappingResources, DisableMenuShortcuts,
                   RestoreMenuShortcuts}) {}
