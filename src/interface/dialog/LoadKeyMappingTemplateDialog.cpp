/*
 * Shows the template library sent by the controller and turns each user action into a bus event. A
 * KeyMappingTemplateList answer refills the list. A KeyMappingTemplatesChanged event triggers a
 * fresh request and then selects the named template. selectedTemplateName and
 * selectedTemplateDescription follow the current row and feed the delete, edit and export events.
 * Those three actions are created once and reused by each context menu. The OK button closes as
 * accepted only when exactly one row is selected.
 */
#include "dialog/LoadKeyMappingTemplateDialog.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "common/FontAdjust.h"
#include "common/ModalDialogs.h"
#include "core/EventBus.h"
#include "dialog/TemplateListRows.h"
#include "ui_LoadKeyMappingTemplateDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// The count of 2 in getSubscribedSignals must match this array.
Signal dialogSignals[] = {KeyMappingTemplateList, KeyMappingTemplatesChanged};

typedef GenericEvent<std::map<std::string, std::string>> TemplateListEvent;

// Lowers a widget's maximum height by the offset and moves it down by as much.
void lowerBy(QWidget* widget, int offset) {
    // Keeps the bottom edge in place. A widget 100 high at y 50, lowered by 10, gets a maximum
    // height of 90 at y 60, so it still ends at 150.
    widget->setMaximumHeight(widget->height() - offset);
    widget->move(widget->x(), widget->y() + offset);
}

}  // namespace

LoadKeyMappingTemplateDialog::LoadKeyMappingTemplateDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::loadKeyMappingTemplateDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    ui->groupBoxName->setStyleSheet("font-size: 13px;");
    ui->groupBoxDescription->setStyleSheet("font-size: 13px;");
    lowerBy(ui->txtDescription, 10);
    lowerBy(ui->templateList, 7);
    connect(ui->btnOk, &QPushButton::clicked, this, &LoadKeyMappingTemplateDialog::acceptCheck);
    connect(ui->btnCancel, &QPushButton::clicked, this, &LoadKeyMappingTemplateDialog::reject);
    connect(ui->templateList, &QListWidget::currentItemChanged, this, &LoadKeyMappingTemplateDialog::templateChanged);
    // A double-click closes as accepted through accept directly, skipping acceptCheck's one-row
    // test.
    connect(ui->templateList, &QListWidget::itemDoubleClicked, this, &LoadKeyMappingTemplateDialog::accept);
    connect(ui->btnImport, &QPushButton::clicked, this, &LoadKeyMappingTemplateDialog::importTemplate);
    connect(ui->templateList, &QListWidget::customContextMenuRequested, this,
            &LoadKeyMappingTemplateDialog::showContextMenuForList);
    connect(ui->btnReset, &QPushButton::clicked, this, &LoadKeyMappingTemplateDialog::resetResources);
    // The actions are parented to the dialog, so they outlive each temporary menu built in
    // showContextMenuForList.
    deleteAction = new QAction(tr("Delete..."), this);
    editAction = new QAction(tr("Edit..."), this);
    exportAction = new QAction(tr("Export..."), this);
    connect(deleteAction, &QAction::triggered, this, &LoadKeyMappingTemplateDialog::deleteItem);
    connect(editAction, &QAction::triggered, this, &LoadKeyMappingTemplateDialog::editItem);
    connect(exportAction, &QAction::triggered, this, &LoadKeyMappingTemplateDialog::exportItem);
}

LoadKeyMappingTemplateDialog::~LoadKeyMappingTemplateDialog() = default;

Signal* LoadKeyMappingTemplateDialog::getSubscribedSignals() {
    subscribedSignalsCount = 2;
    return dialogSignals;
}

void LoadKeyMappingTemplateDialog::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    if (event->getSignal() == KeyMappingTemplatesChanged) {
        // The event carries the changed template's name; any other payload type is ignored.
        auto changed = std::dynamic_pointer_cast<GenericEvent<std::string>>(event);
        if (!changed) return;
        // The answer arrives, and refills the list, within this post.
        bus().postSignal(RequestKeyMappingTemplates);
        // Selecting after the request means the name is looked up in the refreshed list.
        selectTemplateByName(changed->getData());
    } else if (event->getSignal() == KeyMappingTemplateList) {
        auto list = std::dynamic_pointer_cast<TemplateListEvent>(event);
        if (!list) return;
        // The map is kept so that descriptionOf can look up a row's description by name. The
        // refill also receives the current selection name.
        templates = list->getData();
        TemplateListRows::refill(ui->templateList, templates, selectedTemplateName);
        ui->templateList->update();
    }
}

