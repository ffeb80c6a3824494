/*
 * Runs the start-up and close-down work of the application in a single active state. Entering that
 * state loads effects and strobe colours into the application model and announces them. It then
 * loads the settings, requests any resource archive that is out of date, and sets up MIDI and
 * Art-Net from the settings. Last, it starts the CPU thread and the hardware events processor. The
 * controller owns these threads: stopThreads ends them, both on ApplicationClosing and in the
 * destructor. The deploy-done signals record the shipped version and save the settings, so the
 * next start does not deploy again. The geometry signals set up and store the window position and
 * size.
 */
#include "controllers/StartupController.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "controllers/DeployResourcesEvent.h"
#include "controllers/LiveControl.h"
#include "controllers/LoadApplicationGeometryEvent.h"
#include "core/FileSystemService.h"
#include "core/PendingClose.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ApplicationGeometry.h"
#include "model/RGBColor.h"
#include "model/VisualEffect.h"
#include "services/ArtNetServiceWrapper.h"
#include "services/EffectServiceWrapper.h"
#include "services/HardwareEventsProcessor.h"
#include "services/HardwareEventsServiceWrapper.h"
#include "services/NotebridgeWrapper.h"
#include "services/PersistanceService.h"
#include "services/SequenceThumbnailManager.h"

using namespace LiveControl;

namespace {

// The signals this controller receives; getSubscribedSignals counts them from the array size.
Signal subscribedSignals[] = {ApplicationClosing, ResourcesDeployed, ControlMappingResourcesDeployed,
                              ApplicationStarted, LoadApplicationGeometry, StoreApplicationGeometry};

// Bounds on what the effects plug-in hands over.
const int kMaxEffects = 1024;
// A name longer than this is treated as unusable.
const size_t kMaxEffectNameBytes = 256;
// Colours are queried at indices 0 to 255.
const int kStrobeColors = 256;
// The number of threads the thumbnails are drawn with at the close.
const int kThumbnailThreads = 3;
// How long the thumbnails drawn at the close may go without finishing one
// before their pattern scripts are stopped: well below a script's own time
// limit (20 s), well above what drawing one picture takes.
const std::chrono::seconds kThumbnailStallLimit(8);

// The only state there is, so every event leaves it in place.
const StateResult kStay(ActionNone);

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// A name from the plug-in, copied; empty when missing or unterminated within bounds.
std::string nameFrom(const char* text) {
    if (!text) return std::string();
    // strnlen reads at most 257 bytes: a 256-byte name is kept, while a longer one, or one without
    // a terminator in that span, gives the empty string.
    size_t length = strnlen(text, kMaxEffectNameBytes + 1);
    return length > kMaxEffectNameBytes ? std::string() : std::string(text, length);
}

void persistApplication() {
    if (auto persistence = services().getPersistanceService()) persistence->persistApplication();
}

}  // namespace

StartupController::StartupController() : AbstractStateMachine(ACTIVE_STATE) {
    // The CPU thread is marked as not running until startUp starts it.
    cpuThread.setRunning(false);
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
}

StartupController::~StartupController() {
    stopThreads();
    exitCurrentState();
}

Signal* StartupController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

void StartupController::stopThreads() {
    if (hardwareEventsProcessor) {
        hardwareEventsProcessor->stop();
        hardwareEventsProcessor->join();
        // Released after the join, so a later startUp builds a new processor.
        hardwareEventsProcessor.reset();
    }
    cpuThread.stop();
}

// ---------------------------------------------------------------- events

StateResult StartupController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    // The model may be missing; each use below checks it.
    auto model = application();
    switch (event->getSignal()) {
    case EnterState:
        startUp();
        break;
    case ControlMappingResourcesDeployed:
        // Records the shipped version once the unpacking is done and saves it, so the next
        // checkArchive finds it current.
        if (model) model->setDeployedKeyMappingResourcesVersion(ControlMappingResourcesVersion);
        persistApplication();
        break;
    case ResourcesDeployed:
        if (model) model->setDeployedResourcesVersion(ResourcesVersion);
        persistApplication();
        break;
    case ApplicationClosing:
        close();
        break;
    case LoadApplicationGeometry:
        if (auto screen = as<LoadApplicationGeometryEvent>(event))
            loadAplicationGeometry(screen->getScreenWidth(), screen->getScreenHeight(),
                                   screen->getApplicationMinimalWidth(), screen->getApplicationMinimalHeight());
        break;
    case StoreApplicationGeometry:
        if (auto geometry = as<GenericEvent<ApplicationGeometry>>(event)) {
            if (model) model->setApplicationGeometry(geometry->getData());
            // The model holds the geometry, and the posted SaveApplication writes it to the
            // settings file.
            post(SaveApplication);
        }
        break;
    default:
        break;
    }
    return kStay;
}

