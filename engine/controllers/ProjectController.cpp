/*
 * Handles project and preferences signals in a two-state machine that stays inactive until
 * ApplicationStarted. Projects are folders in the projects folder, and their names are checked
 * before any use as a path. Opening one clears the model, reloads it through the persistence
 * service and can be cut short by a pending close. At start, an unreadable current project is
 * replaced by another readable one or by a newly created one. Renaming and duplicating fill a new
 * folder through a hidden staging copy, and preferences go to the application model and the MIDI
 * and Art-Net services.
 */
#include "controllers/ProjectController.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "controllers/ApplicationPreferencesEvent.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "NotebridgeServices.h"
#include "model/Message.h"
#include "core/FileNameGuard.h"
#include "persistence/ProjectPersister.h"
#include "services/PersistanceService.h"
#include "services/ApplicationService.h"
#include "services/ArtNetServiceWrapper.h"

#include "services/HardwareEventsServiceWrapper.h"
#include "services/NotebridgeWrapper.h"

namespace {

enum { InactiveStateId = 0, ActiveStateId = 1 };

// Limits used when listing the projects folder: entries with longer names or longer joined paths
// are skipped.
const size_t kMaxNameBytes = 256;
const size_t kMaxPathBytes = 4096;

// getSubscribedSignals hands out this array and derives its count from the array's size.
Signal subscribedSignals[] = {NewProject,        RenameProject, DuplicateProject, DeleteProject,
                              RequestProjectNames, ApplicationStarted, RequestPreferences, ApplyPreferences,
                              ShowProjectsDialog,  OpenProject,   DeckBankChanged};

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// Whether name is the project open now.
bool isOpen(const std::string& name) {
    auto application = services().getApplication();
    return application && application->getCurrentProjectName() == name;
}
Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }
void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
void postMessage(Message message) { post(new GenericEvent<Message>(ShowMessage, message)); }

void clearMidiFeedback() {
    if (auto events = services().getHardwareEventsService()) events->clearMidiFeedback();
}

void initMidiFeedback(int bankA, int bankB) {
    if (auto events = services().getHardwareEventsService()) events->initMidiFeedback(bankA, bankB);
}

// Empty when getNotebridge gives no service.
std::vector<std::string> midiDeviceNames() {
    if (auto midi = services().getNotebridge()) return midi->getMIDIDeviceNames();
    return {};
}

// All names are passed as enabled first, then the disabled ones.
void setMidiDevices(const std::vector<std::string>& enabled, const std::vector<std::string>& disabled) {
    if (auto midi = services().getNotebridge()) {
        midi->enableDevices(enabled);
        midi->disableDevices(disabled);
    }
}

// Null when the event is null or of another type, so each handler ignores a payload it does not
// expect.
template <typename T>
const T* as(const std::shared_ptr<Event>& event) {
    return dynamic_cast<const T*>(event.get());
}

}  // namespace

// ---------------------------------------------------------------- machine

ProjectController::ProjectController() : AbstractStateMachine(InactiveStateId) {
    addState(InactiveStateId, std::make_shared<InactiveState>(this));
    addState(ActiveStateId, std::make_shared<ActiveState>(this));
}

ProjectController::~ProjectController() = default;

// Sets subscribedSignalsCount as it returns the array, so the count is valid only after this call.
Signal* ProjectController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

// Every signal but ApplicationStarted is ignored until then.
StateResult ProjectController::InactiveState::processEvent(std::shared_ptr<Event> event) {
    if (event && event->getSignal() == ApplicationStarted) return StateResult(ActionTransition, ActiveStateId);
    return StateResult(ActionNone);
}

// Deck 0 starts on bank 0 and deck 1 on bank 1; DeckBankChanged updates them for the next MIDI
// feedback set-up.
ProjectController::ActiveState::ActiveState(ProjectController* owner)
    : State<ProjectController>(owner), deckBanks{0, 1} {}

