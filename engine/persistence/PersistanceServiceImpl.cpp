/*
 * Saves and restores the application's state on disk. The global settings file is built and parsed
 * here with TinyXML. Project, device, sequence and key-mapping template files are handed to
 * ProjectPersister and SequencePersister, which are built on the current project's folders. Folder
 * lookups go from the projects location to the project folder to its Sequences subfolder, creating
 * each one when asked, and most writing methods first return early while
 * PendingClose::writesHeld() is true. A settings file that exists but could not be read is flagged
 * at load, and the mutex-guarded flag and snapshot let persistApplication leave that file alone
 * until a chosen setting changes.
 */
#include "persistence/PersistanceServiceImpl.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/Signal.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/DeviceLockScope.h"
#include "model/KeyMappingTemplate.h"
#include "model/Sequence.h"
#include "model/SequenceFiles.h"
#include "NotebridgeServices.h"
#include "core/FileNameGuard.h"
#include "persistence/ProjectPersister.h"
#include "persistence/SequencePersister.h"
#include "persistence/TrellNetMapping.h"
#include "persistence/XmlHelpers.h"

namespace {

// Written into the folder the file system service gives for settings, not into a project folder.
const char* const kSettingsFile = "Settings.xml";
// The device file lives in each project folder, beside the project file.
const char* const kDeviceFile = "localSettings.xml";
// Kept with its trailing slash so a sequence file name can be appended directly.
const char* const kSequencesFolder = "Sequences/";
// Root element name that readableXmlFile expects when a renamed sequence file is checked.
const char* const kSequenceRoot = "Sequence";
// Used when the settings file has no fps element, or has one outside 41 to 80.
const int kDefaultFPS = 40;

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// May return null when the service manager holds no file system service, so every caller checks
// the result before using it.
std::shared_ptr<FileSystemService> fileSystem() {
    return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
}

// Asking for a folder creates it with its parents.
bool ensureFolder(const std::string& folder) {
    // With no service or an empty folder this reports failure, so callers treat the folder as
    // unusable instead of writing to a relative path.
    auto service = fileSystem();
    if (!service || folder.empty()) return false;
    // An existing folder is accepted without calling createDirectory again.
    return service->dirExists(folder) || service->createDirectory(folder);
}

}  // namespace

// The base class keeps the model pointer that every method here reads as application; it may be
// null, and most methods return early when it is.
PersistanceServiceImpl::PersistanceServiceImpl(const std::shared_ptr<Application>& application)
    : PersistanceService(application) {}

// ---------------------------------------------------------------- folders

std::string PersistanceServiceImpl::projectsLocation() const {
    // A null model, or a model with no location set, falls through to the file system's projects
    // folder.
    std::string location = application ? application->getProjectsLocation() : std::string();
    if (location.empty()) {
        // Until someone sets the model's location, the user's projects folder.
        if (auto service = fileSystem()) location = service->getProjectsPathStr();
    }
    // A trailing slash is added so names can be appended directly: "/home/u/Projects" becomes
    // "/home/u/Projects/". An empty result stays empty so callers can tell there is no location.
    if (!location.empty() && location.back() != '/') location += '/';
    return location;
}

std::string PersistanceServiceImpl::createAndGetCurrentProjectFolder() const {
    if (!application) return "";
    std::string location = projectsLocation();
    if (location.empty()) return "";
    // An empty result means the current project name cannot make a path inside the location; then
    // no folder is created and every caller gets "".
    std::string folder = FileNameGuard::pathInFolder(location, application->getCurrentProjectName(), "", "Project");
    if (folder.empty()) return "";
    // The slash lets ProjectPersister::kProjectFile, kDeviceFile and kSequencesFolder be appended
    // directly.
    folder += '/';
    // Creation failure also yields "", which the sequence folder and persister lookups pass on as
    // failure.
    if (!ensureFolder(folder)) return "";
    return folder;
}

