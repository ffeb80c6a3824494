/*
 * Releases the services when the manager is destroyed and looks up binding tables by code.
 */
#include "core/ServiceManager.h"

ServiceManager::~ServiceManager() { reset(); }

// Services are released before the registry that holds their libraries, and the Application is
// released last.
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
    // Afterwards getBoundTable finds no code.
    boundCount = 0;
}

void* ServiceManager::getBoundTable(int code) const {
    // Searches only the first boundCount entries, and the first matching code wins.
    for (int i = 0; i < boundCount; ++i) {
        if (boundTables[i].code == code) return boundTables[i].table;
    }
    return nullptr;
}
