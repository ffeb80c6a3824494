// The user's files as the persistence service reads them: the settings file,
// a project's "Project.xml" and "localSettings.xml", a sequence file, a
// key-mapping template in the templates folder and one imported from anywhere
// (read, then written into the templates folder). One program per file kind
// (FUZZ_FILE_KIND), each over a fresh model in a home folder of its own.
// Whatever a reader takes, the model holds within the bounds the program
// writes: an over-long entry is cut or left out, never kept whole.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "NotebridgeServices.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/KeyMappingTemplate.h"
#include "model/Zone.h"
#include "model/Sequence.h"
#include "persistence/PersistanceServiceImpl.h"
#include "services/ZoneServiceImpl.h"

#define FUZZ_SETTINGS 1
#define FUZZ_PROJECT 2
#define FUZZ_LOCAL_SETTINGS 3
#define FUZZ_SEQUENCE 4
#define FUZZ_TEMPLATE 5
#define FUZZ_IMPORT 6

namespace {

std::shared_ptr<FileSystemServiceImpl> fileSystem;

void setUpHome() {
    const std::string home = fuzz::scratchFolder();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    FileSystemServiceImpl::setAppPathForTesting(home + "/bin/Lumivane");
    fileSystem = std::make_shared<FileSystemServiceImpl>();
    T_StaticSingleton<ServiceManager>::Instance().setFileSystemService(fileSystem);
}

void place(const std::string& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    fuzz::writeFile(path, data, size);
}

void checkBounds(Application& application) {
    if (application.getDisabledDevices().size() > Application::MaxDisabledMidiDevices) __builtin_trap();
    for (const std::string& name : application.getDisabledDevices())
        if (name.size() > kMaxMidiDeviceNameBytes) __builtin_trap();
    if (application.getZones().size() > Application::MaxZones) __builtin_trap();
    for (const auto& zone : application.getZones())
        if (zone.second->getName().size() > Application::MaxZoneNameBytes) __builtin_trap();
    if (application.getCustomNames().size() > Application::MaxCustomDeviceNames) __builtin_trap();
    for (const auto& name : application.getCustomNames())
        if (name.second.size() > Application::MaxCustomNameBytes) __builtin_trap();
    for (const auto& keyMappingTemplate : application.getKeyMappingTemplates())
        if (keyMappingTemplate.second->getDescription().size() > KeyMappingTemplate::MaxDescriptionBytes)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUpHome(), true);
    (void)ready;
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    auto application = std::make_shared<Application>("/bin/Lumivane");
    services.setZoneService(std::make_shared<ZoneServiceImpl>(application));
    PersistanceServiceImpl service(application);

#if FUZZ_FILE_KIND == FUZZ_SETTINGS
    place(fileSystem->getSettingsPathStr() + "Settings.xml", data, size);
    service.loadApplication();
#elif FUZZ_FILE_KIND == FUZZ_PROJECT || FUZZ_FILE_KIND == FUZZ_LOCAL_SETTINGS
    const std::string project = fileSystem->getProjectsPathStr() + application->getCurrentProjectName() + "/";
    std::filesystem::remove_all(project);
#if FUZZ_FILE_KIND == FUZZ_PROJECT
    place(project + "Project.xml", data, size);
#else
    // The device settings are read only beside a project file.
    static const char bare[] = "<?xml version=\"1.0\" ?>\n<project>\n</project>\n";
    place(project + "Project.xml", reinterpret_cast<const uint8_t*>(bare), sizeof bare - 1);
    place(project + "localSettings.xml", data, size);
#endif
    service.loadCurrentProject();
#elif FUZZ_FILE_KIND == FUZZ_SEQUENCE
    const std::string folder = fuzz::scratchFolder() + "/Sequences/";
    place(folder + "Fuzz.sxml", data, size);
    std::unique_ptr<Sequence> sequence(service.loadSequence(folder, "Fuzz.sxml"));
#elif FUZZ_FILE_KIND == FUZZ_TEMPLATE
    place(fileSystem->getKeyMappingsPathStr() + "Fuzz.xml", data, size);
    service.loadKeyMappingTemplates();
#elif FUZZ_FILE_KIND == FUZZ_IMPORT
    const std::string imported = fuzz::scratchFolder() + "/Import/Fuzz.xml";
    place(imported, data, size);
    service.importKeyMappingTemplate(imported);
#else
#error "FUZZ_FILE_KIND names no file kind"
#endif
    checkBounds(*application);
    services.setZoneService(nullptr);
    return 0;
}
