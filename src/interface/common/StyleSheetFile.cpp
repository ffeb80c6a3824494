/*
 * Refuses a file over 4 MiB before reading any of it, then decodes the whole contents as Latin-1.
 */
#include "common/StyleSheetFile.h"

#include <QFile>

namespace {
const qint64 kMaxSheetBytes = 4 * 1024 * 1024;
}

bool StyleSheetFile::read(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > kMaxSheetBytes) return false;
    text = QString::fromLatin1(file.readAll());
    return true;
}
