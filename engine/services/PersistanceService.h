#pragma once

#include <memory>
#include <string>

class Application;
class KeyMappingTemplate;
class Sequence;

// Every file of the user's work: the settings, the current project with its
// sequences, and the key-mapping templates. It keeps no state besides the
// model: paths are built anew from the model's projects location and current
// project name on every call.
class PersistanceService {
public:
    explicit PersistanceService(const std::shared_ptr<Application>& application) : application(application) {}
    virtual ~PersistanceService() = default;

    // Writes the programming sequence; nothing without one.
    virtual void persistSequence() = 0;
    virtual void saveSequenceThumbnail(Sequence* sequence) = 0;
    // Writes the settings file.
    virtual void persistApplication() = 0;
    // Writes the starting files of a new project into folder (which ends with
    // the separator and which the caller has created).
    virtual void createProjectFiles(std::string folder) = 0;
    virtual void persistsCurrentProject() = 0;
    // Reads folder + fileName; the new sequence belongs to the caller, null on failure.
    virtual Sequence* loadSequence(const std::string& folder, const std::string& fileName) = 0;
    virtual void loadApplication() = 0;
    virtual void loadCurrentProject() = 0;
    // The folder path, created when missing; empty when the project name cannot
    // name a folder inside the projects location.
    virtual std::string createAndGetCurrentSequenceFolder() const = 0;
    virtual std::string createAndGetCurrentProjectFolder() const = 0;
    virtual void persistKeyMappingTemplate(KeyMappingTemplate* keyMappingTemplate, const std::string& path) = 0;
    virtual void importKeyMappingTemplate(const std::string& path) = 0;
    virtual void loadKeyMappingTemplates() = 0;
    // Moves the programming sequence's files from oldName to its present name:
    // the new file is written and read back before the old one is removed, and
    // the thumbnail follows. False (logged) when the new file could not be
    // written; the old files are then left as they were. An old name that
    // cannot name a file of the sequence folder leaves every other file alone.
    virtual bool renameSequenceFiles(const std::string& oldName) = 0;

    std::shared_ptr<Application> getApplication() const { return application; }

protected:
    std::shared_ptr<Application> application;
};
