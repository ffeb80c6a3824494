#pragma once

#include <string>
#include <vector>

// Every folder of the program and of the user, folder creation, removal and
// copy, folder listing and name checks.
class FileSystemService {
public:
    virtual ~FileSystemService() = default;

    virtual char getSeparator() = 0;
    virtual bool copyFiles(std::string source, std::string destination) = 0;
    virtual bool deleteDirWithFiles(std::string path) = 0;
    virtual std::string getPluginsPathStr() = 0;
    virtual std::string getProjectsPathStr() = 0;
    virtual std::string getVideosPathStr() = 0;
    virtual std::string getMidiFeedbackPathStr() = 0;
    virtual std::string getPatternsPathStr() = 0;
    virtual std::string getSettingsPathStr() = 0;
    virtual std::string getLogPathStr() = 0;
    virtual std::string getKeyMappingsPathStr() = 0;
    virtual std::string getAppPathStr() = 0;
    virtual std::string getDataFolderPath() = 0;
    virtual std::string getResourcesArchivePath() = 0;
    virtual std::string getKeyMappingResourcesArchivePath() = 0;
    virtual std::string getDocumentsPathStr() = 0;
    virtual bool createDirectory(std::string path) = 0;
    virtual bool dirExists(std::string path) = 0;
    virtual std::string getFilenameFromPath(std::string path, std::string extension) = 0;
    virtual bool isNameAllowed(std::string name) = 0;
    virtual std::vector<std::string> getFilesInFolder(const std::string& folder, const std::string& suffix) = 0;
    virtual bool createSingleDirectory(std::string path) = 0;
    virtual bool getDataFolderPath(char* out, const char* name) = 0;
    virtual void getPluginsPath(char* out) = 0;
    virtual void getAppPath(char* out) = 0;
    virtual void buildPath(const char* relative, int levels, char* out, bool trailingSeparator) = 0;
    virtual bool getSettingsFolderPath(char* out) = 0;
    virtual bool getLogFolderPath(char* out) = 0;
    virtual bool getVideosPath(char* out) = 0;
    virtual void getMidiFeedbackPath(char* out) = 0;
    virtual void getPatternsPath(char* out) = 0;
    virtual bool getProjectsPath(char* out) = 0;
    virtual void getDocumentsPath(char* out) = 0;

    // True when path, once resolved, lies strictly inside folder. Every path
    // built from a name that came from the user or a file is checked with it.
    virtual bool isPathInsideFolder(const std::string& path, const std::string& folder) = 0;
};
