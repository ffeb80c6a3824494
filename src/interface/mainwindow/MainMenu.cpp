/*
 * Connects the main window's menu actions to events posted to the engine, and updates the menu
 * entries from engine events. Most slots post a single event, some only after a confirming dialog.
 * The language entries load a catalogue into one shared translator, and documents and the web site
 * go through DesktopOpener. receiveEvent moves each event onto the GUI thread, where handleEvent
 * shows the current mode's entries and sets the copy, paste and mapping entries. The about and
 * edit-mappings dialogs are created once in the constructor and shown modally when asked for.
 */
#include "mainwindow/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "common/EnginePost.h"
#include "common/GuiThreadListener.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "dialog/AboutDialog.h"
#include "dialog/EditMappingsDialog.h"
#include "mainwindow/DesktopOpener.h"
#include "model/ControlMappingTypes.h"
#include "ui_MainWindow.h"

// The ":" prefix is a Qt resource path, so by default the catalogues are read from the compiled-in
// resources.
const char* const MainMenu::kCatalogueFolder = ":/QuillamapInterface/quillamap";
const char* const MainMenu::kWebSite = "https://www.zandrel.example/lumivane";
// These file names are looked up in the documents folder by openDocument.
const char* const MainMenu::kDocumentation = "Lumivane.pdf";
const char* const MainMenu::kReleaseNotes = "ReleaseNotes.pdf";

namespace {

// Empty unless a test sets it; changeLanguage falls back to kCatalogueFolder when it is empty.
QString& catalogueFolder() {
    static QString folder;
    return folder;
}

}  // namespace

void MainMenu::setCatalogueFolderForTesting(const QString& folder) { catalogueFolder() = folder; }

MainMenu::MainMenu(Ui::MainWindow* mainForm, QWidget* parent)
    : QObject(nullptr), form(mainForm), dialogParent(parent) {
    connectActions();
    // Built once and reused for every menu request; the destructor deletes both.
    aboutDialog = new AboutDialog(parent);
    aboutDialog->setModal(true);
    editMappingsDialog = new EditMappingsDialog(parent);
    editMappingsDialog->setModal(true);
}

MainMenu::~MainMenu() {
    delete aboutDialog.data();
    delete editMappingsDialog.data();
}

AboutDialog* MainMenu::getAboutDialog() const { return aboutDialog; }
EditMappingsDialog* MainMenu::getEditMappingsDialog() const { return editMappingsDialog; }

void MainMenu::connectActions() {
    connect(form->actionEnglish, &QAction::triggered, this, &MainMenu::changeLanguageToEnglish);
    connect(form->actionGerman, &QAction::triggered, this, &MainMenu::changeLanguageToGerman);
    connect(form->actionSerbian, &QAction::triggered, this, &MainMenu::changeLanguageToSerbian);
    connect(form->actionUndo, &QAction::triggered, this, &MainMenu::undo);
    connect(form->actionRedo, &QAction::triggered, this, &MainMenu::redo);
    connect(form->actionCopy, &QAction::triggered, this, &MainMenu::copy);
    connect(form->actionPaste, &QAction::triggered, this, &MainMenu::paste);
    connect(form->actionSelectPrevious, &QAction::triggered, this, &MainMenu::selectPrevious);
    connect(form->actionSelectNext, &QAction::triggered, this, &MainMenu::selectNext);
    connect(form->actionMainMenuMIDIMapping, &QAction::triggered, this, &MainMenu::EditMIDIMapping);
    connect(form->actionMainMenuKeyboardMapping, &QAction::triggered, this, &MainMenu::EditKeyboardMapping);
    connect(form->actionMainMenuDMXMapping, &QAction::triggered, this, &MainMenu::EditDMXMapping);
    connect(form->actionQuit, &QAction::triggered, this, &MainMenu::quit);
    connect(form->actionPreferences, &QAction::triggered, this, &MainMenu::showPreferences);
    connect(form->actionSelectProject, &QAction::triggered, this, &MainMenu::showProjectsDialog);
    connect(form->actionAbout, &QAction::triggered, this, &MainMenu::showAboutDialog);
    connect(form->actionSaveKeyMappingTemplate, &QAction::triggered, this, &MainMenu::showSaveKeyMappingDialog);
    connect(form->actionLoadKeyMappingTemplate, &QAction::triggered, this, &MainMenu::showLoadKeyMappingDialog);
    connect(form->actionZandrelWebSite, &QAction::triggered, this, &MainMenu::openWebSite);
    connect(form->actionDocumentation, &QAction::triggered, this, &MainMenu::openDocumentation);
    connect(form->actionReleaseNotes, &QAction::triggered, this, &MainMenu::openReleaseNotes);
    connect(form->actionMainMenuClearMappings, &QAction::triggered, this, &MainMenu::clearMappings);
    connect(form->actionMainMenuEditMappings, &QAction::triggered, this, &MainMenu::showEditMappingsDialog);
    connect(form->actionMainMenuSharedDeckMapping, &QAction::triggered, this, &MainMenu::shareMapping);
    connect(form->actionForgetAllDevices, &QAction::triggered, this, &MainMenu::forgetAllDevices);
}

