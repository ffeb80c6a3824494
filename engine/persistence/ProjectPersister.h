#pragma once

#include <memory>
#include <string>

class Application;
class ControlMappableComponentMappings;
class ControlMapping;
class ControlMappingsGroup;
class KeyMappingTemplate;
class TiXmlDocument;
class TiXmlElement;
class VisualEffect;

// Reads and writes a project's "Project.xml" and "localSettings.xml", loads the
// sequence files of its folder, and reads and writes the key-mapping templates,
// which share the mapping elements of the project file. Lives for one operation.
class ProjectPersister {
public:
    ProjectPersister(const std::string& projectFile, const std::string& sequencesFolder,
                     const std::shared_ptr<Application>& application, const std::string& deviceFile,
                     const std::string& templatesFolder);
    virtual ~ProjectPersister();

    // The project file's name inside a project folder.
    static const char* const kProjectFile;
    // Whether the project in folder (ending in '/') can be opened: a folder
    // without its project file starts empty, but a file that is there and does
    // not read as a project would leave the model emptied, and the next save
    // would write that over the user's file.
    static bool readableProjectFile(const std::string& folder);

    // Writes "Project.xml" then "localSettings.xml"; false when either failed (logged).
    bool persistProject();
    // Reads the project into the model.
    void laodProject();

    bool persistKeyMappingTemplate(KeyMappingTemplate* keyMappingTemplate, const std::string& path);
    // Reads one template file and registers it; true when it was registered.
    bool loadKeyMappingTemplate(const std::string& path);
    void loadKeyMappingTemplates();

    void loadZones(TiXmlElement* root);
    void loadSequences();
    void loadCustomDeviceNames(TiXmlElement* deviceSettings);
    void loadTrellNetDeviceIds(TiXmlElement* deviceSettings);
    void loadEffects(TiXmlElement* root);
    void laodCellSequenceMappings(TiXmlElement* root);
    void loadControlMappings(TiXmlElement* block, ControlMappingsGroup& group, int size, const char* elementName);
    void loadControlMappings(TiXmlElement* block, ControlMappableComponentMappings& mappings);
    // Reads one mapping element into mapping; answers the next sibling of the same name.
    TiXmlElement* loadControlMapping(TiXmlElement* element, ControlMapping& mapping);
    std::shared_ptr<VisualEffect> loadGlobalVisualEffect(TiXmlElement* root, const char* name);

    void persistCellSequenceMappings(TiXmlElement* root);
    void persistControlMappings(TiXmlElement* parent, ControlMappingsGroup& group, int size,
                                const char* elementName);
    void persistControlMappings(TiXmlElement* parent, ControlMappableComponentMappings& mappings);
    void createControlMappingXml(TiXmlElement* parent, const ControlMapping& mapping, const char* elementName,
                                 const char* indexName, int index);
    void persistsZones(TiXmlElement* root);
    void saveGlobalVisualEffect(TiXmlElement* root, const char* name, const std::shared_ptr<VisualEffect>& effect);
    void presistCustomDeviceNames(TiXmlElement* root);
    void persistTrellNetDeviceIds(TiXmlElement* root);
    // An "artnet_devices" list of the model's Art-Net devices, appended to
    // root, and its reading back into the model. The project files do not
    // carry it.
    void persistArtNetDevices(TiXmlElement* root);
    void loadArtNetDevices(TiXmlElement* root);

private:
    // The template's five blocks, each an element appended to parent.
    void persistMappingBlocks(TiXmlElement* parent, ControlMappingsGroup& deckACells, ControlMappingsGroup& deckBCells,
                              ControlMappingsGroup& deckABanks, ControlMappingsGroup& deckBBanks,
                              ControlMappableComponentMappings& components);
    void sizeDefaultZoneToMapping();
    // What the project file names as the active sequence and on a deck cell:
    // the model's sequence, or the unreadable one whose place nothing took.
    // A place another sequence took is dropped here, and logged.
    const std::string* activeSequenceName();
    const std::string* mappedSequenceName(unsigned short bank, unsigned short cell);

    // The template being read, against whose own assignments its keys are
    // judged; null while the project is read into the model.
    KeyMappingTemplate* readingTemplate = nullptr;
    std::unique_ptr<TiXmlDocument> document;
    std::string projectFile;
    std::string sequencesFolder;
    std::string templatesFolder;
    std::string deviceFile;
    std::shared_ptr<Application> application;
};
