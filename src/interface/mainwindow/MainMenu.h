#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include "core/EventListener.h"

class AboutDialog;
class EditMappingsDialog;
class QAction;
class QWidget;

namespace Ui {
class MainWindow;
}

// The controller behind the main window's menu bar: it turns the menu actions
// into engine events, opens the about box, the mapping editor and the two
// documents, switches the interface language, asks before the two commands
// that cannot be undone, and shows the entries that suit the current mode.
//
// Not a widget. Registered with the bus by the main window; its events change
// the actions, so any that arrive on another thread are handed to the GUI thread.
class MainMenu : public QObject, public EventListener {
    Q_OBJECT
public:
    // Where the interface catalogues are compiled in.
    static const char* const kCatalogueFolder;
    static const char* const kWebSite;
    static const char* const kDocumentation;
    static const char* const kReleaseNotes;

    // The main form (Ui::MainWindow) and the parent of the menu's dialogs.
    MainMenu(Ui::MainWindow* mainForm, QWidget* parent);
    ~MainMenu() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    QTranslator* getTranslator() { return &translator; }
    AboutDialog* getAboutDialog() const;
    EditMappingsDialog* getEditMappingsDialog() const;

    // Tests load their own catalogues; empty restores the compiled-in folder.
    static void setCatalogueFolderForTesting(const QString& folder);

public slots:
    void changeLanguageToEnglish();
    void changeLanguageToGerman();
    void changeLanguageToSerbian();
    void showPreferences();
    void showProjectsDialog();
    void quit();
    void undo();
    void redo();
    void copy();
    void paste();
    void selectPrevious();
    void selectNext();
    void EditKeyboardMapping(bool checked);
    void EditMIDIMapping(bool checked);
    void EditDMXMapping(bool checked);
    void clearMappings();
    void showEditMappingsDialog();
    void shareMapping(bool checked);
    void forgetAllDevices();
    void openWebSite();
    void openDocumentation();
    void openReleaseNotes();
    void showAboutDialog();
    void showSaveKeyMappingDialog();
    void showLoadKeyMappingDialog();

private:
    void connectActions();
    void changeLanguage(const char* catalogue, const char* confirmation);
    void openDocument(const char* fileName);
    void showModeEntries(bool mapping, bool programming, bool performance);
    void handleEvent(const std::shared_ptr<Event>& event);

    Ui::MainWindow* form;
    QWidget* dialogParent;
    QTranslator translator;
    bool translatorInstalled = false;
    // Children of the dialog parent as well: whichever goes first takes them.
    QPointer<AboutDialog> aboutDialog;
    QPointer<EditMappingsDialog> editMappingsDialog;
    // Between entering mapping mode and leaving it. The mapping output wakes
    // the performance controllers with PerformanceModeEntered while the window
    // stays in mapping mode: that entry is no mode change for the menu.
    bool inMappingMode = false;
};
