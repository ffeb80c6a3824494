#pragma once

// Pictures the tests leave in the build tree's artefacts folder, for looking at.

#include <QDir>
#include <QString>

// The path of the artefact of that file name; the folder is made when missing.
inline QString artefactFile(const QString& name) {
    const QString folder = QStringLiteral(LUMIVANE_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    return folder + "/" + name;
}
