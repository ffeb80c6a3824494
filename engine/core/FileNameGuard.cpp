/*
 * Checks that a name can become one file or folder name and that a path built from it stays inside
 * its folder. Both checks go to the FileSystemService registered with the ServiceManager when
 * there is one, and fall back to local rules when there is none. pathInFolder runs them in order:
 * the name check, then joining folder, name and extension, then the containment check. Any refusal
 * is logged as a user error and gives an empty string.
 */
#include "core/FileNameGuard.h"

#include <climits>
#include <filesystem>
#include <memory>

#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"

namespace {

// The limit counts the name and the extension together, so a 250-character name with a 6-character
// extension is refused where NAME_MAX is 255.
const size_t kMaxFileNameLength = NAME_MAX;
const size_t kMaxPathLength = PATH_MAX - 1;

std::shared_ptr<FileSystemService> fileSystem() {
    return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
}

// The same rule as the file-system service, for when none is set up.
bool plainNameAllowed(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (unsigned char c : name) {
        if (c == '/' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

bool FileNameGuard::isNameAllowed(const std::string& name, const std::string& extension) {
    // The length check runs before either rule, so it also holds when the service is present.
    if (name.size() + extension.size() > kMaxFileNameLength) return false;
    auto service = fileSystem();
    return service ? service->isNameAllowed(name) : plainNameAllowed(name);
}

bool FileNameGuard::isInsideFolder(const std::string& path, const std::string& folder) {
    // An empty path or folder is never inside anything, and a path longer than PATH_MAX less its
    // terminator is refused before any resolving.
    if (path.empty() || folder.empty() || path.size() > kMaxPathLength) return false;
    auto service = fileSystem();
    if (service) return service->isPathInsideFolder(path, folder);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    fs::path relative = target.lexically_relative(base);
    // A relative path of "." means path is the folder itself, and one starting with ".." means it
    // leaves the folder; both are refused.
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

std::string FileNameGuard::pathInFolder(const std::string& folder, const std::string& name,
                                        const std::string& extension, const char* what) {
    if (!isNameAllowed(name, extension)) {
        T_StaticSingleton<Trace>::Instance().UserError("%s name '%s' is not allowed", what, name.c_str());
        return "";
    }
    // The folder is joined without a separator, so it must end with one: "/d/Projects" + "Show"
    // gives "/d/ProjectsShow", which the next check refuses.
    std::string path = folder + name + extension;
    if (!isInsideFolder(path, folder)) {
        T_StaticSingleton<Trace>::Instance().UserError("%s '%s' would lie outside '%s'", what, name.c_str(),
                                                       folder.c_str());
        return "";
    }
    return path;
}