std::string PersistanceServiceImpl::createAndGetCurrentSequenceFolder() const {
    std::string project = createAndGetCurrentProjectFolder();
    if (project.empty()) return "";
    // The project folder is created first by the call above, so the Sequences subfolder always has
    // its parent.
    std::string folder = project + kSequencesFolder;
    if (!ensureFolder(folder)) return "";
    return folder;
}

std::string PersistanceServiceImpl::templatesFolder() const {
    auto service = fileSystem();
    // Key-mapping templates are shared by all projects: their folder comes from the file system
    // service, not from the project folder.
    return service ? service->getKeyMappingsPathStr() : std::string();
}

std::unique_ptr<ProjectPersister> PersistanceServiceImpl::currentProjectPersister() const {
    std::string project = createAndGetCurrentProjectFolder();
    std::string sequences = createAndGetCurrentSequenceFolder();
    // Both folders must exist, because the persister's project load lists sequence files in the
    // sequences folder and writes go to the project folder.
    if (project.empty() || sequences.empty()) return nullptr;
    return std::make_unique<ProjectPersister>(project + ProjectPersister::kProjectFile, sequences, application,
                                              project + kDeviceFile, templatesFolder());
}

// ---------------------------------------------------------------- sequences

void PersistanceServiceImpl::persistSequence() {
    // While writes are held (a close is pending), nothing is written.
    if (!application || PendingClose::writesHeld()) return;
    Sequence* sequence = application->getProgrammingCue();
    if (!sequence) return;
    // The sequence is marked as updated before any of the checks below, so it stays marked even
    // when no file is written.
    sequence->setUpdated(true);
    std::string folder = createAndGetCurrentSequenceFolder();
    if (folder.empty()) return;
    // An empty path means the sequence's name cannot name a file in the folder, and nothing is
    // written.
    std::string path = FileNameGuard::pathInFolder(folder, sequence->getName(), kSequenceFileExtension, "Sequence");
    if (path.empty()) return;
    // Each name is one file: writing a sequence whose name another one has
    // would replace the other's file.
    for (const auto& other : application->getSequences()) {
        // The pointer comparison skips the sequence itself, so only a different sequence with an
        // equal name blocks the save.
        if (other.get() != sequence && other->getName() == sequence->getName()) {
            trace().UserError("Sequence '%s' is not saved: another sequence has the same name",
                              sequence->getName().c_str());
            return;
        }
    }
    // Only a successful write is reported to the unreadable-sequences record.
    if (SequencePersister(path, sequence->getName() + kSequenceFileExtension).persistSequence(sequence))
        application->getUnreadableSequences().written(sequence);
}

bool PersistanceServiceImpl::renameSequenceFiles(const std::string& oldName) {
    // The programming cue already carries its new name; oldName is the name its file was last
    // written under.
    Sequence* sequence = application ? application->getProgrammingCue() : nullptr;
    if (!sequence || PendingClose::writesHeld()) return false;
    const std::string& name = sequence->getName();
    std::string folder = createAndGetCurrentSequenceFolder();
    // An empty newPath means the new name cannot be a file name in the folder; the rename is then
    // refused below.
    std::string newPath =
        folder.empty() ? std::string()
                       : FileNameGuard::pathInFolder(folder, name, kSequenceFileExtension, "Sequence");
    // An empty oldPath means the old name never named a file in the folder.
    std::string oldPath =
        folder.empty() ? std::string()
                       : FileNameGuard::pathInFolder(folder, oldName, kSequenceFileExtension, "Sequence");
    // Equal paths mean the file name does not change, for example when both names give the same
    // path, so there is nothing to move.
    if (newPath.empty() || newPath == oldPath) return false;
    sequence->setUpdated(true);
    // The old file is the only copy of the user's work until the new one is
    // known to be on the disk whole.
    if (!SequencePersister(newPath, name + kSequenceFileExtension).persistSequence(sequence) ||
        !readableXmlFile(newPath, kSequenceRoot, kMaxSequenceFileSize)) {
        trace().UserError("Sequence '%s' is not renamed to '%s': '%s' could not be written", oldName.c_str(),
                          name.c_str(), newPath.c_str());
        return false;
    }
    // From here the new file holds the work, so the method reports success even if the thumbnail
    // or old-file steps below fail.
    application->getUnreadableSequences().written(sequence);
    // An old name that cannot name a file of the folder has no files to move.
    if (oldPath.empty()) return true;
    std::string oldThumbnail = folder + oldName + kThumbnailFileExtension;
    std::string newThumbnail = folder + name + kThumbnailFileExtension;
    // A sequence with no thumbnail gives ENOENT, which is not reported; any other error is logged
    // and the rename still counts as done.
    if (std::rename(oldThumbnail.c_str(), newThumbnail.c_str()) != 0 && errno != ENOENT)
        trace().UserError("Could not rename %s to %s: %s", oldThumbnail.c_str(), newThumbnail.c_str(),
                          std::strerror(errno));
    // The old file is removed only after the new one was read back whole; an already missing old
    // file is not an error.
    if (std::remove(oldPath.c_str()) != 0 && errno != ENOENT)
        trace().UserError("Could not delete %s: %s", oldPath.c_str(), std::strerror(errno));
    return true;
}