// Always stays active; the handlers post their own answers.
StateResult ProjectController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    if (!event) return StateResult(ActionNone);
    auto application = services().getApplication();
    switch (event->getSignal()) {
    case EnterState:
        openAtStart();
        break;
    case ShowProjectsDialog:
        post(new GenericEvent<std::string>(CurrentProjectName,
                                           application ? application->getCurrentProjectName() : std::string()));
        break;
    case OpenProject:
        if (auto open = as<GenericEvent<std::string>>(event)) setUpdateProject(open->getData());
        break;
    case RequestPreferences:
        getPreferences();
        break;
    case ApplyPreferences:
        applyPreferences(event.get());
        break;
    case NewProject:
        if (auto created = as<GenericEvent<std::string>>(event)) newProject(created->getData());
        break;
    case RenameProject:
        if (auto renamed = as<GenericPairEvent<std::string, std::string>>(event))
            renameProject(renamed->getFirst(), renamed->getSecond());
        break;
    case DuplicateProject:
        if (auto duplicated = as<GenericEvent<std::string>>(event)) duplicateProject(duplicated->getData());
        break;
    case DeleteProject:
        if (auto deleted = as<GenericEvent<std::string>>(event)) deleteProject(deleted->getData());
        break;
    case RequestProjectNames:
        post(new GenericListEvent<std::string>(ProjectNames, getProjectNames()));
        break;
    case DeckBankChanged:
        if (auto bank = as<GenericEvent<int>>(event)) {
            // The deck comes from the component id; decks other than 0 and 1 are ignored.
            int deck = event->getComponentId();
            if (deck == 0 || deck == 1) deckBanks[deck] = bank->getData();
        }
        break;
    default:
        break;
    }
    return StateResult(ActionNone);
}

// ---------------------------------------------------------------- switching

void ProjectController::ActiveState::setProject(const std::string& name) {
    // Switches the model to another project in a fixed order. ProjectClosing is posted and MIDI
    // feedback cleared while the old project is still loaded. Then the name is set and all
    // sequences are dropped, through the application service when present or on the model itself,
    // and the device name tables are emptied. Finally the new project is loaded, ProjectLoaded is
    // posted, and MIDI feedback is set up for the remembered deck banks. A pending close is
    // checked before anything changes and after loading; the last check only logs.
    auto application = services().getApplication();
    if (!application) return;
    // A closing signal may come during a long open; the open then stops and
    // the program closes without writing anything of the half-opened project.
    PendingClose::Stoppable stoppable;
    if (stoppedForClose(name)) return;
    post(new Event(ProjectClosing));
    clearMidiFeedback();
    if (auto service = services().getApplicationService()) {
        service->setCurrentProjectName(name);
        service->removeAllSequences();
    } else {
        application->setCurrentProjectName(name);
        application->activateSequence(nullptr);
        application->getSequences().clear();
        application->getUnreadableSequences().clear();
    }
    // What the previous project's device file held must not leak into the next
    // one, whose file adds its own entries.
    application->getCustomNames().clear();
    application->getTrellNetIdsForUnique().clear();
    if (auto persistence = services().getPersistanceService()) persistence->loadCurrentProject();
    if (stoppedForClose(name)) return;
    post(new GenericEvent<std::string>(ProjectLoaded, name));
    stoppedForClose(name);
    initMidiFeedback(deckBanks[0], deckBanks[1]);
}

// Returns true, with a log line, when a close is pending.
bool ProjectController::ActiveState::stoppedForClose(const std::string& name) {
    if (!PendingClose::stopped()) return false;
    trace().UserLog("Opening project '%s' stopped: the program is closing; nothing of it is saved", name.c_str());
    return true;
}

// Reopening the open project loads nothing, but SaveApplication is still posted, as it is after a
// switch. A refused name or an unreadable file returns before that.
void ProjectController::ActiveState::setUpdateProject(const std::string& name) {
    auto application = services().getApplication();
    if (!application) return;
    if (name != application->getCurrentProjectName()) {
        // The name becomes the folder the project is loaded from.
        if (!FileNameGuard::isNameAllowed(name)) {
            trace().UserError("Project '%s' is not opened: the name is not allowed", name.c_str());
            return;
        }
        if (!canBeOpened(name)) {
            trace().UserError("Project '%s' is not opened: its project file cannot be read", name.c_str());
            postMessage(MESSAGE_PROJECT_NOT_OPENED);
            return;
        }
        setProject(name);
    }
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveApplication);
}

