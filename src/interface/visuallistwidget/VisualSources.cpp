/*
 * Reads the configured folders through the file system service and lists their regular files with
 * POSIX directory calls. Names from a list are checked against their folder again when used. Drag
 * payloads get an origin value generated once per run and compared byte for byte.
 */
#include "visuallistwidget/VisualSources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include <QByteArray>
#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QString>

#include "core/FileSystemService.h"
#include "core/ServiceManager.h"

namespace VisualSources {

namespace {

std::string withSeparator(std::string folder) {
    // An empty folder stays empty, so callers can still tell that no folder is known; the folder
    // functions return it when the service is missing.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Paths and names beyond the file system's limits are not read.
const size_t kMaxPath = 4096;
const size_t kMaxName = 256;

bool endsInAnyCase(const std::string& name, const std::string& suffix) {
    // Compares from the end after lowering case; the unsigned cast keeps tolower off negative
    // values. For example, clip.KS ends in .ks, while ks fails the size check.
    if (suffix.size() > name.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

const char* const kOriginKey = "progamming/origin";

// Drawn once per run from the system's generator.
const QByteArray& originMark() {
    static const QByteArray mark = [] {
        QByteArray bytes;
        // Four 64-bit values in hexadecimal, joined.
        for (int i = 0; i < 4; ++i) bytes += QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        return bytes;
    }();
    return mark;
}

std::shared_ptr<FileSystemService> files() { return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService(); }

}  // namespace

std::string videosFolder() {
    auto service = files();
    return service ? withSeparator(service->getVideosPathStr()) : std::string();
}

std::string patternsFolder() {
    auto service = files();
    return service ? withSeparator(service->getPatternsPathStr()) : std::string();
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    // A missing or overlong folder gives an empty list before anything is opened.
    if (folder.empty() || folder.size() >= kMaxPath) return names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    const std::string base = withSeparator(folder);
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // Skipping names that start with a dot also drops . and ..
        if (name.empty() || name.size() >= kMaxName || name[0] == '.') continue;
        const std::string path = base + name;
        if (path.size() >= kMaxPath) continue;
        struct stat status;
        // stat follows links, so a link to a regular file is listed; folders and entries that
        // cannot be stat-ed are not.
        if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (!suffix.empty() && !endsInAnyCase(name, suffix)) continue;
        names.push_back(name);
    }
    closedir(directory);
    return names;
}

bool isNameInFolder(const std::string& name, const std::string& folder) {
    if (name.empty() || folder.empty() || name == "." || name == "..") return false;
    // A slash would let the name reach outside the folder, and std::string can hold an embedded
    // null that the C path would stop at.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
    return QFileInfo(QString::fromStdString(withSeparator(folder) + name)).isFile();
}

bool isReadableFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

void markAsOwnDrag(QMimeData* data) {
    if (data) data->setData(kOriginKey, originMark());
}

// A payload without the key yields an empty array, which cannot equal the mark, since each number
// gives at least one digit.
bool isOwnDrag(const QMimeData* data) { return data && data->data(kOriginKey) == originMark(); }

}  // namespace VisualSources