void PersistanceServiceImpl::saveSequenceThumbnail(Sequence* sequence) {
    if (!sequence || PendingClose::writesHeld()) return;
    // Built from the sequence's own path rather than the current sequence folder, so a sequence
    // loaded from another folder keeps its thumbnail beside its file.
    SequencePersister(sequence->getSequencePath() + sequence->getName() + kSequenceFileExtension,
                      sequence->getName() + kSequenceFileExtension)
        .saveSequenceThumbnail(sequence);
}

Sequence* PersistanceServiceImpl::loadSequence(const std::string& folder, const std::string& fileName) {
    std::string extension(kSequenceFileExtension);
    // A file name that does not end with the extension gives an empty name, which isNameAllowed is
    // then asked to judge; "Intro" plus the extension gives "Intro".
    std::string name = StringTools::hasEnding(fileName, extension)
                           ? fileName.substr(0, fileName.size() - extension.size())
                           : std::string();
    if (!FileNameGuard::isNameAllowed(name, extension)) {
        trace().UserError("Sequence file '%s%s' was not loaded", folder.c_str(), fileName.c_str());
        return nullptr;
    }
    // The persister is given the full path and the bare file name; it returns null when loading
    // fails.
    return SequencePersister(folder + fileName, fileName).loadSequence();
}

// ---------------------------------------------------------------- projects

void PersistanceServiceImpl::createProjectFiles(std::string folder) {
    // An empty folder or a pending close means no files are created.
    if (!application || folder.empty() || PendingClose::writesHeld()) return;
    // A slash is added so the name extraction below and the file paths both work:
    // "/p/Projects/Show" becomes "/p/Projects/Show/".
    if (folder.back() != '/') folder += '/';
    std::string location = projectsLocation();
    // Dropping the trailing slash and keeping what follows the last one gives the folder's own
    // name: "/p/Projects/Show/" gives "Show". With no slash, rfind returns npos and npos + 1 is 0,
    // so the whole string is kept.
    std::string name = folder.substr(0, folder.size() - 1);
    name = name.substr(name.rfind('/') + 1);
    // The folder must have an allowed name and lie inside the projects location; otherwise nothing
    // is written, not even a partial file.
    if (!FileNameGuard::isNameAllowed(name) || location.empty() || !FileNameGuard::isInsideFolder(folder, location)) {
        trace().UserError("Project files are not created in '%s': not a project folder", folder.c_str());
        return;
    }
    // The starting files come from a model with every default.
    auto fresh = std::make_shared<Application>(application->getAppPath());
    // The persister writes the fresh model's state, so the live model's zones, mappings and
    // devices do not leak into the new project.
    ProjectPersister persister(folder + ProjectPersister::kProjectFile, folder + kSequencesFolder, fresh,
                               folder + kDeviceFile, templatesFolder());
    persister.persistProject();
}

