/*
 * Supplies the Linux folders and file operations behind FileSystemService. Resource folders are
 * built from the running program's path, and user data, settings and log folders from XDG base
 * folders under the home. The char-buffer getters do the work and write into 1024-byte buffers.
 * The string getters wrap them through pathFromBuffer, so a failed lookup becomes an empty string.
 * Deletion and copying go through std::filesystem with containment checks. A mutex-guarded
 * override of the program path lets tests move every program-relative folder.
 */
#include "core/FileSystemServiceImpl.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/Trace.h"

namespace fs = std::filesystem;

namespace {
// The size of every out buffer; writeOut and buildPath keep results, terminator included, within
// it.
constexpr size_t kPathSize = 1024;
// kMaker appears in the data and log folder paths only; the settings folder uses kProduct alone.
const char* const kMaker = "Zandrel";
const char* const kProduct = "Lumivane";

// Guards gAppPathOverride, which setAppPathForTesting writes and getAppPath reads.
std::mutex gAppPathMutex;
std::string gAppPathOverride;

// The user's home, from HOME or the password database.
std::string homeFolder() {
    // An empty HOME is treated as missing, so the password database is consulted.
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    struct passwd* entry = getpwuid(getuid());
    // Empty when neither source gives a home; callers treat empty as failure.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home. Created (private) when missing. Empty on failure.
std::string xdgFolder(const char* variable, const char* fallback) {
    // A relative value is ignored, and the default under the home is used instead.
    const char* value = std::getenv(variable);
    std::string folder;
    if (value && value[0] == '/') {
        folder = value;
    } else {
        std::string home = homeFolder();
        if (home.empty()) return "";
        folder = home + "/" + fallback;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The error_code overloads report failure without throwing; the folder is made private only
    // when it was just created, so an existing folder keeps its mode.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return "";
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

// A 1024-character text needs 1025 bytes with its terminator, so it is refused and out is left as
// it was.
bool writeOut(char* out, const std::string& text) {
    if (text.size() >= kPathSize) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// A lone "/" is kept, so "///" becomes the root and not an empty path.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

void FileSystemServiceImpl::setAppPathForTesting(const std::string& path) {
    std::lock_guard<std::mutex> guard(gAppPathMutex);
    gAppPathOverride = path;
}

// Both folder paths end with the separator, so createDirectory also creates their last folder;
// each is made private on every construction.
FileSystemServiceImpl::FileSystemServiceImpl() {
    std::string settings = getSettingsPathStr();
    std::string logs = getLogPathStr();
    if (!settings.empty() && createDirectory(settings)) ::chmod(settings.c_str(), 0700);
    if (!logs.empty() && createDirectory(logs)) ::chmod(logs.c_str(), 0700);
}

// The buffer starts zeroed, so a getter that fails without writing yields "". The getter's own
// result is ignored.
std::string FileSystemServiceImpl::pathFromBuffer(bool (FileSystemServiceImpl::*getter)(char*)) {
    char buffer[kPathSize] = {0};
    (this->*getter)(buffer);
    return buffer;
}

std::string FileSystemServiceImpl::pathFromBuffer(void (FileSystemServiceImpl::*getter)(char*)) {
    char buffer[kPathSize] = {0};
    (this->*getter)(buffer);
    return buffer;
}

// The lock is held only while the override is read, and it is released before readlink.
void FileSystemServiceImpl::getAppPath(char* out) {
    {
        std::lock_guard<std::mutex> guard(gAppPathMutex);
        if (!gAppPathOverride.empty()) {
            writeOut(out, gAppPathOverride);
            return;
        }
    }
    char buffer[kPathSize];
    // readlink does not terminate what it writes, so one byte is kept free for the terminator
    // added below; a failure gives an empty path.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        out[0] = 0;
        return;
    }
    buffer[length] = 0;
    std::memcpy(out, buffer, static_cast<size_t>(length) + 1);
}

// Walks the program path backwards, counting separators, and cuts just after the one numbered
// levels from the end. For "/usr/bin/app" with levels 1 the cut falls at 9, giving "/usr/bin/";
// then the relative text is appended. Without a program path, or with too few separators, out is
// left untouched.
void FileSystemServiceImpl::buildPath(const char* relative, int levels, char* out, bool trailingSeparator) {
    char program[kPathSize] = {0};
    getAppPath(program);
    size_t length = std::strlen(program);
    if (length == 0) return;
    int count = 0;
    size_t cut = 0;
    bool found = false;
    // The first character is never examined.
    for (size_t i = length - 1; i >= 1; --i) {
        if (program[i] == '/') {
            if (++count == levels) {
                cut = i + 1;
                found = true;
                break;
            }
        }
    }
    if (!found || cut > kPathSize - 1) return;
    // Zeroing from the cut to the buffer's end terminates the result, since at most room bytes of
    // relative are copied; out must hold 1024 bytes.
    std::memset(out + cut, 0, kPathSize - cut);
    std::memcpy(out, program, cut);
    size_t relativeLength = std::strlen(relative);
    size_t room = kPathSize - 1 - cut;
    std::memcpy(out + cut, relative, relativeLength < room ? relativeLength : room);
    // The separator takes the place of the terminator, and the zero after it survives from the
    // memset; it is added only when both fit.
    if (trailingSeparator && cut + relativeLength <= kPathSize - 2) out[cut + relativeLength] = '/';
}

// These resolve next to the program's bin folder, such as "/usr/bin/../lib/...", and are not
// canonicalised.
void FileSystemServiceImpl::getPluginsPath(char* out) { buildPath("../lib/lumivane/plugins", 1, out, true); }
void FileSystemServiceImpl::getMidiFeedbackPath(char* out) {
    buildPath("../share/lumivane/MidiFeedback", 1, out, true);
}
void FileSystemServiceImpl::getPatternsPath(char* out) { buildPath("../share/lumivane/Patterns", 1, out, true); }
void FileSystemServiceImpl::getDocumentsPath(char* out) { buildPath("../share/lumivane/documents", 1, out, true); }

// The result always ends with a separator; name may hold several parts, as "Videos/01" does. Only
// the XDG base is created here; the subfolders are not.
bool FileSystemServiceImpl::getDataFolderPath(char* out, const char* name) {
    std::string base = xdgFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty()) return false;
    std::string path = base + "/" + kMaker + "/" + kProduct + "/";
    if (name) path += std::string(name) + "/";
    return writeOut(out, path);
}

bool FileSystemServiceImpl::getSettingsFolderPath(char* out) {
    std::string base = xdgFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return false;
    return writeOut(out, base + "/" + kProduct + "/");
}

bool FileSystemServiceImpl::getLogFolderPath(char* out) {
    std::string base = xdgFolder("XDG_STATE_HOME", ".local/state");
    if (base.empty()) return false;
    return writeOut(out, base + "/" + kMaker + "/" + kProduct + "/");
}

// Like all data subfolders, these fail when the data base cannot be made or the path does not fit
// the buffer.
bool FileSystemServiceImpl::getProjectsPath(char* out) { return getDataFolderPath(out, "Projects"); }
bool FileSystemServiceImpl::getVideosPath(char* out) { return getDataFolderPath(out, "Videos/01"); }
// The success result is dropped, so a failure leaves out as the caller gave it.
void FileSystemServiceImpl::getKeyMappingsPath(char* out) { getDataFolderPath(out, "Templates"); }

// Each string getter goes through a zeroed buffer, so a failing getter gives "".
std::string FileSystemServiceImpl::getPluginsPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getPluginsPath); }
std::string FileSystemServiceImpl::getProjectsPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getProjectsPath); }
std::string FileSystemServiceImpl::getVideosPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getVideosPath); }
std::string FileSystemServiceImpl::getMidiFeedbackPathStr() {
    return pathFromBuffer(&FileSystemServiceImpl::getMidiFeedbackPath);
}
std::string FileSystemServiceImpl::getPatternsPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getPatternsPath); }
std::string FileSystemServiceImpl::getSettingsPathStr() {
    return pathFromBuffer(&FileSystemServiceImpl::getSettingsFolderPath);
}
std::string FileSystemServiceImpl::getLogPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getLogFolderPath); }
std::string FileSystemServiceImpl::getDocumentsPathStr() {
    return pathFromBuffer(&FileSystemServiceImpl::getDocumentsPath);
}
std::string FileSystemServiceImpl::getAppPathStr() { return pathFromBuffer(&FileSystemServiceImpl::getAppPath); }

