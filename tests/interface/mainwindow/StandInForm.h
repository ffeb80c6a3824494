/*
 * Builds, in code, the actions, toolbars, stacked pages and menus that the toolbar and the main
 * menu bind, each under the name of the member that holds it. The lists TOP_TOOLBAR_ACTIONS,
 * MAIN_MENU_ACTIONS and TOP_TOOLBAR_BARS each apply a given macro to every name they hold. One
 * list therefore yields both the null member and, in setupUi, the code that creates it. Every
 * member stays null until setupUi has run on a window.
 */
#pragma once

// The parts of the main form that the toolbar and the menu bind, built in code
// under the form's object names, for the tests that need no whole window.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>

#include "mainwindow/MainMenu.h"
#include "mainwindow/TopToolbar.h"

struct StandInForm {
#define STAND_IN_ACTION(name) QAction* name = nullptr;
    TOP_TOOLBAR_ACTIONS(STAND_IN_ACTION)
    MAIN_MENU_ACTIONS(STAND_IN_ACTION)
#define STAND_IN_BAR(name) QToolBar* name = nullptr;
    TOP_TOOLBAR_BARS(STAND_IN_BAR)
    QStackedWidget* stackedWidget = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuHelp = nullptr;

    void setupUi(QMainWindow* window) {
// Each action's text and object name are its member name, and the window is its parent, so
// destroying the window takes the actions with it.
#define STAND_IN_MAKE(name) name = new QAction(QStringLiteral(#name), window), name->setObjectName(#name);
        TOP_TOOLBAR_ACTIONS(STAND_IN_MAKE)
        MAIN_MENU_ACTIONS(STAND_IN_MAKE)
        for (QAction* action : {actionSolidColourOutput, actionNoOutput, actionFlashingOutput,
                                actionMainMenuMIDIMapping, actionMainMenuDMXMapping, actionMainMenuKeyboardMapping,
                                actionMainMenuSharedDeckMapping})
            action->setCheckable(true);
        stackedWidget = new QStackedWidget(window);
        // Three empty pages, one for each mode index from 0 to 2; the stacked widget becomes their
        // parent when they are added.
        for (int page = 0; page < 3; ++page) stackedWidget->addWidget(new QWidget());
        window->setCentralWidget(stackedWidget);
#define STAND_IN_MAKE_BAR(name) name = new QToolBar(window), name->setObjectName(#name), window->addToolBar(name);
        TOP_TOOLBAR_BARS(STAND_IN_MAKE_BAR)
        toolBarLeft->addActions({actionMappingMode, actionProgrammingMode, actionPerformanceMode});
        toolBarLeft->addSeparator();
        // actionUnlockMode is also placed on toolBarMode2 below, so the same action appears on
        // both mode toolbars.
        toolBarMode1->addActions({actionSnapToGrid, actionShowGrid, actionCanvasSize, actionCropToSelectedDevices,
                                  actionSolidColourOutput, actionFlashingOutput, actionUnlockMode});
        toolBarZoom->addActions({actionZoomIn, actionZoomOut});
        toolBarMode2->addActions({actionLeftPaneOnOff, actionLatchOnOff, actionUnlockMode, actionEditSequence,
                                  actionKeyboardMapping, actionMidiMapping, actionDmxMapping, actionOscMapping});
        // This separator sits just before the shared deck mapping button, which is the last action
        // of this toolbar.
        toolBarMode2->addSeparator();
        toolBarMode2->addAction(actionSharedDeckMapping);
        toolBarRight->addActions({actionModePrevious, actionModeNext});
        QMenuBar* bar = window->menuBar();
        menuFile = bar->addMenu("File");
        menuFile->addActions({actionSelectProject, actionLoadKeyMappingTemplate, actionSaveKeyMappingTemplate,
                              actionPreferences, actionQuit});
        menuEdit = bar->addMenu("Edit");
        menuEdit->addActions({actionUndo, actionRedo, actionCopy, actionPaste, actionSelectPrevious,
                              actionSelectNext, actionMainMenuKeyboardMapping, actionMainMenuMIDIMapping,
                              actionMainMenuDMXMapping, actionMainMenuClearMappings, actionMainMenuEditMappings,
                              actionMainMenuSharedDeckMapping, actionForgetAllDevices});
        menuHelp = bar->addMenu("Help");
        menuHelp->addActions({actionDocumentation, actionReleaseNotes, actionZandrelWebSite, actionAbout});
    }
};
