#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/State.h"

// Opens the project named in the settings at start, switches projects, creates,
// renames, duplicates and deletes project folders, lists the projects, and
// reads and applies the preferences. Runs on the thread that posts its signals.
class ProjectController : public AbstractStateMachine {
public:
    ProjectController();
    ~ProjectController() override;

    Signal* getSubscribedSignals() override;

    class InactiveState : public State<ProjectController> {
    public:
        explicit InactiveState(ProjectController* owner) : State<ProjectController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ActiveState : public State<ProjectController> {
    public:
        explicit ActiveState(ProjectController* owner);
        StateResult processEvent(std::shared_ptr<Event> event) override;

        // The project switch: closes the open project and loads the named one.
        void setProject(const std::string& name);
        // Whether a pending close stops the open of the named project (logged).
        bool stoppedForClose(const std::string& name);
        // Opens the project the settings name. One whose file is there but
        // cannot be read is refused with a message, as when switching, and the
        // program starts on another project, or on a new one.
        void openAtStart();
        // Switches when the name differs from the open project; then has the
        // settings file record the open project. A project whose file is there
        // but cannot be read is refused with a message and the open one stays.
        void setUpdateProject(const std::string& name);
        // The folders of the projects folder that may be projects, in the order
        // the file system lists them.
        std::vector<std::string> getProjectNames();
        void getPreferences();

    private:
        void newProject(const std::string& name);
        void renameProject(const std::string& oldName, const std::string& newName);
        void duplicateProject(const std::string& name);
        void deleteProject(const std::string& name);
        void applyPreferences(Event* event);
        // The folder of a project with its trailing separator; empty (logged)
        // when the name cannot name a folder inside the projects folder.
        std::string projectPath(const std::string& name);
        // Copies what the source folder holds into the existing destination folder.
        bool copyProjectFiles(const std::string& source, const std::string& destination);
        bool isExistingProject(const std::string& name);
        // The name may name a project folder whose file, when there, reads as a project.
        bool canBeOpened(const std::string& name);
        // A new project with its files under the next free "Project" name; the name.
        std::string createStartProject(const std::vector<std::string>& taken);

        // The bank shown on each deck (0 A, 1 B), for the controller LEDs.
        int deckBanks[2];
    };
};