// The project files hold the devices, which the device polling thread may be
// changing: both directions hold the model's device lock.
void PersistanceServiceImpl::persistsCurrentProject() {
    // The writesHeld check comes before the lock, so a pending close never waits on the device
    // polling thread.
    if (PendingClose::writesHeld()) return;
    DeviceLockScope devices(application);
    // The lock is held through folder creation, the project file and the device file, so both
    // files see one state of the devices.
    if (auto persister = currentProjectPersister()) persister->persistProject();
}

void PersistanceServiceImpl::loadCurrentProject() {
    // Without a usable project folder nothing is loaded, and the model keeps what it holds.
    std::string project = createAndGetCurrentProjectFolder();
    if (project.empty()) return;
    DeviceLockScope devices(application);
    // The mapping is loaded before the project because the zone step of laodProject sizes the
    // default zone from TrellNetMapping.
    TrellNetMapping::load(project);
    if (auto persister = currentProjectPersister()) persister->laodProject();
}

// ---------------------------------------------------------------- templates

void PersistanceServiceImpl::persistKeyMappingTemplate(KeyMappingTemplate* keyMappingTemplate,
                                                       const std::string& path) {
    // A null template or a pending close means nothing is written.
    if (!keyMappingTemplate || PendingClose::writesHeld()) return;
    std::string folder = templatesFolder();
    // Templates are saved only into the templates folder, under a usable name.
    std::string name = fileSystem() ? fileSystem()->getFilenameFromPath(path, ".xml") : std::string();
    // The template is saved only when rebuilding a path from the templates folder and this name
    // gives path back exactly; a path in any other folder, or one whose name pathInFolder changes
    // or refuses, is rejected.
    if (folder.empty() || !ensureFolder(folder) || FileNameGuard::pathInFolder(folder, name, ".xml", "Template") != path) {
        trace().UserError("Template '%s' is not saved: the path is not in the templates folder", path.c_str());
        return;
    }
    // The project persister only writes here; it needs a usable current project to be built at
    // all.
    if (auto persister = currentProjectPersister()) persister->persistKeyMappingTemplate(keyMappingTemplate, path);
}

void PersistanceServiceImpl::importKeyMappingTemplate(const std::string& path) {
    // Loading needs a persister, so importing fails without a usable current project.
    auto persister = currentProjectPersister();
    // loadKeyMappingTemplate adds the template to the model's map under its file name; a false
    // result, including for a name already loaded, stops the import here.
    if (!persister || !persister->loadKeyMappingTemplate(path)) return;
    std::string name = fileSystem() ? fileSystem()->getFilenameFromPath(path, ".xml") : std::string();
    auto& templates = application->getKeyMappingTemplates();
    auto found = templates.find(name);
    // The template is looked up under the same file-name key the loader used.
    if (found == templates.end()) return;
    std::string folder = templatesFolder();
    // The copy into the templates folder is skipped while writes are held or the folder is
    // unusable; the template stays loaded in the model all the same.
    if (!folder.empty() && !PendingClose::writesHeld() && ensureFolder(folder)) {
        // The target is rebuilt from the templates folder, so an imported file from anywhere ends
        // up as that folder's file of the same name.
        std::string target = FileNameGuard::pathInFolder(folder, name, ".xml", "Template");
        if (!target.empty()) persister->persistKeyMappingTemplate(found->second.get(), target);
    }
    // The event is posted whether or not the copy was written.
    T_StaticSingleton<EventBus>::Instance().postEvent(
        std::make_shared<GenericEvent<std::string>>(KeyMappingTemplateImported, name));
}

void PersistanceServiceImpl::loadKeyMappingTemplates() {
    // Without a usable current project no templates are loaded.
    if (auto persister = currentProjectPersister()) persister->loadKeyMappingTemplates();
}