Signal* MainMenu::getSubscribedSignals() {
    static Signal signalList[] = {ClearUndoStack,         ControlMappingModeChanged, SetSharedMapping,
                                  MappingModeEntered,     ProgrammingModeEntered,    PerformanceModeEntered,
                                  CueSelectionChanged,    CueSelectionCleared,       CueClipboardFilled,
                                  MappingModeLeft};
    // The count comes from the array, which holds ten signals.
    subscribedSignalsCount = static_cast<int>(std::size(signalList));
    return signalList;
}

void MainMenu::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    // The entries are widgets' state: change them on the GUI thread only.
    runOnGuiThread(this, [this, event] { handleEvent(event); });
}

void MainMenu::handleEvent(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case MappingModeEntered:
        // The flag keeps a later PerformanceModeEntered from replacing the mapping entries.
        // Mapping entered, then performance entered, leaves the mapping entries shown; once
        // MappingModeLeft arrives, the next performance event shows the performance entries.
        inMappingMode = true;
        showModeEntries(true, false, false);
        break;
    case MappingModeLeft:
        inMappingMode = false;
        break;
    case ProgrammingModeEntered:
        inMappingMode = false;
        showModeEntries(false, true, false);
        break;
    case PerformanceModeEntered:
        if (inMappingMode) break;
        showModeEntries(false, false, true);
        break;
    case ControlMappingModeChanged:
        if (auto changed = std::dynamic_pointer_cast<GenericEvent<ControlMappingMode>>(event)) {
            // At most one entry ends up checked, and a mode matching none of the three clears all
            // three.
            form->actionMainMenuKeyboardMapping->setChecked(changed->getData() == CONTROL_MAPPING_MODE_KEYBOARD);
            form->actionMainMenuMIDIMapping->setChecked(changed->getData() == CONTROL_MAPPING_MODE_MIDI);
            form->actionMainMenuDMXMapping->setChecked(changed->getData() == CONTROL_MAPPING_MODE_DMX);
        }
        break;
    case SetSharedMapping:
        // The id carried by the event is ignored here; only the flag sets the checkmark.
        if (auto shared = std::dynamic_pointer_cast<GenericIdEvent<bool>>(event))
            form->actionMainMenuSharedDeckMapping->setChecked(shared->getData());
        break;
    case CueSelectionChanged:
        if (auto selection = std::dynamic_pointer_cast<GenericListEvent<long long>>(event))
            form->actionCopy->setEnabled(selection->getList().size() == 1);
        break;
    case CueSelectionCleared:
        form->actionCopy->setEnabled(false);
        break;
    case CueClipboardFilled:
        form->actionPaste->setEnabled(true);
        break;
    default:
        break;
    }
}

