#pragma once

#include <map>
#include <memory>
#include <string>

#include <QDialog>

#include "core/EventListener.h"

namespace Ui {
class saveKeyMappingTemplateDialog;
}

class QListWidgetItem;

// Stores the current assignments as a key-mapping template: as a new one,
// whose name and description the key-mappings controller checks before the
// dialog closes, or over an existing one. Accepted, it hands the main window
// the signal to post with the name and the description.
class SaveKeyMappingTemplateDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit SaveKeyMappingTemplateDialog(QWidget* parent);
    ~SaveKeyMappingTemplateDialog() override;

    Signal* getSubscribedSignals() override;
    // GUI thread: only GUI actions lead to these events.
    void receiveEvent(std::shared_ptr<Event> event) override;

    Signal getResultSignal() const { return resultSignal; }
    const std::string& getTemplateName() const { return templateName; }
    const std::string& getTemplateDescription() const { return templateDescription; }
    void setTemplateName(const std::string& name) { templateName = name; }
    void setTemplateDescription(const std::string& description) { templateDescription = description; }
    void selectTemplateByName(const std::string& name);

private slots:
    void createNewToggle(bool on);
    void updateExistingToogle(bool on);
    void templateChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void acceptCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::saveKeyMappingTemplateDialog> ui;
    Signal resultSignal = CreateKeyMappingTemplate;
    std::string templateName;
    std::string templateDescription;
    std::map<std::string, std::string> templates;
};
