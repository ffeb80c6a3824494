/*
 * Fills the name and description from an EditKeyMappingTemplate event and sends the edit as
 * UpdateKeyMappingTemplate, together with the name the template had when it was filled. When
 * KeyMappingTemplateUpdated comes back, every template list is asked to refresh with the new name
 * and the dialog closes as accepted. OK never closes the dialog by itself, so without an update
 * answer it stays open.
 */
#include "dialog/EditKeyMappingTemplateDialog.h"

#include "common/FontAdjust.h"
#include "common/TextByteLimit.h"
#include "core/EventBus.h"
#include "dialog/TemplateListRows.h"
#include "model/KeyMappingTemplate.h"
#include "ui_EditKeyMappingTemplateDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// The two signals this dialog listens for; getSubscribedSignals reports their count.
Signal dialogSignals[] = {KeyMappingTemplateUpdated, EditKeyMappingTemplate};


}  // namespace

EditKeyMappingTemplateDialog::EditKeyMappingTemplateDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::editKeyMappingTemplateDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    TemplateListRows::shiftNameField(ui->txtName);
    // The description limit is counted in bytes, the same limit the template model uses.
    TextByteLimit::apply(ui->txtDescription, static_cast<int>(KeyMappingTemplate::MaxDescriptionBytes));
    connect(ui->btnOk, &QPushButton::clicked, this, &EditKeyMappingTemplateDialog::acceptCheck);
    connect(ui->btnCancel, &QPushButton::clicked, this, &EditKeyMappingTemplateDialog::reject);
}

EditKeyMappingTemplateDialog::~EditKeyMappingTemplateDialog() = default;

Signal* EditKeyMappingTemplateDialog::getSubscribedSignals() {
    subscribedSignalsCount = 2;
    return dialogSignals;
}

void EditKeyMappingTemplateDialog::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    if (event->getSignal() == EditKeyMappingTemplate) {
        auto fill = std::dynamic_pointer_cast<GenericPairEvent<std::string, std::string>>(event);
        if (!fill) return;
        // The name as filled is kept, so a rename can still find the template after the name field
        // changes.
        oldTemplateName = fill->getFirst();
        ui->txtName->setText(QString::fromStdString(fill->getFirst()));
        ui->txtDescription->setPlainText(QString::fromStdString(fill->getSecond()));
    } else if (event->getSignal() == KeyMappingTemplateUpdated) {
        // The field holds the name the controller has just accepted, which the lists select after
        // refreshing.
        bus().postEvent(new GenericEvent<std::string>(KeyMappingTemplatesChanged, ui->txtName->text().toStdString()));
        done(Accepted);
    }
}

void EditKeyMappingTemplateDialog::acceptCheck() {
    // The controller answers within the post: the dialog may end in it.
    bus().postEvent(new GenericTripletEvent<std::string, std::string, std::string>(
        UpdateKeyMappingTemplate, ui->txtName->text().toStdString(), ui->txtDescription->toPlainText().toStdString(),
        oldTemplateName));
}
