/*
 * Declares the Linux FileSystemService. The char* getters write into a caller's buffer, which must
 * hold 1024 bytes, and each string getter wraps one of them. Creating an instance creates the
 * settings and log folders.
 */
#pragma once

#include "core/FileSystemService.h"

// The folders on Linux:
//   program folder     the folder of the running program (bin/)
//   plug-ins           <program>/../lib/lumivane/plugins/
//   resources          <program>/../share/lumivane/ (MidiFeedback/, Patterns/, documents/, *.dat)
//   user data          $XDG_DATA_HOME/Zandrel/Lumivane/ (Projects/, Templates/, Videos/01/)
//   settings           $XDG_CONFIG_HOME/Lumivane/
//   logs               $XDG_STATE_HOME/Zandrel/Lumivane/
class FileSystemServiceImpl : public FileSystemService {
public:
    // Creates and makes private the settings and log folders, so a logger can write from the
    // start.
    FileSystemServiceImpl();
    ~FileSystemServiceImpl() override = default;

    char getSeparator() override { return '/'; }
    bool copyFiles(std::string source, std::string destination) override;
    bool deleteDirWithFiles(std::string path) override;
    std::string getPluginsPathStr() override;
    std::string getProjectsPathStr() override;
    std::string getVideosPathStr() override;
    std::string getMidiFeedbackPathStr() override;
    std::string getPatternsPathStr() override;
    std::string getSettingsPathStr() override;
    std::string getLogPathStr() override;
    std::string getKeyMappingsPathStr() override;
    std::string getAppPathStr() override;
    std::string getDataFolderPath() override;
    std::string getResourcesArchivePath() override;
    std::string getKeyMappingResourcesArchivePath() override;
    std::string getDocumentsPathStr() override;
    bool createDirectory(std::string path) override;
    bool dirExists(std::string path) override;
    std::string getFilenameFromPath(std::string path, std::string extension) override;
    bool isNameAllowed(std::string name) override;
    std::vector<std::string> getFilesInFolder(const std::string& folder, const std::string& suffix) override;
    bool createSingleDirectory(std::string path) override;
    // A null name gives the data folder itself; false when the XDG base cannot be made or the path
    // does not fit.
    bool getDataFolderPath(char* out, const char* name) override;
    void getPluginsPath(char* out) override;
    void getAppPath(char* out) override;
    void buildPath(const char* relative, int levels, char* out, bool trailingSeparator) override;
    bool getSettingsFolderPath(char* out) override;
    bool getLogFolderPath(char* out) override;
    bool getVideosPath(char* out) override;
    void getMidiFeedbackPath(char* out) override;
    void getPatternsPath(char* out) override;
    bool getProjectsPath(char* out) override;
    void getDocumentsPath(char* out) override;
    bool isPathInsideFolder(const std::string& path, const std::string& folder) override;

    // Outside the interface, and it reports no failure; on failure the buffer is left as it was.
    void getKeyMappingsPath(char* out);

    // Tests stand in for the running program's path.
    static void setAppPathForTesting(const std::string& path);

private:
    // Two overloads because the getters return either bool or void, and the member pointer types
    // differ.
    std::string pathFromBuffer(bool (FileSystemServiceImpl::*getter)(char*));
    std::string pathFromBuffer(void (FileSystemServiceImpl::*getter)(char*));
};
