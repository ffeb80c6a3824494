/*
 * Shows the project names that arrive on the event bus and turns the buttons into project requests
 * posted back on it; the dialog changes no project itself. ProjectNames events refill the
 * single-selection list in sorted order. A ProjectsDialogSelection event first asks for fresh
 * names and then selects the given one. New, rename, duplicate and delete work on the selected
 * row, check the typed name or ask for confirmation in a modal dialog, and then post one event
 * each. selectedProject follows the current row and is what getSelectedProject returns after the
 * dialog closes.
 */
#include "dialog/ProjectsDialog.h"

#include "common/EnumTranslator.h"
#include "common/FontAdjust.h"
#include "common/ModalDialogs.h"
#include "common/NameOrder.h"
#include "core/EventBus.h"
#include "core/FileNameGuard.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "ui_ProjectsDialog.h"

namespace {

// getSubscribedSignals works out the count from this array's size, so adding a signal here needs
// no other change.
Signal projectsSignals[] = {ProjectNames, ProjectsDialogSelection};

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

}  // namespace

ProjectsDialog::ProjectsDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::projectsDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    ui->projectList->setSelectionMode(QAbstractItemView::SingleSelection);
    clearFocus();
    connect(ui->deleteButton, &QPushButton::clicked, this, &ProjectsDialog::deleteProject);
    connect(ui->renameButton, &QPushButton::clicked, this, &ProjectsDialog::renameProject);
    connect(ui->duplicateButton, &QPushButton::clicked, this, &ProjectsDialog::duplicateProject);
    connect(ui->newButton, &QPushButton::clicked, this, &ProjectsDialog::newProject);
    connect(ui->projectList, &QListWidget::currentItemChanged, this, &ProjectsDialog::projectChanged);
    connect(ui->preferencesOkButton, &QPushButton::clicked, this, &ProjectsDialog::accept);
    connect(ui->preferencesCancelButton, &QPushButton::clicked, this, &ProjectsDialog::reject);
    // A double click accepts the dialog. The press before it has already made that row current, so
    // selectedProject names it.
    connect(ui->projectList, &QListWidget::itemDoubleClicked, this, &ProjectsDialog::accept);
}

ProjectsDialog::~ProjectsDialog() = default;

Signal* ProjectsDialog::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(projectsSignals) / sizeof(projectsSignals[0]);
    return projectsSignals;
}

void ProjectsDialog::receiveEvent(std::shared_ptr<Event> event) {
    // Events whose payload is not of the expected type are dropped without a message, as are null
    // ones.
    if (!event) return;
    if (event->getSignal() == ProjectsDialogSelection) {
        auto selection = std::dynamic_pointer_cast<GenericEvent<std::string>>(event);
        if (!selection) return;
        // Answered at once: the list is refilled when the post returns.
        bus().postSignal(RequestProjectNames);
        // This runs against the list that the requested names have just refilled, so the new name
        // can be found in it.
        selectProject(selection->getData());
    } else if (event->getSignal() == ProjectNames) {
        if (auto names = std::dynamic_pointer_cast<GenericListEvent<std::string>>(event)) showProjectNames(names->getList());
    }
}

void ProjectsDialog::showProjectNames(const std::vector<std::string>& names) {
    // Signals are blocked while the list is cleared and filled, so that currentItemChanged cannot
    // overwrite selectedProject with rows passing through. The earlier blocking state is then
    // restored. projectNames keeps the order the names were sent in, while the list shows the
    // sorted order.
    bool blocked = ui->projectList->blockSignals(true);
    projectNames = names;
    QStringList shown;
    for (const std::string& name : names) shown << QString::fromStdString(name);
    // By name as the Files tab sorts its folders.
    NameOrder::sort(shown);
    ui->projectList->clear();
    ui->projectList->addItems(shown);
    ui->projectList->blockSignals(blocked);
}

void ProjectsDialog::selectProject(const std::string& name) {
    QString wanted = QString::fromStdString(name);
    QListWidgetItem* match = nullptr;
    int matches = 0;
    for (int row = 0; row < ui->projectList->count(); ++row) {
        QListWidgetItem* item = ui->projectList->item(row);
        if (item->text() == wanted) {
            match = item;
            ++matches;
        }
    }
    ui->projectList->clearSelection();
    // Only a name shown by exactly one row is chosen. If the name is missing, or two rows show it,
    // nothing stays selected and selectedProject keeps its old value.
    if (matches != 1) return;
    selectedProject = name;
    ui->projectList->setCurrentItem(match);
    match->setSelected(true);
}

bool ProjectsDialog::selectedName(std::string& name) const {
    QList<QListWidgetItem*> selected = ui->projectList->selectedItems();
    if (selected.isEmpty()) return false;
    // With single selection there is at most one selected row. The name is taken from its shown
    // text.
    name = selected.first()->text().toStdString();
    return true;
}

bool ProjectsDialog::acceptableName(const QString& name) {
    // A rejected name shows the translated reason and returns false, and the caller then posts
    // nothing.
    if (FileNameGuard::isNameAllowed(name.toStdString())) return true;
    ModalDialogs::information(this, tr("Select Project"),
                              EnumTranslator().translateMessage(MESSAGE_FILE_NAME_NOT_ALLOWED));
    return false;
}

void ProjectsDialog::newProject() {
    QString name;
    // Cancelling or leaving the name empty posts nothing.
    if (!ModalDialogs::getText(this, tr("New project"), tr("Name"), name) || name.isEmpty()) return;
    if (!acceptableName(name)) return;
    bus().postEvent(new GenericEvent<std::string>(NewProject, name.toStdString()));
}

void ProjectsDialog::renameProject() {
    std::string oldName;
    if (!selectedName(oldName)) return;
    QString name = QString::fromStdString(oldName);
    // The field starts with the old name. Accepting it unchanged still posts a rename from that
    // name to itself.
    if (!ModalDialogs::getText(this, tr("Rename project"), tr("New name"), name) || name.isEmpty())
        return;
    if (!acceptableName(name)) return;
    bus().postEvent(new GenericPairEvent<std::string, std::string>(RenameProject, oldName, name.toStdString()));
}

void ProjectsDialog::duplicateProject() {
    std::string name;
    if (!selectedName(name)) return;
    bus().postEvent(new GenericEvent<std::string>(DuplicateProject, name));
}

void ProjectsDialog::deleteProject() {
    std::string name;
    if (!selectedName(name)) return;
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    // The open project cannot be deleted. If no application is available, this check is skipped
    // and only the confirmation remains.
    if (application && application->getCurrentProjectName() == name) {
        ModalDialogs::information(this, tr("Delete project"),
                                  tr("The open project can not be deleted. Open another project first."));
        return;
    }
    QString question = tr("Delete the project \"%1\" with all its sequences? This can not be undone.")
                           .arg(QString::fromStdString(name));
    if (!ModalDialogs::confirm(this, tr("Delete project"), question)) return;
    bus().postEvent(new GenericEvent<std::string>(DeleteProject, name));
}

void ProjectsDialog::projectChanged(QListWidgetItem* current, QListWidgetItem*) {
    // A null current item, as when the list is cleared, leaves the last chosen name in place.
    if (current) selectedProject = current->text().toStdString();
}
