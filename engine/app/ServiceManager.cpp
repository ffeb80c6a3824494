/*
 * Builds the program's services in two phases. `initServices` creates the in-process services from
 * the model. `initPluginRegistry` then loads the plug-in registry from the plugins folder and
 * starts it. It wraps each plug-in service table that `bind` finds in its own service object.
 * `initPluginRegistry` reads the plugins path from the file-system service, so `initServices` must
 * run first. Each plug-in service that fails sets its own bit in the returned mask. `stop` and
 * `abortScripts` touch only the wrappers that were actually created.
 */
#include "core/ServiceManager.h"

// The composition root: creates the in-process services, loads the plug-ins
// and wraps the services they offer.

#include "core/CEffectRegistry.h"
#include "core/FileSystemServiceImpl.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceImpl.h"
#include "core/Trace.h"
#include "ArtNetServices.h"
#include "AudioInputServices.h"
#include "BeatServices.h"
#include "BlitterServices.h"
#include "EffectsServices.h"
#include "FFmpegServices.h"
#include "ImageServices.h"
#include "EventsServices.h"
#include "NotebridgeServices.h"
#include "TrellNetServices.h"
#include "TrellScriptServices.h"
#include "persistence/PersistanceServiceImpl.h"
#include "persistence/SequenceFileRoom.h"
#include "persistence/SequencePictureDrawer.h"
#include "playback/SequencePicturePlayer.h"
#include "services.h"
#include "services/ApplicationServiceImpl.h"
#include "services/ArtNetServiceImpl.h"
#include "services/AudioInputServiceImpl.h"
#include "services/BeatServiceImpl.h"
#include "services/BlitterServiceImpl.h"
#include "services/DeckServiceImpl.h"
#include "services/EffectServiceImpl.h"
#include "services/FFmpegServiceImpl.h"
#include "services/ImageServiceImpl.h"
#include "services/TrellScriptServiceImpl.h"
#include "services/ZoneServiceImpl.h"
#include "services/CPUUsageService.h"
#include "services/HardwareEventsServiceImpl.h"
#include "services/NotebridgeImpl.h"
#include "services/SequenceServiceImpl.h"
#include "services/SequenceThumbnailManager.h"
#include "services/TrellNetServiceImpl.h"
#include "model/Application.h"

// The file-system service is created before the projects location and the logger, because both
// read their paths from it. The logger is installed before the log callback is set. A null app
// skips only the projects location; every other service is still given the same null pointer.
void ServiceManager::initServices(const std::shared_ptr<Application>& app) {
    application = app;
    persistanceService = std::make_shared<PersistanceServiceImpl>(app);
    SequencePictureDrawer::install(std::make_shared<SequencePicturePlayer>());
    SequenceRoom::install(std::make_shared<SequenceFileRoom>());
    sequenceService = std::make_shared<SequenceServiceImpl>();
    fileSystemService = std::make_shared<FileSystemServiceImpl>();
    if (app) app->setProjectsLocation(fileSystemService->getProjectsPathStr());
    T_StaticSingleton<Trace>::Instance().setLogger(
        std::make_shared<LoggerServiceImpl>(fileSystemService->getLogPathStr()));
    SetApplicationLogCallback(&LogCallback);
    zoneService = std::make_shared<ZoneServiceImpl>(app);
    applicationService = std::make_shared<ApplicationServiceImpl>(app);
    cpuUsageService = std::make_shared<CPUUsageService>();
    deckService = std::make_shared<DeckServiceImpl>(app);
    thumbnailManager = std::make_shared<SequenceThumbnailManager>();
}

// The result is 0 when the registry already exists, with nothing rebound, or when every service
// binds. It is 1 when the registry cannot be loaded. Otherwise it is the OR of the failure bits,
// which start at 0x2 so they never clash with 1. For example, failed image and beat services give
// 0x20 | 0x40 = 0x60.
int ServiceManager::initPluginRegistry() {
    if (registry) return 0;
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    if (!fileSystemService) {
        trace.UserError("Unable to get plugins directory location.");
        return 1;
    }
    std::string folder = fileSystemService->getPluginsPathStr();
    CEffectRegistry* created = Init_EffectsRegistry(folder.c_str());
    if (!created) {
        trace.UserError("Failed to load plugins.");
        return 1;
    }
    // The registry takes ownership of the pointer only once it is known to be non-null.
    registry.reset(created);
    // The registry's services are started before any of the `bind` calls below look up their
    // tables.
    registry->startServices();
    // The order of these calls is the order in which tables fill the bound-table slots.
    int mask = 0;
    mask |= initFFmpegService();
    mask |= initBlitterService();
    mask |= initTrellNetService();
    mask |= initTrellScriptService();
    mask |= initImageService();
    mask |= initBeatService();
    mask |= initAudioInputService();
    mask |= initEffectService();
    mask |= initHardwareEventsService();
    mask |= initNotebridge();
    mask |= initArtNetService();
    return mask;
}