// ---------------------------------------------------------------- settings

void PersistanceServiceImpl::buildSettings(TiXmlDocument& document) {
    // LinkEndChild gives the new node to the document, which deletes it; nothing here is freed by
    // hand.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = new TiXmlElement("Application");
    document.LinkEndChild(root);
    // Stored as a plain name; on load it is checked with FileNameGuard before becoming the current
    // project.
    root->LinkEndChild(createTextElement("project", application->getCurrentProjectName()));
    root->LinkEndChild(createTextElementBool("snap_to_grid", application->getSnapToGrid()));
    root->LinkEndChild(createTextElementBool("show_grid", application->getShowGrid()));
    root->LinkEndChild(createTextElementBool("mic_on", application->isMicOn()));
    root->LinkEndChild(createTextElementInt("fps", application->getOutputFPS()));
    root->LinkEndChild(createTextElementBool("hide_tooltips", application->getHideAllTooltips()));
    // This and the next element are the program's own bookkeeping; chosenSettings removes them
    // along with the geometry before comparing.
    root->LinkEndChild(createTextElementInt("deployedResourcesVersion", application->getDeployedResourcesVersion()));
    root->LinkEndChild(createTextElementInt("deployedControlMappingResourcesVersion",
                                            application->getDeployedKeyMappingResourcesVersion()));
    root->LinkEndChild(createTextElementInt("universe", application->getUniverse()));
    root->LinkEndChild(createTextElementInt("subnet", application->getSubnet()));
    // The three helpers append the geometry, disabled device list and MIDI channel after the plain
    // elements.
    saveApplicationGeometry(root);
    saveDisabledMidiDevices(root);
    saveMidiChannels(root);
}

// Builds the full settings from the model and prints them without the bookkeeping, so two calls
// give equal text only when the user-chosen settings are equal.
std::string PersistanceServiceImpl::chosenSettings() {
    TiXmlDocument document;
    buildSettings(document);
    TiXmlElement* root = document.FirstChildElement();
    // Each of the three bookkeeping elements is removed if present; RemoveChild deletes it.
    for (const char* own : {"applicationGeometry", "deployedResourcesVersion", "deployedControlMappingResourcesVersion"})
        if (TiXmlElement* element = root->FirstChildElement(own)) root->RemoveChild(element);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The printer's text is copied into the returned string before the document and printer go out
    // of scope.
    return printer.CStr();
}

void PersistanceServiceImpl::persistApplication() {
    if (!application || PendingClose::writesHeld()) return;
    auto service = fileSystem();
    // The settings folder comes only from the file system service; with no service there is
    // nowhere to write.
    std::string folder = service ? service->getSettingsPathStr() : std::string();
    if (folder.empty() || !ensureFolder(folder)) {
        trace().UserError("Unable to write %s: no settings folder", kSettingsFile);
        return;
    }
    const std::string path = folder + kSettingsFile;
    {
        // The flag and snapshot are written by loadApplication under the same mutex.
        std::lock_guard<std::mutex> guard(unreadSettingsMutex);
        if (settingsUnread) {
            // While the settings the user chose still equal those at start, the unreadable file is
            // left as it is and nothing is written.
            if (chosenSettings() == settingsAtStart) return;
            // If the existing file cannot be kept as a copy, the new settings are not written, so
            // the unreadable file is never lost.
            if (!keepFileCopy(path)) return;
            // The flag is cleared only after the copy succeeded; later saves then write normally.
            settingsUnread = false;
        }
    }
    TiXmlDocument document;
    buildSettings(document);
    // A fresh document is built, because chosenSettings stripped its own copy.
    saveXmlDocument(document, path);
}

