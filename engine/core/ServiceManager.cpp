#include "core/ServiceManager.h"

#include "core/CEffectRegistry.h"
#include "core/FileSystemServiceImpl.h"
#include "core/HostFunctions.h"
#include "core/LoggerServiceImpl.h"
#include "core/Trace.h"
#include "services.h"

ServiceManager::~ServiceManager() { reset(); }

void ServiceManager::reset() {
    thumbnailManager.reset();
    deckService.reset();
    cpuUsageService.reset();
    fileSystemService.reset();
    zoneService.reset();
    sequenceService.reset();
    persistanceService.reset();
    applicationService.reset();
    artNetService.reset();
    notebridge.reset();
    hardwareEventsService.reset();
    effectService.reset();
    audioInputService.reset();
    beatService.reset();
    trellNetService.reset();
    imageService.reset();
    trellScriptService.reset();
    blitterService.reset();
    ffmpegService.reset();
    registry.reset();
    application.reset();
    boundCount = 0;
}

void ServiceManager::initServices(const std::shared_ptr<Application>& app) {
    application = app;
    fileSystemService = std::make_shared<FileSystemServiceImpl>();
    T_StaticSingleton<Trace>::Instance().setLogger(
        std::make_shared<LoggerServiceImpl>(fileSystemService->getLogPathStr()));
    SetApplicationLogCallback(&LogCallback);
}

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
    registry.reset(created);
    registry->startServices();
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

void* ServiceManager::getBoundTable(int code) const {
    for (int i = 0; i < boundCount; ++i) {
        if (boundTables[i].code == code) return boundTables[i].table;
    }
    return nullptr;
}

// Looks the code up, logs the message when it is missing and records the table.
int ServiceManager::bind(int code, int failureBit, const char* message) {
    void* table = registry ? registry->getService(code) : nullptr;
    if (!table) {
        T_StaticSingleton<Trace>::Instance().UserError("%s", message);
        return failureBit;
    }
    if (boundCount < 11) boundTables[boundCount++] = BoundTable{code, table};
    return 0;
}

int ServiceManager::initFFmpegService() {
    int result = bind(kServiceFFmpeg, 0x2, "FFmpeg service failed to load.");
    if (result) return result;
    if (!registry->getServiceProvider(kServiceFFmpeg)) {
        T_StaticSingleton<Trace>::Instance().UserError("FFmpeg service provider failed to load.");
        return 0x2;
    }
    return 0;
}

int ServiceManager::initBlitterService() { return bind(kServiceBlitter, 0x4, "Bliter service failed to load."); }

int ServiceManager::initTrellNetService() {
    return bind(kServiceTrellNet, 0x8, "Trell net service failed to load.");
}

int ServiceManager::initTrellScriptService() {
    return bind(kServiceTrellScript, 0x10, "Trell script service failed to load.");
}

int ServiceManager::initImageService() { return bind(kServiceImage, 0x20, "Image service failed to load."); }

int ServiceManager::initBeatService() { return bind(kServiceBeat, 0x40, "Beat detection service failed to load."); }

int ServiceManager::initAudioInputService() {
    return bind(kServiceAudioInput, 0x80, "Audio input service failed to load.");
}

int ServiceManager::initEffectService() { return bind(kServiceEffects, 0x100, "Effects service failed to load."); }

int ServiceManager::initHardwareEventsService() {
    return bind(kServiceEvents, 0x200, "Events service failed to load.");
}

int ServiceManager::initNotebridge() { return bind(kServiceMidi, 0x400, "MIDI service failed to load."); }

int ServiceManager::initArtNetService() { return bind(kServiceArtNet, 0x800, "ArtNet service failed to load."); }

void ServiceManager::stop() {}
