#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "core/EventListener.h"

namespace Ui {
class editKeyMappingTemplateDialog;
}

// Renames a key-mapping template and changes its description. The key-mappings
// controller checks and makes the change; on its success every template list
// is refreshed and the dialog closes.
class EditKeyMappingTemplateDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit EditKeyMappingTemplateDialog(QWidget* parent);
    ~EditKeyMappingTemplateDialog() override;

    Signal* getSubscribedSignals() override;
    // GUI thread: only GUI actions lead to these events.
    void receiveEvent(std::shared_ptr<Event> event) override;

private slots:
    void acceptCheck();

private:
    std::unique_ptr<Ui::editKeyMappingTemplateDialog> ui;
    std::string oldTemplateName;
};