// ---------------------------------------------------------------- start-up work

std::vector<std::string> StartupController::ActiveState::loadEffects() {
    auto model = application();
    std::vector<std::string> names;
    auto effects = services().getEffectService();
    if (model && effects) {
        int count = effects->getNumEffects();
        // A count above the limit is cut down to the limit; a negative count runs no loop.
        if (count > kMaxEffects) {
            trace().UserError("Effects service reports %d effects; the first %d are used", count, kMaxEffects);
            count = kMaxEffects;
        }
        for (int index = 0; index < count; ++index) {
            // Zeroed, so an entry the plug-in leaves unfilled has a null name and is skipped.
            EffectDescription description{};
            effects->getEffectDescription(index, description);
            std::string name = nameFrom(description.name);
            if (name.empty()) {
                trace().UserError("Effect %d has no usable name and is left out", index);
                continue;
            }
            EffectParameters parameters{};
            // The defaults are fetched by the effect's copied name.
            effects->getDefaultParameters(name.c_str(), parameters);
            // Keeps the parameter index within VisualEffect's limit; a negative count gives no
            // parameters.
            int parameterCount = std::clamp(static_cast<int>(description.numParameters), 0, VisualEffect::MaxParams);
            auto* effect = new VisualEffect(name, parameterCount);
            for (int p = 0; p < parameterCount; ++p) {
                effect->setParam(p, parameters.values[p]);
                effect->setParamName(p, nameFrom(description.parameterNames[p]));
            }
            model->addEffect(effect);
            // Only effects that were added are named in the list.
            names.push_back(name);
        }
    }
    return names;
}

void StartupController::ActiveState::loadStrobeColors() {
    auto model = application();
    auto effects = services().getEffectService();
    if (!model || !effects) return;
    // Kept from one query to the next, as the plug-in may leave some unset.
    int red = 0, green = 0, blue = 0;
    for (int index = 0; index < kStrobeColors; ++index) {
        effects->getStroboscopeColor(index, red, green, blue);
        // Each component is capped at 255: a reported 300 becomes 255.
        model->addColor(new led::RGBColor(std::min(red, 255), std::min(green, 255), std::min(blue, 255)));
    }
}

void StartupController::ActiveState::setUpMidi() {
    auto midi = services().getNotebridge();
    auto model = application();
    if (!midi || !model) return;
    // Read from the settings, so this must run after loadApplication in startUp.
    const std::vector<std::string>& disabled = model->getDisabledDevices();
    midi->disableDevices(disabled);
    midi->loadFeedbackDefinitionFiles();
    // Only the inputs the user allows are switched on: a switched-off
    // controller is never greeted, not even for a moment.
    std::vector<std::string> allowed;
    // Devices A, B and C with B disabled enable only A and C.
    for (const std::string& name : midi->getMIDIDeviceNames())
        if (std::find(disabled.begin(), disabled.end(), name) == disabled.end()) allowed.push_back(name);
    midi->enableDevices(allowed);
}

void StartupController::ActiveState::startUp() {
    std::vector<std::string> effectNames = loadEffects();
    loadStrobeColors();
    auto model = application();
    // Effects and colours are loaded first, so the posted list matches the model.
    post(std::make_shared<GenericListEvent<std::string>>(EffectListLoaded, effectNames));
    post(std::make_shared<GenericListEvent<std::string>>(
        ArtNetManufacturerList, model ? model->getManufacturers() : std::vector<std::string>()));
    post(std::make_shared<GenericEvent<int>>(ArtNetManufacturerSelected, 0));

    // The settings must load before the resource checks, MIDI and Art-Net, which read the stored
    // versions, the disabled devices and the address from them.
    if (auto persistence = services().getPersistanceService()) persistence->loadApplication();
    checkResources();
    checkControlMappingResources();
    // Posted after any deploy requests.
    post(ResourcesChecked);
    post(RefreshToolbar);

    setUpMidi();
    if (auto artNet = services().getArtNetService())
        if (model) artNet->setArtNetAddres(model->getSubnet(), model->getUniverse());
    post(std::make_shared<GenericEvent<int>>(SnapToGridChanged, model && model->getSnapToGrid() ? 1 : 0));
    post(std::make_shared<GenericEvent<int>>(ShowGridChanged, model && model->getShowGrid() ? 1 : 0));

    // A repeated start-up leaves the running threads as they are.
    if (!owner->cpuThread.isStarted()) {
        owner->cpuThread.setRunning(true);
        owner->cpuThread.start();
    }
    // The processor is created only once, until stopThreads resets it.
    if (owner->hardwareEventsProcessor) return;
    if (auto events = services().getHardwareEventsService()) {
        owner->hardwareEventsProcessor = std::make_shared<HardwareEventsProcessor>(events);
        owner->hardwareEventsProcessor->start();
    }
}