std::string FileSystemServiceImpl::getKeyMappingsPathStr() {
    char buffer[kPathSize] = {0};
    getDataFolderPath(buffer, "Templates");
    return buffer;
}

// A null name gives the data folder itself, which deleteDirWithFiles uses as its outer bound.
std::string FileSystemServiceImpl::getDataFolderPath() {
    char buffer[kPathSize] = {0};
    getDataFolderPath(buffer, nullptr);
    return buffer;
}

// The archives are files, so no trailing separator is added.
std::string FileSystemServiceImpl::getResourcesArchivePath() {
    char buffer[kPathSize] = {0};
    buildPath("../share/lumivane/resources.dat", 1, buffer, false);
    return buffer;
}

std::string FileSystemServiceImpl::getKeyMappingResourcesArchivePath() {
    char buffer[kPathSize] = {0};
    buildPath("../share/lumivane/controllerTemplates.dat", 1, buffer, false);
    return buffer;
}

// An entry that already exists counts as success, so creating a folder twice is not an error; the
// 0755 mode is reduced by the process umask.
bool FileSystemServiceImpl::createSingleDirectory(std::string path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool FileSystemServiceImpl::dirExists(std::string path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileSystemServiceImpl::createDirectory(std::string path) {
    // Only prefixes that end before a separator are made, so a folder path must
    // end with the separator for its last folder to be created.
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
        // For "/a/b/c" this makes /a and /a/b only; the empty prefix before the leading separator
        // is skipped.
        std::string prefix = path.substr(0, at);
        if (prefix.empty() || dirExists(prefix)) continue;
        if (!createSingleDirectory(prefix)) {
            T_StaticSingleton<Trace>::Instance().UserError("Failed to create dir %s", path.c_str());
            return false;
        }
    }
    return true;
}

bool FileSystemServiceImpl::isPathInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(withoutTrailingSeparators(folder)), ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(fs::path(withoutTrailingSeparators(path)), ec);
    if (ec) return false;
    // With folder "/h/Projects/", "/h/Projects/Show" gives "Show" and passes,
    // "/h/Projects/../Videos" gives "../Videos" and fails, and the folder itself gives "." and
    // fails.
    fs::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == ".") return false;
    return *relative.begin() != "..";
}

