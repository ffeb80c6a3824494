#pragma once

#include <mutex>
#include <string>

#include "services/PersistanceService.h"

class ProjectPersister;
class TiXmlDocument;
class TiXmlElement;

// The one implementation of the persistence service. It writes and reads the
// settings file itself and hands the project, sequence and template files to
// their persisters.
class PersistanceServiceImpl : public PersistanceService {
public:
    explicit PersistanceServiceImpl(const std::shared_ptr<Application>& application);
    ~PersistanceServiceImpl() override = default;

    void persistSequence() override;
    void saveSequenceThumbnail(Sequence* sequence) override;
    void persistApplication() override;
    void createProjectFiles(std::string folder) override;
    void persistsCurrentProject() override;
    Sequence* loadSequence(const std::string& folder, const std::string& fileName) override;
    void loadApplication() override;
    void loadCurrentProject() override;
    std::string createAndGetCurrentSequenceFolder() const override;
    std::string createAndGetCurrentProjectFolder() const override;
    void persistKeyMappingTemplate(KeyMappingTemplate* keyMappingTemplate, const std::string& path) override;
    void importKeyMappingTemplate(const std::string& path) override;
    void loadKeyMappingTemplates() override;
    bool renameSequenceFiles(const std::string& oldName) override;

private:
    void buildSettings(TiXmlDocument& document);
    // The settings the user chooses, as text (the window's place and the
    // unpacked archive versions are the program's own bookkeeping).
    std::string chosenSettings();
    void saveApplicationGeometry(TiXmlElement* root);
    void saveDisabledMidiDevices(TiXmlElement* root);
    void saveMidiChannels(TiXmlElement* root);
    static bool settingsWithinBounds(const TiXmlDocument& document, const std::string& folder);
    void loadCommonApplicationSettings(TiXmlElement* root);
    void loadApplicationGeometry(TiXmlElement* root);
    void loadDisabledMidiDevices(TiXmlElement* root);
    void loadMidiChannels(TiXmlElement* root);

    // The persister of the current project; null (logged) when the project
    // name cannot name a folder.
    std::unique_ptr<ProjectPersister> currentProjectPersister() const;
    std::string templatesFolder() const;
    std::string projectsLocation() const;

    // A settings file that is there but could not be read is the user's: it
    // stays as it is until a setting the user chooses differs from what the
    // program started with, and is then kept beside the new one.
    std::mutex unreadSettingsMutex;
    bool settingsUnread = false;
    std::string settingsAtStart;
};
