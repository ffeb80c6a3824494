#pragma once

#include <cstdint>
#include <memory>

#include "core/T_StaticSingleton.h"

class Application;
class CEffectRegistry;
class FFmpegServiceWrapper;
class BlitterServiceWrapper;
class TrellScriptServiceWrapper;
class ImageServiceWrapper;
class TrellNetServiceWrapper;
class BeatServiceWrapper;
class AudioInputServiceWrapper;
class EffectServiceWrapper;
class HardwareEventsServiceWrapper;
class NotebridgeWrapper;
class ArtNetServiceWrapper;
class ApplicationService;
class PersistanceService;
class SequenceService;
class ZoneService;
class FileSystemService;
class CPUUsageService;
class DeckService;
class SequenceThumbnailManager;

// The process-wide locator of the Application model and of every in-process
// and plug-in service. Filled once on the GUI thread at start-up; afterwards
// only read, from any thread, without a lock.
class ServiceManager : public T_StaticSingleton<ServiceManager> {
public:
    ServiceManager() = default;
    ~ServiceManager();

    void initServices(const std::shared_ptr<Application>& application);
    // Loads the plug-ins and binds their services; the failure bit mask, 0 when all were bound.
    int initPluginRegistry();

    int initFFmpegService();
    int initBlitterService();
    int initTrellNetService();
    int initTrellScriptService();
    int initImageService();
    int initBeatService();
    int initAudioInputService();
    int initEffectService();
    int initHardwareEventsService();
    int initNotebridge();
    int initArtNetService();

    // Stops the pattern scripts running and lets none run again; first thing
    // at shutdown, before the engine threads that may be running one are joined.
    void abortScripts();
    void stop();

    std::shared_ptr<Application> getApplication() const { return application; }
    std::shared_ptr<CEffectRegistry> getPluginRegistry() const { return registry; }
    std::shared_ptr<FFmpegServiceWrapper> getFFmpegService() const { return ffmpegService; }
    std::shared_ptr<BlitterServiceWrapper> getBlitterService() const { return blitterService; }
    std::shared_ptr<TrellScriptServiceWrapper> getTrellScriptService() const { return trellScriptService; }
    std::shared_ptr<ImageServiceWrapper> getImageService() const { return imageService; }
    std::shared_ptr<TrellNetServiceWrapper> getTrellNetService() const { return trellNetService; }
    std::shared_ptr<BeatServiceWrapper> getBeatService() const { return beatService; }
    std::shared_ptr<AudioInputServiceWrapper> getAudioInputService() const { return audioInputService; }
    std::shared_ptr<EffectServiceWrapper> getEffectService() const { return effectService; }
    std::shared_ptr<HardwareEventsServiceWrapper> getHardwareEventsService() const { return hardwareEventsService; }
    std::shared_ptr<NotebridgeWrapper> getNotebridge() const { return notebridge; }
    std::shared_ptr<ArtNetServiceWrapper> getArtNetService() const { return artNetService; }
    std::shared_ptr<ApplicationService> getApplicationService() const { return applicationService; }
    std::shared_ptr<PersistanceService> getPersistanceService() const { return persistanceService; }
    std::shared_ptr<SequenceService> getSequenceService() const { return sequenceService; }
    std::shared_ptr<ZoneService> getZoneService() const { return zoneService; }
    std::shared_ptr<FileSystemService> getFileSystemService() const { return fileSystemService; }
    std::shared_ptr<CPUUsageService> getCPUUsageService() const { return cpuUsageService; }
    std::shared_ptr<DeckService> getDeckService() const { return deckService; }
    std::shared_ptr<SequenceThumbnailManager> getSequenceThumbnailManager() const { return thumbnailManager; }

    void setPersistanceService(const std::shared_ptr<PersistanceService>& s) { persistanceService = s; }
    void setSequenceService(const std::shared_ptr<SequenceService>& s) { sequenceService = s; }
    void setFileSystemService(const std::shared_ptr<FileSystemService>& s) { fileSystemService = s; }
    void setZoneService(const std::shared_ptr<ZoneService>& s) { zoneService = s; }
    void setApplicationService(const std::shared_ptr<ApplicationService>& s) { applicationService = s; }
    void setCPUUsageService(const std::shared_ptr<CPUUsageService>& s) { cpuUsageService = s; }
    void setDeckService(const std::shared_ptr<DeckService>& s) { deckService = s; }
    void setFFmpegService(const std::shared_ptr<FFmpegServiceWrapper>& s) { ffmpegService = s; }
    void setBlitterService(const std::shared_ptr<BlitterServiceWrapper>& s) { blitterService = s; }
    void setTrellScriptService(const std::shared_ptr<TrellScriptServiceWrapper>& s) { trellScriptService = s; }
    void setImageService(const std::shared_ptr<ImageServiceWrapper>& s) { imageService = s; }
    void setTrellNetService(const std::shared_ptr<TrellNetServiceWrapper>& s) { trellNetService = s; }
    void setBeatService(const std::shared_ptr<BeatServiceWrapper>& s) { beatService = s; }
    void setAudioInputService(const std::shared_ptr<AudioInputServiceWrapper>& s) { audioInputService = s; }
    void setEffectService(const std::shared_ptr<EffectServiceWrapper>& s) { effectService = s; }
    void setHardwareEventsService(const std::shared_ptr<HardwareEventsServiceWrapper>& s) { hardwareEventsService = s; }
    void setNotebridge(const std::shared_ptr<NotebridgeWrapper>& s) { notebridge = s; }
    void setArtNetService(const std::shared_ptr<ArtNetServiceWrapper>& s) { artNetService = s; }

    // The table the registry gave for a code at binding time, null when the
    // service was not found. Lets a service be told apart from its wrapper.
    void* getBoundTable(int code) const;

    // Releases every member in the reverse order of declaration, as at exit.
    // Tests use it to start again from nothing.
    void reset();

private:
    void* bind(int code, const char* message);

    // Declaration order is release order, reversed: wrappers go before the
    // registry that closes their libraries, the Application last.
    std::shared_ptr<Application> application;
    std::shared_ptr<CEffectRegistry> registry;
    std::shared_ptr<FFmpegServiceWrapper> ffmpegService;
    std::shared_ptr<BlitterServiceWrapper> blitterService;
    std::shared_ptr<TrellScriptServiceWrapper> trellScriptService;
    std::shared_ptr<ImageServiceWrapper> imageService;
    std::shared_ptr<TrellNetServiceWrapper> trellNetService;
    std::shared_ptr<BeatServiceWrapper> beatService;
    std::shared_ptr<AudioInputServiceWrapper> audioInputService;
    std::shared_ptr<EffectServiceWrapper> effectService;
    std::shared_ptr<HardwareEventsServiceWrapper> hardwareEventsService;
    std::shared_ptr<NotebridgeWrapper> notebridge;
    std::shared_ptr<ArtNetServiceWrapper> artNetService;
    std::shared_ptr<ApplicationService> applicationService;
    std::shared_ptr<PersistanceService> persistanceService;
    std::shared_ptr<SequenceService> sequenceService;
    std::shared_ptr<ZoneService> zoneService;
    std::shared_ptr<FileSystemService> fileSystemService;
    std::shared_ptr<CPUUsageService> cpuUsageService;
    std::shared_ptr<DeckService> deckService;
    std::shared_ptr<SequenceThumbnailManager> thumbnailManager;

    struct BoundTable {
        int code;
        void* table;
    };
    BoundTable boundTables[11] = {};
    int boundCount = 0;
};
