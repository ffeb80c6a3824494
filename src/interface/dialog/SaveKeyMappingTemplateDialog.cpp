/*
 * Collects the target of a key-mapping save: either a new template's name and description, or an
 * existing template from the list. The result is left in resultSignal, templateName and
 * templateDescription. Template lists arrive as KeyMappingTemplateList events and are kept in
 * templates. In new-template mode, OK only posts the texts, and the dialog closes when
 * KeyMappingTemplateSaved comes back. In existing-template mode, OK closes at once with
 * OverwriteKeyMappingTemplate.
 */
#include "dialog/SaveKeyMappingTemplateDialog.h"

#include <QShowEvent>

#include "common/FontAdjust.h"
#include "common/TextByteLimit.h"
#include "controllers/KeyMappingsController.h"
#include "core/EventBus.h"
#include "dialog/TemplateListRows.h"
#include "model/KeyMappingTemplate.h"
#include "ui_SaveKeyMappingTemplateDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

Signal dialogSignals[] = {KeyMappingTemplateList, KeyMappingTemplateSaved, KeyMappingTemplatesChanged};

// The payload maps each template name to its description.
typedef GenericEvent<std::map<std::string, std::string>> TemplateListEvent;

const int kDescriptionPointSize = 13;

}  // namespace

SaveKeyMappingTemplateDialog::SaveKeyMappingTemplateDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::saveKeyMappingTemplateDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    QFont font = ui->txtDescription->font();
    font.setPointSize(kDescriptionPointSize);
    ui->txtDescription->setFont(font);
    TemplateListRows::shiftNameField(ui->txtName);
    // The limit counts the description's bytes, not its characters.
    TextByteLimit::apply(ui->txtDescription, static_cast<int>(KeyMappingTemplate::MaxDescriptionBytes));
    ui->templateList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ui->btnOk, &QPushButton::clicked, this, &SaveKeyMappingTemplateDialog::acceptCheck);
    connect(ui->btnCancel, &QPushButton::clicked, this, &SaveKeyMappingTemplateDialog::reject);
    connect(ui->rbCreateNewTemplate, &QRadioButton::toggled, this, &SaveKeyMappingTemplateDialog::createNewToggle);
    connect(ui->rbUseExistingTempate, &QRadioButton::toggled, this,
            &SaveKeyMappingTemplateDialog::updateExistingToogle);
    connect(ui->templateList, &QListWidget::currentItemChanged, this, &SaveKeyMappingTemplateDialog::templateChanged);
    connect(ui->templateList, &QListWidget::itemDoubleClicked, this, &SaveKeyMappingTemplateDialog::acceptCheck);
}

SaveKeyMappingTemplateDialog::~SaveKeyMappingTemplateDialog() = default;

Signal* SaveKeyMappingTemplateDialog::getSubscribedSignals() {
    // Three, matching the three entries of dialogSignals.
    subscribedSignalsCount = 3;
    return dialogSignals;
}

void SaveKeyMappingTemplateDialog::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case KeyMappingTemplatesChanged:
        if (auto changed = std::dynamic_pointer_cast<GenericEvent<std::string>>(event)) {
            bus().postSignal(RequestKeyMappingTemplates);
            // The row is chosen in the list as it is now. The refill that answers the request
            // chooses templateName's row again.
            selectTemplateByName(changed->getData());
        }
        break;
    case KeyMappingTemplateList:
        if (auto list = std::dynamic_pointer_cast<TemplateListEvent>(event)) {
            templates = list->getData();
            // refill re-selects the row for templateName, so a refresh started by the load dialog
            // keeps this dialog's choice.
            TemplateListRows::refill(ui->templateList, templates, templateName);
        }
        break;
    case KeyMappingTemplateSaved:
        // The saved answer is acted on only in create mode. The name and description are read
        // again from the fields that were sent.
        if (ui->rbCreateNewTemplate->isChecked()) {
            resultSignal = CreateKeyMappingTemplate;
            templateName = ui->txtName->text().toStdString();
            templateDescription = ui->txtDescription->toPlainText().toStdString();
            done(Accepted);
        }
        break;
    default:
        break;
    }
}

void SaveKeyMappingTemplateDialog::selectTemplateByName(const std::string& name) {
    QListWidgetItem* row = TemplateListRows::rowFor(ui->templateList, name);
    if (!row) return;
    // rowFor falls back to the first row when no single row matches. For example, asking for "X"
    // in [A, B] stores "A".
    templateName = TemplateListRows::nameOf(row);
    templateDescription = TemplateListRows::descriptionOf(templates, templateName);
    TemplateListRows::choose(ui->templateList, row);
}

void SaveKeyMappingTemplateDialog::createNewToggle(bool on) {
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->lbName, ui->txtName, ui->lbDescription,
                                                           ui->txtDescription})
        widget->setEnabled(on);
}

void SaveKeyMappingTemplateDialog::updateExistingToogle(bool on) {
    ui->templateList->setEnabled(on);
    // Switching to existing templates chooses the first row. With [A, B], templateName becomes "A"
    // with A's description.
    if (!on || ui->templateList->count() == 0) return;
    QListWidgetItem* first = ui->templateList->item(0);
    templateName = TemplateListRows::nameOf(first);
    templateDescription = TemplateListRows::descriptionOf(templates, templateName);
    TemplateListRows::choose(ui->templateList, first);
}

void SaveKeyMappingTemplateDialog::templateChanged(QListWidgetItem* current, QListWidgetItem*) {
    // Only the name follows the current row; acceptCheck looks up the description when OK is
    // pressed.
    if (current) templateName = TemplateListRows::nameOf(current);
}

void SaveKeyMappingTemplateDialog::showEvent(QShowEvent* event) {
    // Prompts the user overwrites; the controller refuses them as they are.
    if (!event->spontaneous()) {
        ui->txtDescription->setPlainText(KeyMappingsController::DescriptionPlaceholder);
        ui->txtName->setText(KeyMappingsController::NamePlaceholder);
    }
    QDialog::showEvent(event);
}

void SaveKeyMappingTemplateDialog::acceptCheck() {
    if (ui->rbCreateNewTemplate->isChecked()) {
        // The controller answers within the post: the dialog may end in it.
        bus().postEvent(new GenericPairEvent<std::string, std::string>(
            SaveKeyMappingTemplate, ui->txtName->text().toStdString(),
            ui->txtDescription->toPlainText().toStdString()));
        return;
    }
    QListWidgetItem* current = ui->templateList->currentItem();
    // With no current template in existing mode, the dialog closes as rejected.
    if (!current) {
        done(Rejected);
        return;
    }
    resultSignal = OverwriteKeyMappingTemplate;
    templateName = TemplateListRows::nameOf(current);
    templateDescription = TemplateListRows::descriptionOf(templates, templateName);
    done(Accepted);
}
