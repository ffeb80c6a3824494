/*
 * Sets up each persistence test in a temporary home: the file-system service is pointed at it, the
 * zone service and the persistence service are built over a fresh model, and a recording logger
 * takes the log. The services live in process-wide singletons, so SetUp resets them first and
 * TearDown clears them again. The helpers read and write files byte for byte, list what lies under
 * a folder, and give the paths the program uses, which follow the current project name.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingLogger.h"
#include "TempHome.h"
#include "core/FileSystemServiceImpl.h"
#include "core/LoggerServiceWrapper.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "persistence/PersistanceServiceImpl.h"
#include "services/ZoneServiceImpl.h"

// A temporary home with a file-system and a zone service, a recording log and
// the persistence service over a fresh model.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the file-system service is made, so every path it gives lies under the
        // temporary home.
        FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane");
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        // Clears the services an earlier test left in the singleton.
        services.reset();
        fileSystem = std::make_shared<FileSystemServiceImpl>();
        services.setFileSystemService(fileSystem);
        application = std::make_shared<Application>("/bin/Lumivane");
        // This zone service works on this model; a new model needs a new zone service, as
        // restartWithProject makes.
        services.setZoneService(std::make_shared<ZoneServiceImpl>(application));
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        service = std::make_shared<PersistanceServiceImpl>(application);
    }

    // Leaves no service, logger or app path pointing at a home that is about to be removed.
    void TearDown() override {
        T_StaticSingleton<ServiceManager>::Instance().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        FileSystemServiceImpl::setAppPathForTesting("");
    }

    static std::string readFile(const std::string& path) {
        // A file that cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::string& path, const std::string& text) {
        // Makes any missing parent folders and replaces a file already there.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // Every file under the temporary home and, separately, the folder the
    // tests' relative paths would land in: nothing may appear there.
    std::vector<std::string> filesUnder(const std::string& folder) const {
        std::vector<std::string> files;
        std::error_code ec;
        // The error_code form gives an empty list for a missing folder instead of throwing, and
        // stops at the first error.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            files.push_back(it->path().string());
        return files;
    }

    // A model and services as at a new start of the program, with the project named.
    void restartWithProject(const std::string& project) {
        // The file-system service and the logger stay; only the model, its zone service and the
        // persistence service are new.
        application = std::make_shared<Application>("/bin/Lumivane");
        application->setCurrentProjectName(project);
        T_StaticSingleton<ServiceManager>::Instance().setZoneService(std::make_shared<ZoneServiceImpl>(application));
        service = std::make_shared<PersistanceServiceImpl>(application);
    }

    std::string projectsFolder() { return fileSystem->getProjectsPathStr(); }
    // Follows the current project name, so it changes when a test renames the project.
    std::string projectFolder() { return projectsFolder() + application->getCurrentProjectName() + "/"; }
    std::string sequencesFolder() { return projectFolder() + "Sequences/"; }
    std::string settingsFile() { return fileSystem->getSettingsPathStr() + "Settings.xml"; }
    std::string templatesFolder() { return fileSystem->getKeyMappingsPathStr(); }

    // Declared first, so it is destroyed after the members that hold its paths.
    TempHome home;
    std::shared_ptr<FileSystemServiceImpl> fileSystem;
    std::shared_ptr<Application> application;
    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<PersistanceServiceImpl> service;
};
