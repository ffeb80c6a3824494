/*
 * Resolves the names sequence files give into paths the engine reads. Built-in videos and pattern
 * scripts are joined to their folder from the file system service, and they are kept only when
 * that service confirms the result lies inside the folder. User-chosen files must be absolute
 * paths to regular files. An empty string means refused, with a log line when asked.
 */
#include "playback/PlaybackPaths.h"

#include <sys/stat.h>

#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"

namespace {

bool insideFolder(const std::string& name, const std::string& folder, std::string& path) {
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    // With no service, an empty name or an empty folder, the name is refused outright.
    if (!files || name.empty() || folder.empty()) return false;
    path = folder + name;
    // The path is written before the check, and callers use it only on true.
    return files->isPathInsideFolder(path, folder);
}

std::string folderOf(std::string (FileSystemService::*getter)()) {
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    // An empty folder, as given when the service is absent, makes insideFolder refuse.
    return files ? ((*files).*getter)() : std::string();
}

}  // namespace

std::string PlaybackPaths::internalVideoPath(const std::string& name, bool log) {
    std::string folder = folderOf(&FileSystemService::getVideosPathStr);
    std::string path;
    if (insideFolder(name, folder, path)) return path;
    if (log)
        T_StaticSingleton<Trace>::Instance().UserError("Refused video \"%s\": it is not inside the videos folder",
                                                       name.c_str());
    return std::string();
}

std::string PlaybackPaths::systemVideoPath(const std::string& path, bool log) {
    struct stat info;
    // Relative paths, missing paths and non-regular files such as directories are all refused.
    if (!path.empty() && path[0] == '/' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
    if (log)
        T_StaticSingleton<Trace>::Instance().UserError("Refused video \"%s\": it is not a file", path.c_str());
    return std::string();
}

std::string PlaybackPaths::patternPath(const std::string& name, bool log) {
    std::string path;
    if (insideFolder(name, folderOf(&FileSystemService::getPatternsPathStr), path)) return path;
    if (log)
        T_StaticSingleton<Trace>::Instance().UserError(
            "Refused pattern \"%s\": it is not inside the patterns folder", name.c_str());
    return std::string();
}
