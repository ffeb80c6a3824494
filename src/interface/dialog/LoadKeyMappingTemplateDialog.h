#pragma once

#include <map>
#include <memory>
#include <string>

#include <QDialog>

#include "core/EventListener.h"

namespace Ui {
class loadKeyMappingTemplateDialog;
}

class QAction;
class QListWidgetItem;

// Chooses the key-mapping template to load, and manages the template library:
// import, export, rename (through the edit dialog), delete and reset to the
// factory set. It changes nothing itself: every operation is an event for the
// key-mappings controller or the main window, and the list shows what the
// controller sends.
class LoadKeyMappingTemplateDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit LoadKeyMappingTemplateDialog(QWidget* parent);
    ~LoadKeyMappingTemplateDialog() override;

    Signal* getSubscribedSignals() override;
    // GUI thread: only GUI actions lead to these events.
    void receiveEvent(std::shared_ptr<Event> event) override;

    const std::string& getSelectedTemplateName() const { return selectedTemplateName; }
    void setSelectedTemplateName(const std::string& name) { selectedTemplateName = name; }
    void selectTemplateByName(const std::string& name);

private slots:
    void importTemplate();
    void templateChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void showContextMenuForList(const QPoint& point);
    void deleteItem();
    void editItem();
    void exportItem();
    void acceptCheck();
    void resetResources();

private:
    bool oneSelected() const;

    std::unique_ptr<Ui::loadKeyMappingTemplateDialog> ui;
    std::string selectedTemplateName;
    std::string selectedTemplateDescription;
    std::map<std::string, std::string> templates;
    QAction* deleteAction = nullptr;
    QAction* editAction = nullptr;
    QAction* exportAction = nullptr;
};