// Looks the code up, logs the message when it is missing and records the table.
void* ServiceManager::bind(int code, const char* message) {
    // Without a registry every lookup counts as missing, so the message is logged and null
    // returned.
    void* table = registry ? registry->getService(code) : nullptr;
    if (!table) {
        T_StaticSingleton<Trace>::Instance().UserError("%s", message);
        return nullptr;
    }
    // At most 11 bindings are recorded, which matches the 11 init calls made once per registry. A
    // table past that is still returned, just not recorded.
    if (boundCount < 11) boundTables[boundCount++] = BoundTable{code, table};
    return table;
}

int ServiceManager::initFFmpegService() {
    void* table = bind(kServiceFFmpeg, "FFmpeg service failed to load.");
    if (!table) return 0x2;
    // FFmpeg needs both the table and its provider. A missing provider fails with the same bit
    // even though the table is already recorded.
    CServiceProvider* provider = registry->getServiceProvider(kServiceFFmpeg);
    if (!provider) {
        T_StaticSingleton<Trace>::Instance().UserError("FFmpeg service provider failed to load.");
        return 0x2;
    }
    ffmpegService = std::make_shared<FFmpegServiceImpl>(static_cast<FFmpegService*>(table), provider,
                                                        provider->getCommunicator());
    return 0;
}

int ServiceManager::initBlitterService() {
    void* table = bind(kServiceBlitter, "Bliter service failed to load.");
    if (!table) return 0x4;
    blitterService = std::make_shared<BlitterServiceImpl>(static_cast<BlitterServices*>(table));
    return 0;
}

int ServiceManager::initTrellNetService() {
    void* table = bind(kServiceTrellNet, "Trell net service failed to load.");
    if (!table) return 0x8;
    trellNetService = std::make_shared<TrellNetServiceImpl>(static_cast<TrellNetService*>(table));
    return 0;
}

int ServiceManager::initTrellScriptService() {
    void* table = bind(kServiceTrellScript, "Trell script service failed to load.");
    if (!table) return 0x10;
    trellScriptService = std::make_shared<TrellScriptServiceImpl>(static_cast<TrellScriptService*>(table));
    return 0;
}

int ServiceManager::initImageService() {
    void* table = bind(kServiceImage, "Image service failed to load.");
    if (!table) return 0x20;
    imageService = std::make_shared<ImageServiceImpl>(static_cast<JpegService*>(table));
    return 0;
}

int ServiceManager::initBeatService() {
    void* table = bind(kServiceBeat, "Beat detection service failed to load.");
    if (!table) return 0x40;
    beatService = std::make_shared<BeatServiceImpl>(static_cast<BeatService*>(table));
    return 0;
}

int ServiceManager::initAudioInputService() {
    void* table = bind(kServiceAudioInput, "Audio input service failed to load.");
    if (!table) return 0x80;
    audioInputService = std::make_shared<AudioInputServiceImpl>(static_cast<AudioInputService*>(table));
    return 0;
}

int ServiceManager::initEffectService() {
    void* table = bind(kServiceEffects, "Effects service failed to load.");
    if (!table) return 0x100;
    effectService = std::make_shared<EffectServiceImpl>(static_cast<EffectsService*>(table));
    return 0;
}

int ServiceManager::initHardwareEventsService() {
    void* table = bind(kServiceEvents, "Events service failed to load.");
    if (!table) return 0x200;
    // The wrapper is stored before `init` runs, and it receives the application kept by
    // `initServices`.
    auto events = std::make_shared<HardwareEventsServiceImpl>(static_cast<EventsService*>(table), application);
    hardwareEventsService = events;
    events->init();
    return 0;
}

int ServiceManager::initNotebridge() {
    void* table = bind(kServiceMidi, "MIDI service failed to load.");
    if (!table) return 0x400;
    notebridge = std::make_shared<NotebridgeImpl>(static_cast<Notebridge*>(table));
    return 0;
}

int ServiceManager::initArtNetService() {
    void* table = bind(kServiceArtNet, "ArtNet service failed to load.");
    if (!table) return 0x800;
    artNetService = std::make_shared<ArtNetServiceImpl>(static_cast<ArtNetService*>(table));
    return 0;
}

void ServiceManager::abortScripts() {
    if (trellScriptService) trellScriptService->abortScripts();
}

// Each service is stopped only if its init succeeded; the order is hardware events, thumbnails,
// then the network service.
void ServiceManager::stop() {
    if (hardwareEventsService) hardwareEventsService->stop();
    if (thumbnailManager) thumbnailManager->stop();
    if (trellNetService) trellNetService->stop();
}