// Candidates are sorted, so the fallback is the alphabetically first readable other project, the
// same on every start. With none, a new start project is made.
void ProjectController::ActiveState::openAtStart() {
    auto application = services().getApplication();
    if (!application) return;
    const std::string name = application->getCurrentProjectName();
    if (canBeOpened(name)) {
        setProject(name);
        return;
    }
    // Opening it would leave the model empty, and the next save would write
    // that over the user's files: they are left as they are.
    trace().UserError("Project '%s' is not opened: its project file cannot be read", name.c_str());
    postMessage(MESSAGE_PROJECT_NOT_OPENED);
    std::vector<std::string> names = getProjectNames();
    std::sort(names.begin(), names.end());
    std::string other;
    for (const std::string& candidate : names) {
        if (candidate != name && canBeOpened(candidate)) {
            other = candidate;
            break;
        }
    }
    // An empty name here means no project could be named or placed, and nothing is opened.
    if (other.empty()) other = createStartProject(names);
    if (other.empty()) return;
    setProject(other);
    // The next start opens it again rather than the unreadable one.
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveApplication);
}

// Checks the name before building a path from it, then asks the persister whether the project file
// in that folder can be read.
bool ProjectController::ActiveState::canBeOpened(const std::string& name) {
    if (!FileNameGuard::isNameAllowed(name)) return false;
    std::string path = projectPath(name);
    return !path.empty() && ProjectPersister::readableProjectFile(path);
}

// Picks the next free name based on "Project" among taken and makes its folder and files. The name
// is returned even when the folder existed or could not be made, in which case only an error is
// logged. It is empty only when no name or path could be formed.
std::string ProjectController::ActiveState::createStartProject(const std::vector<std::string>& taken) {
    auto files = services().getFileSystemService();
    std::string name = StringTools::getNextName(taken, "Project");
    std::string path = name.empty() ? std::string() : projectPath(name);
    if (!files || path.empty()) return "";
    if (!files->dirExists(path) && files->createDirectory(path)) {
        if (auto persistence = services().getPersistanceService()) persistence->createProjectFiles(path);
    } else {
        trace().UserError("Project '%s' could not be created", name.c_str());
    }
    return name;
}

// ---------------------------------------------------------------- folders

std::string ProjectController::ActiveState::projectPath(const std::string& name) {
    auto files = services().getFileSystemService();
    if (!files) return "";
    std::string projects = files->getProjectsPathStr();
    if (projects.empty()) return "";
    std::string path = FileNameGuard::pathInFolder(projects, name, "", "Project");
    if (path.empty()) return "";
    return path + files->getSeparator();
}

// Lists the folder anew on each call; an empty name never matches.
bool ProjectController::ActiveState::isExistingProject(const std::string& name) {
    std::vector<std::string> names = getProjectNames();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// Entries come in readdir order, unsorted.
std::vector<std::string> ProjectController::ActiveState::getProjectNames() {
    std::vector<std::string> names;
    auto files = services().getFileSystemService();
    if (!files) return names;
    std::string projects = files->getProjectsPathStr();
    if (projects.empty() || projects.size() >= kMaxPathBytes) return names;
    DIR* folder = opendir(projects.c_str());
    if (!folder) return names;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name.size() >= kMaxNameBytes) continue;
        std::string path = projects + name;
        if (path.size() >= kMaxPathBytes) continue;
        // Only real folders whose names may be used as project names: a link
        // could lead out of the projects folder.
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        if (!FileNameGuard::isNameAllowed(name)) continue;
        names.push_back(name);
    }
    closedir(folder);
    return names;
}