void PersistanceServiceImpl::saveApplicationGeometry(TiXmlElement* root) {
    // Attribute names must stay as loadApplicationGeometry reads them, "xPositon" and "yPositon"
    // included, or existing files lose the window position.
    const ApplicationGeometry& geometry = application->getApplicationGeometry();
    TiXmlElement* element = new TiXmlElement("applicationGeometry");
    appendAttributeInt(element, "xPositon", geometry.getXPosition());
    appendAttributeInt(element, "yPositon", geometry.getYPosition());
    appendAttributeInt(element, "width", geometry.getWidth());
    appendAttributeInt(element, "height", geometry.getHeight());
    root->LinkEndChild(element);
}

void PersistanceServiceImpl::saveDisabledMidiDevices(TiXmlElement* root) {
    TiXmlElement* element = new TiXmlElement("disabled_midi_devices");
    // One child per disabled device, each carrying only its name.
    for (const std::string& name : application->getDisabledDevices()) {
        TiXmlElement* device = new TiXmlElement("midi_device");
        appendAttributeString(device, "name", name);
        element->LinkEndChild(device);
    }
    root->LinkEndChild(element);
}

void PersistanceServiceImpl::saveMidiChannels(TiXmlElement* root) {
    TiXmlElement* element = new TiXmlElement("midi_channels");
    // Written as 1 or 0; loadMidiChannels treats only 1 as on.
    appendAttributeInt(element, "channel", application->isMidiChannel() ? 1 : 0);
    appendAttributeInt(element, "channel_value", application->getMidiChannelValue());
    root->LinkEndChild(element);
}

void PersistanceServiceImpl::loadApplication() {
    if (!application) return;
    auto service = fileSystem();
    if (!service) return;
    // Media paths are set from the file system before the settings file is read, so they are set
    // even when that file is missing or broken.
    application->setPatternsPath(service->getPatternsPathStr());
    application->setVideosPath(service->getVideosPathStr());

    std::string folder = service->getSettingsPathStr();
    TiXmlDocument document;
    // A missing folder, a file that does not parse, or a device list over its bounds all leave the
    // model's defaults in place.
    if (folder.empty() || !loadXmlDocument(document, folder + kSettingsFile) || !settingsWithinBounds(document, folder)) {
        // The default zone is still sized to the mapping, as a normal load would leave it.
        TrellNetMapping::sizeZone(application->getDefaultZone());
        // Only a file that exists is protected: with no file there is nothing of the user's to
        // keep, and the first save writes normally.
        if (!folder.empty() && pathExists(folder + kSettingsFile)) {
            std::lock_guard<std::mutex> guard(unreadSettingsMutex);
            settingsUnread = true;
            // The snapshot is the model's current settings, which the file has not changed, so
            // persistApplication writes only after the user changes one.
            settingsAtStart = chosenSettings();
            trace().UserError("Settings file '%s%s' could not be read: it stays as it is until a setting is changed",
                              folder.c_str(), kSettingsFile);
        }
        return;
    }
    TiXmlElement* root = document.FirstChildElement();
    // A document with no root element loads nothing more.
    if (!root) return;
    // The MIDI service lists no device of a longer name, and a shorter one
    // could name another device: such an entry is left out.
    fitListEntries(root->FirstChildElement("disabled_midi_devices"), "midi_device", "name", kMaxMidiDeviceNameBytes,
                   OverlongEntry::LeftOut, folder + kSettingsFile);
    // The plain elements are read first; each helper below reads one child element and does
    // nothing when it is absent.
    loadCommonApplicationSettings(root);
    loadApplicationGeometry(root);
    loadDisabledMidiDevices(root);
    loadMidiChannels(root);
}

// What the settings hold beyond fixed values is the list of disabled MIDI
// devices: bounded in count and name length, they keep the file the program
// writes within the size its reader takes.
bool PersistanceServiceImpl::settingsWithinBounds(const TiXmlDocument& document, const std::string& folder) {
    const TiXmlElement* root = document.FirstChildElement();
    // With no root the list is null, which listWithinBounds is then asked to judge.
    return listWithinBounds(root ? root->FirstChildElement("disabled_midi_devices") : nullptr, "midi_device",
                            Application::MaxDisabledMidiDevices, folder + kSettingsFile);
}

