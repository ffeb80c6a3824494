#include "visuallistwidget/VisualSources.h"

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
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

const char* const kOriginKey = "progamming/origin";

// Drawn once per run from the system's generator.
const QByteArray& originMark() {
    static const QByteArray mark = [] {
        QByteArray bytes;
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

bool isNameInFolder(const std::string& name, const std::string& folder) {
    if (name.empty() || folder.empty() || name == "." || name == "..") return false;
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

bool isOwnDrag(const QMimeData* data) { return data && data->data(kOriginKey) == originMark(); }

}  // namespace VisualSources