bool ProjectController::ActiveState::copyProjectFiles(const std::string& source, const std::string& destination) {
    auto files = services().getFileSystemService();
    if (!files) return false;
    // The copy is made in a hidden folder beside the destination, which then
    // takes the (empty) destination's place: a copy cut short, the program
    // ended meanwhile, never shows as a project of half-written files.
    std::string target = destination;
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    const size_t slash = target.rfind('/');
    std::string staging = target.substr(0, slash + 1) + "." + target.substr(slash + 1, 64) + ".copy-XXXXXX";
    if (!mkdtemp(staging.data())) {
        trace().UserError("Failed to copy %s: no folder for the copy beside %s: %s", source.c_str(), target.c_str(),
                          std::strerror(errno));
        return false;
    }
    // The copy puts a source folder inside an existing destination, so each
    // entry is copied on its own to fill the destination itself.
    DIR* folder = opendir(source.c_str());
    if (!folder) {
        trace().UserError("Failed to copy %s: it cannot be read", source.c_str());
        files->deleteDirWithFiles(staging);
        return false;
    }
    bool copied = true;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The first failed entry stops the copy; the staging folder is then deleted, so nothing
        // partial stays.
        if (!files->copyFiles(source + name, staging + "/")) {
            copied = false;
            break;
        }
    }
    closedir(folder);
    if (copied && ::rename(staging.c_str(), target.c_str()) != 0) {
        trace().UserError("Failed to copy %s to %s: %s", source.c_str(), target.c_str(), std::strerror(errno));
        copied = false;
    }
    if (!copied) files->deleteDirWithFiles(staging);
    return copied;
}

// ---------------------------------------------------------------- dialog

void ProjectController::ActiveState::newProject(const std::string& name) {
    auto files = services().getFileSystemService();
    std::string path = projectPath(name);
    if (!files || path.empty()) {
        postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    } else if (files->dirExists(path)) {
        postMessage(MESSAGE_PROJECT_NAME_EXISTS);
    } else if (files->createDirectory(path)) {
        if (auto persistence = services().getPersistanceService()) persistence->createProjectFiles(path);
        post(new GenericEvent<std::string>(ProjectsDialogSelection, name));
    } else {
        postMessage(MESSAGE_PROJECT_NOT_CREATED);
    }
    clearMidiFeedback();
}

// Renames by copy and delete: the new folder is made and filled, then OpenProject for the new name
// is posted. If the old name is still the open project after that post, the copy is deleted and
// the old project stays as it was. Otherwise the old folder is deleted.
void ProjectController::ActiveState::renameProject(const std::string& oldName, const std::string& newName) {
    if (oldName == newName) return;
    auto files = services().getFileSystemService();
    if (!files || !isExistingProject(oldName)) {
        trace().UserError("Project '%s' is not renamed: there is no such project", oldName.c_str());
        return;
    }
    std::string oldPath = projectPath(oldName);
    std::string newPath = projectPath(newName);
    if (oldPath.empty() || newPath.empty()) {
        postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
        return;
    }
    if (files->dirExists(newPath)) {
        postMessage(MESSAGE_PROJECT_NAME_EXISTS);
        return;
    }
    if (!files->createDirectory(newPath)) {
        postMessage(MESSAGE_PROJECT_NOT_CREATED);
        return;
    }
    if (!copyProjectFiles(oldPath, newPath)) {
        // The old project stays whole; the half copy goes.
        files->deleteDirWithFiles(newPath);
        postMessage(MESSAGE_PROJECT_NOT_DUPLICATED);
        return;
    }
    post(new GenericEvent<std::string>(OpenProject, newName));
    if (isOpen(oldName)) {
        // The copy could not be opened: the open project keeps its name and folder.
        files->deleteDirWithFiles(newPath);
        return;
    }
    files->deleteDirWithFiles(oldPath);
    post(new GenericEvent<std::string>(ProjectsDialogSelection, newName));
}

// The copy is named by getNextName from the listed names, with the project's own name as base, and
// filled through the staging copy. A failure after the folder was made deletes it again and posts
// ProjectDuplicationFailed.
void ProjectController::ActiveState::duplicateProject(const std::string& name) {
    auto files = services().getFileSystemService();
    std::vector<std::string> names = getProjectNames();
    if (!files || std::find(names.begin(), names.end(), name) == names.end()) {
        trace().UserError("Project '%s' is not duplicated: there is no such project", name.c_str());
        return;
    }
    std::string copyName = StringTools::getNextName(names, name);
    std::string source = projectPath(name);
    std::string path = copyName.empty() ? std::string() : projectPath(copyName);
    if (source.empty() || path.empty()) {
        post(new Event(ProjectDuplicationFailed));
        return;
    }
    if (files->dirExists(path)) {
        postMessage(MESSAGE_PROJECT_NAME_EXISTS);
        return;
    }
    // A folder that cannot be made ends this without a message.
    if (!files->createDirectory(path)) return;
    if (copyProjectFiles(source, path)) {
        post(new GenericEvent<std::string>(ProjectsDialogSelection, copyName));
    } else {
        files->deleteDirWithFiles(path);
        post(new Event(ProjectDuplicationFailed));
    }
}