namespace {

// Requests the unpacking of an archive when its stored version is older than
// the shipped one or its folder is gone.
void checkArchive(int stored, int shipped, const std::string& folder, const std::string& archive, Signal request,
                  const char* logLine) {
    auto files = services().getFileSystemService();
    if (!files) return;
    // A stored version equal to the shipped one, with its folder present, needs nothing. An older
    // version, or a missing folder, asks for the unpacking.
    if (stored >= shipped && files->dirExists(folder)) return;
    trace().UserLog(logLine, shipped);
    // The request carries the archive, the data folder it unpacks into, and the stored version.
    post(std::make_shared<DeployResourcesEvent>(request, archive, files->getDataFolderPath(), stored));
}

}  // namespace

void StartupController::ActiveState::checkResources() {
    auto model = application();
    auto files = services().getFileSystemService();
    if (!model || !files) return;
    // The main resources count as present when the videos folder exists.
    checkArchive(model->getDeployedResourcesVersion(), ResourcesVersion, files->getVideosPathStr(),
                 files->getResourcesArchivePath(), DeployResources, "Delopying resources version %d");
}

void StartupController::ActiveState::checkControlMappingResources() {
    auto model = application();
    auto files = services().getFileSystemService();
    if (!model || !files) return;
    checkArchive(model->getDeployedKeyMappingResourcesVersion(), ControlMappingResourcesVersion,
                 files->getKeyMappingsPathStr(), files->getKeyMappingResourcesArchivePath(),
                 DeployControlMappingResources, "Delopying mapping resources version %d");
}

void StartupController::ActiveState::loadAplicationGeometry(int screenWidth, int screenHeight, int minimalWidth,
                                                           int minimalHeight) {
    auto model = application();
    if (!model) return;
    ApplicationGeometry geometry = model->getApplicationGeometry();
    // Only when no geometry was stored. Screen 1920x1080 with a 1200x800 minimum gives dx 720 and
    // dy 280, so x 180, width 1560, y 56 and height 940.
    if (!geometry.applicationGeometrySet()) {
        long long dx = static_cast<long long>(screenWidth) - minimalWidth;
        long long dy = static_cast<long long>(screenHeight) - minimalHeight;
        // A screen smaller than the window leaves it where the window system put it.
        if (dx < 0 || dy < 0 || dx > 1000000 || dy > 1000000 || minimalWidth < 0 || minimalHeight < 0) return;
        geometry.setXPosition(static_cast<int>(dx / 4));
        geometry.setWidth(minimalWidth + static_cast<int>(dx / 2));
        geometry.setYPosition(static_cast<int>(dy / 5));
        geometry.setHeight(minimalHeight + static_cast<int>(dy / 2));
        model->setApplicationGeometry(geometry);
    }
    // The stored or computed geometry is applied; a computed one is kept in the model but not
    // written here.
    post(std::make_shared<GenericEvent<ApplicationGeometry>>(ApplyApplicationGeometry, geometry));
}

// ---------------------------------------------------------------- closing work

void StartupController::ActiveState::close() {
    clearMidiFeedback();
    // The hardware and CPU threads are stopped before any thumbnails are drawn.
    owner->stopThreads();
    // The scripts were stopped before this close began; the thumbnails' own
    // scripts are loaded afresh and run, unless one gets stuck. A close that
    // saves nothing would draw them for nothing.
    if (PendingClose::writesHeld()) return;
    if (auto thumbnails = services().getSequenceThumbnailManager())
        thumbnails->updateThumbnailsWatched(kThumbnailThreads, kThumbnailStallLimit, [] {
            trace().UserLog("Thumbnails at the close: none finished for %d s; their pattern scripts are stopped",
                            static_cast<int>(kThumbnailStallLimit.count()));
            services().abortScripts();
        });
}