bool FileSystemServiceImpl::deleteDirWithFiles(std::string path) {
    // Only whole project or mapping folders inside the user's data folder are
    // ever removed, whatever a name typed by the user or read from a file says.
    if (path.find("/Projects/") == std::string::npos && path.find("/Mappings/") == std::string::npos) return false;
    // The substring test alone is not enough: the path must also resolve inside the data folder.
    std::string data = getDataFolderPath();
    if (data.empty() || !isPathInsideFolder(path, data)) {
        T_StaticSingleton<Trace>::Instance().UserError("Refused to delete %s: outside the user's folder",
                                                       path.c_str());
        return false;
    }
    std::string projects = getProjectsPathStr();
    std::error_code ec;
    // The projects root passes both checks above, so it is refused by itself here.
    if (fs::equivalent(withoutTrailingSeparators(path), withoutTrailingSeparators(projects), ec)) {
        T_StaticSingleton<Trace>::Instance().UserError("Refused to delete the projects folder %s", path.c_str());
        return false;
    }
    // A symbolic link is removed as a link, so the folder it points to keeps its contents.
    if (fs::is_symlink(withoutTrailingSeparators(path), ec)) {
        fs::remove(withoutTrailingSeparators(path), ec);
    } else {
        fs::remove_all(withoutTrailingSeparators(path), ec);
    }
    if (ec) {
        T_StaticSingleton<Trace>::Instance().UserError("Failed to delete %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileSystemServiceImpl::copyFiles(std::string source, std::string destination) {
    // As "cp -r source destination": into destination when it is a folder
    // that exists, else as destination.
    fs::path from(withoutTrailingSeparators(source));
    fs::path to(withoutTrailingSeparators(destination));
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        T_StaticSingleton<Trace>::Instance().UserError("Failed to copy %s: it does not exist", source.c_str());
        return false;
    }
    // Copying "/d/P/Show" to an existing "/d/Backup" gives "/d/Backup/Show"; copy_symlinks copies
    // links as links instead of their targets.
    if (fs::is_directory(to, ec)) to /= from.filename();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        T_StaticSingleton<Trace>::Instance().UserError("Failed to copy %s to %s: %s", source.c_str(),
                                                       destination.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Returns the last path part without the extension, or "" when the path does not end with it.
// "/p/Show.xml" with ".xml" gives "Show", and an empty extension gives the whole last part.
std::string FileSystemServiceImpl::getFilenameFromPath(std::string path, std::string extension) {
    if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
        return "";
    size_t end = path.size() - extension.size();
    size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    size_t begin = slash == std::string::npos ? 0 : slash + 1;
    // A path that is only the extension, such as "/.xml", leaves nothing between the separator and
    // the extension.
    if (begin > end) return "";
    return path.substr(begin, end - begin);
}

bool FileSystemServiceImpl::isNameAllowed(std::string name) {
    // A name becomes a file or folder name: it must be one non-empty path part.
    if (name.empty()) return false;
    if (name[0] == '.') return false;  // hidden files, "." and ".."
    // The same rule as the FileNameGuard fallback; length is not checked here, because
    // FileNameGuard checks it first.
    for (unsigned char c : name) {
        if (c == '/' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Returns bare entry names, not paths, in readdir order, folders included. An empty suffix also
// matches "." and "..", and a folder that cannot be opened gives an empty list.
std::vector<std::string> FileSystemServiceImpl::getFilesInFolder(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}