void ProjectController::ActiveState::deleteProject(const std::string& name) {
    std::vector<std::string> names = getProjectNames();
    // The last project is never deleted, and only a listed project is.
    if (names.size() < 2 || std::find(names.begin(), names.end(), name) == names.end()) return;
    std::string path = projectPath(name);
    if (path.empty()) return;
    // Only the open project is switched away from; another one goes while
    // the open one stays open, and stays selected in the dialog.
    auto application = services().getApplication();
    std::string selection = application ? application->getCurrentProjectName() : std::string();
    if (isOpen(name)) {
        // The open project is replaced by the first other listed project in readdir order;
        // setUpdateProject also posts SaveApplication.
        selection = name == names[0] ? names[1] : names[0];
        setUpdateProject(selection);
        // The open project is never deleted, also when the other one could not be opened.
        if (isOpen(name)) return;
    }
    if (auto files = services().getFileSystemService()) files->deleteDirWithFiles(path);
    // The dialog selection is the project chosen for the switch, or the one that was open before.
    post(new GenericEvent<std::string>(ProjectsDialogSelection, selection));
}

// ---------------------------------------------------------------- preferences

void ProjectController::ActiveState::getPreferences() {
    // Collects the application's settings and the present MIDI device names into one
    // PreferencesLoaded event.
    auto application = services().getApplication();
    if (!application) return;
    auto* preferences = new ApplicationPreferencesEvent(PreferencesLoaded);
    preferences->setHideTooltips(application->getHideAllTooltips());
    preferences->setMidiDisabledDevices(application->getDisabledDevices());
    preferences->setMidiChannel(application->isMidiChannel(), application->getMidiChannelValue());
    preferences->setUniverse(application->getUniverse());
    preferences->setSubnet(application->getSubnet());
    preferences->setMidiDevices(midiDeviceNames());
    post(preferences);
}

// Writes every setting to the application model first, then passes the stored values on. These are
// the MIDI devices with the kept disabled list, the Art-Net subnet and universe, and the frame
// rate as a SetFrameRate event with id 0.
void ProjectController::ActiveState::applyPreferences(Event* event) {
    auto* preferences = dynamic_cast<ApplicationPreferencesEvent*>(event);
    auto application = services().getApplication();
    if (!preferences || !application) return;
    application->setHideAllTooltips(preferences->getHideTooltips());
    application->setMidiChannel(preferences->isMidiChannel(), preferences->getMidiChannelValue());
    // The settings file's reader takes so many names of so many bytes.
    std::vector<std::string> disabled;
    for (const std::string& name : preferences->getMidiDisabledDevices()) {
        // Names are kept in order until the count is reached; each refused name is logged cut to
        // 64 bytes.
        if (name.size() <= kMaxMidiDeviceNameBytes && disabled.size() < Application::MaxDisabledMidiDevices)
            disabled.push_back(name);
        else
            trace().UserError("MIDI device '%.64s' is not kept disabled: at most %zu names of %zu bytes are kept",
                              name.c_str(), Application::MaxDisabledMidiDevices, kMaxMidiDeviceNameBytes);
    }
    application->setDisabledDevices(disabled);
    application->setUniverse(preferences->getUniverse());
    application->setSubnet(preferences->getSubnet());
    application->setOutputFPS(preferences->getFramerate());
    setMidiDevices(midiDeviceNames(), application->getDisabledDevices());
    if (auto artNet = services().getArtNetService())
        artNet->setArtNetAddres(application->getSubnet(), application->getUniverse());
    post(new GenericIdEvent<double>(SetFrameRate, 0, static_cast<double>(application->getOutputFPS())));
    // Kept at once, as every other change: they would otherwise wait for an
    // orderly quit to be written.
    T_StaticSingleton<EventBus>::Instance().postSignal(SaveApplication);
}