void PersistanceServiceImpl::loadCommonApplicationSettings(TiXmlElement* root) {
    int fps = kDefaultFPS;
    // A value outside 41 to 80 falls back to the default: 30 or 100 gives 40, 60 is kept. If the
    // element is missing, fps stays 40.
    if (loadIntElement(root, "fps", fps) && (fps < 41 || fps > 80)) fps = kDefaultFPS;
    application->setOutputFPS(fps);

    std::string project;
    // An empty project element leaves the current project name untouched.
    if (loadStringElement(root, "project", project) && !project.empty()) {
        // The name becomes a folder name under the projects location.
        if (FileNameGuard::isNameAllowed(project))
            application->setCurrentProjectName(project);
        else
            trace().UserError("Project name '%s' in %s is not allowed; '%s' is kept", project.c_str(), kSettingsFile,
                              application->getCurrentProjectName().c_str());
    }
    // The flag and value variables are reused: each setter runs only when its element loaded, so a
    // missing element keeps the model's value.
    bool flag = false;
    if (loadBoolElement(root, "show_grid", flag)) application->setShowGrid(flag);
    if (loadBoolElement(root, "snap_to_grid", flag)) application->setSnapToGrid(flag);
    if (loadBoolElement(root, "mic_on", flag)) application->setMicOn(flag);
    int value = 0;
    if (loadIntElement(root, "deployedResourcesVersion", value)) application->setDeployedResourcesVersion(value);
    if (loadIntElement(root, "deployedControlMappingResourcesVersion", value))
        application->setDeployedKeyMappingResourcesVersion(value);
    if (loadBoolElement(root, "hide_tooltips", flag)) application->setHideAllTooltips(flag);
    if (loadIntElement(root, "universe", value)) application->setUniverse(value);
    if (loadIntElement(root, "subnet", value)) application->setSubnet(value);
}

void PersistanceServiceImpl::loadApplicationGeometry(TiXmlElement* root) {
    TiXmlElement* element = root->FirstChildElement("applicationGeometry");
    if (!element) return;
    int x = 0, y = 0, width = 0, height = 0;
    // A missing attribute leaves its value at 0, so a partial element yields a geometry with zeros
    // in those places.
    queryIntAttribute(element, "xPositon", x);
    queryIntAttribute(element, "yPositon", y);
    queryIntAttribute(element, "width", width);
    queryIntAttribute(element, "height", height);
    ApplicationGeometry geometry;
    geometry.setXPosition(x);
    geometry.setYPosition(y);
    geometry.setWidth(width);
    geometry.setHeight(height);
    application->setApplicationGeometry(geometry);
}

void PersistanceServiceImpl::loadDisabledMidiDevices(TiXmlElement* root) {
    TiXmlElement* element = root->FirstChildElement("disabled_midi_devices");
    if (!element) return;
    // The whole list replaces the model's; an element with no midi_device child clears it.
    std::vector<std::string> names;
    for (TiXmlElement* device = element->FirstChildElement("midi_device"); device;
         device = device->NextSiblingElement("midi_device")) {
        // Entries without a name attribute are skipped.
        if (const char* name = device->Attribute("name")) names.push_back(name);
    }
    application->setDisabledDevices(names);
}

void PersistanceServiceImpl::loadMidiChannels(TiXmlElement* root) {
    TiXmlElement* element = root->FirstChildElement("midi_channels");
    if (!element) return;
    int channel = 0, value = 0;
    // Missing attributes leave channel at 0 (off) and value at 0, which the clamp below raises to
    // 1.
    queryIntAttribute(element, "channel", channel);
    queryIntAttribute(element, "channel_value", value);
    // The channel value is clamped to 1 to 16: 0 becomes 1, 20 becomes 16.
    if (value < 1) value = 1;
    if (value > 16) value = 16;
    // Only a channel attribute of exactly 1 turns the MIDI channel on.
    application->setMidiChannel(channel == 1, value);
}
