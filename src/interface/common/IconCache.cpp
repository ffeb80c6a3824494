/*
 * Memoises one QIcon per path in a function-static hash, built on first request.
 */
#include "common/IconCache.h"

#include <QHash>

QIcon cachedIcon(const QString& path) {
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found != icons.constEnd()) return found.value();
    return icons.insert(path, QIcon(path)).value();
}