void LoadKeyMappingTemplateDialog::selectTemplateByName(const std::string& name) {
    QListWidgetItem* row = TemplateListRows::rowFor(ui->templateList, name);
    ui->templateList->clearSelection();
    // An unknown name, such as that of a deleted template, leaves nothing selected and empties the
    // description box.
    if (!row) {
        selectedTemplateName.clear();
        selectedTemplateDescription.clear();
        ui->txtDescription->clear();
        return;
    }
    selectedTemplateName = TemplateListRows::nameOf(row);
    selectedTemplateDescription = TemplateListRows::descriptionOf(templates, selectedTemplateName);
    TemplateListRows::choose(ui->templateList, row);
}

void LoadKeyMappingTemplateDialog::templateChanged(QListWidgetItem* current, QListWidgetItem*) {
    // A null current row, as when the list is emptied, keeps the last selection.
    if (!current) return;
    selectedTemplateName = TemplateListRows::nameOf(current);
    selectedTemplateDescription = TemplateListRows::descriptionOf(templates, selectedTemplateName);
    ui->txtDescription->setPlainText(QString::fromStdString(selectedTemplateDescription));
}

bool LoadKeyMappingTemplateDialog::oneSelected() const { return ui->templateList->selectedItems().size() == 1; }

void LoadKeyMappingTemplateDialog::showContextMenuForList(const QPoint&) {
    // The menu opens only with exactly one row selected, so every action works on a single name.
    if (!oneSelected()) return;
    QMenu menu(this);
    menu.addAction(deleteAction);
    menu.addAction(editAction);
    menu.addAction(exportAction);
    ModalDialogs::execMenu(&menu, QCursor::pos());
}

void LoadKeyMappingTemplateDialog::deleteItem() {
    QString text = tr("Do you really want to delete mapping template ") + "\"" +
                   QString::fromStdString(selectedTemplateName) + "\"" + tr(" ? This operation is not undoable.");
    // Any answer other than Yes, including closing the box, cancels the delete.
    if (ModalDialogs::message(QMessageBox::Question, this, tr("Zandrel Lumivane"), text,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    bus().postEvent(new GenericEvent<std::string>(DeleteKeyMappingTemplate, selectedTemplateName));
}

void LoadKeyMappingTemplateDialog::editItem() {
    if (!oneSelected()) return;
    // The request carries both the current name and its description, for the edit dialog.
    bus().postEvent(new GenericPairEvent<std::string, std::string>(EditKeyMappingTemplateRequested,
                                                                   selectedTemplateName, selectedTemplateDescription));
}

void LoadKeyMappingTemplateDialog::exportItem() {
    QString path =
        ModalDialogs::getSaveFileName(this, tr("Export Template"), "/export", tr("Xml files (*.xml)"));
    // An empty path means the file dialog was cancelled, so nothing is posted; import follows the
    // same rule.
    if (path.isEmpty()) return;
    bus().postEvent(
        new GenericPairEvent<std::string, std::string>(ExportKeyMappingTemplate, selectedTemplateName, path.toStdString()));
}

void LoadKeyMappingTemplateDialog::importTemplate() {
    QString path = ModalDialogs::getOpenFileName(this, tr("Import Template"), "/home", tr("Xml files (*.xml)"));
    if (path.isEmpty()) return;
    bus().postEvent(new GenericEvent<std::string>(ImportKeyMappingTemplate, path.toStdString()));
}

void LoadKeyMappingTemplateDialog::resetResources() {
    if (ModalDialogs::message(QMessageBox::Question, this, tr("Zandrel Lumivane"),
                              tr("Do you really want to reset the mapping template library to factory settings ? "
                                 "This operation is not undoable. Proceed anyway ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only a signal is sent; the reset itself happens in whichever listener takes it.
    bus().postSignal(ResetKeyMappingTemplates);
}

// With zero or several rows selected the dialog closes as rejected. So after Accepted,
// getSelectedTemplateName names one chosen row.
void LoadKeyMappingTemplateDialog::acceptCheck() { done(oneSelected() ? Accepted : Rejected); }