void MainMenu::showModeEntries(bool mapping, bool programming, bool performance) {
    // Each mode switch also disables copy and paste. They come back only through the cue selection
    // and clipboard events.
    for (QAction* action : {form->actionSelectPrevious, form->actionSelectNext, form->actionForgetAllDevices})
        action->setVisible(mapping);
    for (QAction* action : {form->actionCopy, form->actionPaste}) {
        action->setVisible(programming);
        action->setEnabled(false);
    }
    for (QAction* action : {form->actionMainMenuKeyboardMapping, form->actionMainMenuMIDIMapping,
                            form->actionMainMenuDMXMapping, form->actionMainMenuClearMappings,
                            form->actionMainMenuEditMappings, form->actionMainMenuSharedDeckMapping})
        action->setVisible(performance);
}

// Languages -----------------------------------------------------------------

void MainMenu::changeLanguageToEnglish() {
    // QT_TR_NOOP only marks the text for translation; it is translated by tr after the new
    // catalogue is loaded.
    changeLanguage("quillamap_en", QT_TR_NOOP("The language has been changed to English."));
}
void MainMenu::changeLanguageToGerman() {
    changeLanguage("quillamap_de", QT_TR_NOOP("Die Sprache is auf Deutsch geändert."));
}
void MainMenu::changeLanguageToSerbian() {
    changeLanguage("quillamap_sr", QT_TR_NOOP("Jezik je promenjen na srpski."));
}

void MainMenu::changeLanguage(const char* catalogue, const char* confirmation) {
    const QString folder = catalogueFolder().isEmpty() ? QString(kCatalogueFolder) : catalogueFolder();
    // A failed load is logged and the switch goes on, so the texts stay untranslated instead of
    // the change being refused.
    if (!translator.load(catalogue, folder))
        EnginePost::log(QString("The interface catalogue %1 is missing in %2; the texts are shown untranslated")
                            .arg(catalogue, folder)
                            .toUtf8()
                            .constData());
    // Installed once: a later load into the installed translator has Qt
    // announce the language change itself.
    if (!translatorInstalled) {
        QCoreApplication::installTranslator(&translator);
        translatorInstalled = true;
    }
    // In the new language.
    HoverHelp::show(tr(confirmation));
}

// Plain events --------------------------------------------------------------

void MainMenu::showPreferences() { EnginePost::post(RequestPreferences); }
void MainMenu::showProjectsDialog() { EnginePost::post(ShowProjectsDialog); }
void MainMenu::undo() { EnginePost::post(Undo); }
void MainMenu::redo() { EnginePost::post(Redo); }
void MainMenu::copy() { EnginePost::post(MenuCopy); }
void MainMenu::paste() { EnginePost::post(MenuPaste); }
void MainMenu::selectPrevious() { EnginePost::post(SelectPrevious); }
void MainMenu::selectNext() { EnginePost::post(SelectNext); }
void MainMenu::showSaveKeyMappingDialog() { EnginePost::post(ShowSaveKeyMappingDialog); }
void MainMenu::showLoadKeyMappingDialog() { EnginePost::post(ShowLoadKeyMappingDialog); }

void MainMenu::quit() {
    // The quit request is posted before the event loop is told to stop, so listeners hear it
    // before the application exits.
    EnginePost::post(QuitRequested);
    QCoreApplication::quit();
}

void MainMenu::EditKeyboardMapping(bool checked) {
    // The action's checked state picks the mode: unchecking the entry asks for no mapping mode.
    // The checkmarks themselves follow the ControlMappingModeChanged answer.
    EnginePost::post(new GenericEvent<ControlMappingMode>(
        SetControlMappingMode, checked ? CONTROL_MAPPING_MODE_KEYBOARD : CONTROL_MAPPING_MODE_NONE));
}

void MainMenu::EditMIDIMapping(bool checked) {
    EnginePost::post(new GenericEvent<ControlMappingMode>(
        SetControlMappingMode, checked ? CONTROL_MAPPING_MODE_MIDI : CONTROL_MAPPING_MODE_NONE));
}

