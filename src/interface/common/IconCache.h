#pragma once

#include <QIcon>
#include <QString>

// One icon per picture file for the whole program: widgets made by the hundred
// (the deck cells) share its engine and pixmaps instead of each reading the
// file again. GUI thread only, like the icons themselves.
QIcon cachedIcon(const QString& path);
