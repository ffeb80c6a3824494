#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "core/EventListener.h"

namespace Ui {
class projectsDialog;
}

class QListWidgetItem;

// Picks the project to work on, and creates, renames, duplicates and deletes
// projects by asking the project controller. It keeps only the names it was
// sent and the one chosen, which the main window opens when it is accepted.
class ProjectsDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit ProjectsDialog(QWidget* parent);
    ~ProjectsDialog() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    std::string getSelectedProject() const { return selectedProject; }

public slots:
    void newProject();
    void renameProject();
    void duplicateProject();
    void deleteProject();
    void projectChanged(QListWidgetItem* current, QListWidgetItem* previous);

private:
    void selectProject(const std::string& name);
    void showProjectNames(const std::vector<std::string>& names);
    // The name of the first selected project; false when none is selected.
    bool selectedName(std::string& name) const;
    // A name typed for a new project folder; says why when it cannot be one.
    bool acceptableName(const QString& name);

    std::unique_ptr<Ui::projectsDialog> ui;
    std::string selectedProject;
    std::vector<std::string> projectNames;
};