void MainMenu::EditDMXMapping(bool checked) {
    EnginePost::post(new GenericEvent<ControlMappingMode>(
        SetControlMappingMode, checked ? CONTROL_MAPPING_MODE_DMX : CONTROL_MAPPING_MODE_NONE));
}

// The flag is sent with id 0.
void MainMenu::shareMapping(bool checked) { EnginePost::post(new GenericIdEvent<bool>(SetSharedMapping, 0, checked)); }

// Dialogs -------------------------------------------------------------------

void MainMenu::clearMappings() {
    // There is no parent and no default button, and only an explicit Yes posts the clear.
    if (ModalDialogs::message(QMessageBox::Warning, nullptr, tr("Zandrel Lumivane"),
                              tr("This operation will clear all MIDI, keyboard and DMX mappings. This operation is "
                                 "not undoable. Would you like to proceed?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes)
        EnginePost::post(ClearControlMappings);
}

void MainMenu::forgetAllDevices() {
    if (ModalDialogs::message(QMessageBox::Warning, nullptr, tr("Forget All Devices"),
                              tr("This will clear all connected and disconnected devices, including their mappings, "
                                 "and rescan. This operation cannot be undone. Do you wish to proceed?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes)
        EnginePost::post(ForgetAllDevices);
}

void MainMenu::showEditMappingsDialog() {
    // Mappings are requested first so that the dialog is filled when it opens. If the dialog is
    // already the active window, it is not run a second time.
    EnginePost::post(RequestControlMappings);
    if (editMappingsDialog && QApplication::activeWindow() != editMappingsDialog.data())
        ModalDialogs::exec(editMappingsDialog);
}

void MainMenu::showAboutDialog() {
    if (aboutDialog) ModalDialogs::exec(aboutDialog);
}

// Documents and the web site --------------------------------------------------

void MainMenu::openWebSite() { DesktopOpener::open(QUrl(kWebSite)); }
void MainMenu::openDocumentation() { openDocument(kDocumentation); }
void MainMenu::openReleaseNotes() { openDocument(kReleaseNotes); }

// Only a regular file that really lies in the documents folder (links
// resolved) goes to the desktop's opener; anything else is reported.
void MainMenu::openDocument(const char* fileName) {
    auto files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    const QString folder = files ? QString::fromStdString(files->getDocumentsPathStr()) : QString();
    // canonicalFilePath is empty for a path that does not exist, which fails the check below.
    const QString folderPath = QFileInfo(folder).canonicalFilePath();
    const QString documentPath = QFileInfo(QDir(folder).filePath(fileName)).canonicalFilePath();
    // The trailing "/" keeps a sibling folder with the same prefix out. For a folder "/docs",
    // "/docs-old/x.pdf" does not start with "/docs/". Because links are resolved first, a link
    // inside the folder that points outside it also fails.
    const bool inFolder = !folderPath.isEmpty() && !documentPath.isEmpty() &&
                          documentPath.startsWith(folderPath + "/") && QFileInfo(documentPath).isFile();
    if (!inFolder) {
        EnginePost::log(QString("The document %1 is not in the documents folder %2").arg(fileName, folder).toUtf8().constData());
        ModalDialogs::information(dialogParent, tr("Document not found"),
                                  tr("The document \"%1\" could not be found in the folder \"%2\".")
                                      .arg(fileName, QDir::toNativeSeparators(folder)));
        return;
    }
    // The opener returning false means nothing showed the document. That is logged and reported
    // separately from a missing file.
    if (!DesktopOpener::open(QUrl::fromLocalFile(documentPath))) {
        EnginePost::log(QString("No program opened the document %1").arg(documentPath).toUtf8().constData());
        ModalDialogs::information(dialogParent, tr("Document not opened"),
                                  tr("No program to show the document \"%1\" was found.").arg(fileName));
    }
}
