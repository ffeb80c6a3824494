#pragma once

#include <QString>

// Reads a style sheet, from the resources or a file, as Latin-1 text.
class StyleSheetFile {
public:
    // False, leaving text alone, when the file cannot be opened or is larger
    // than any sheet of ours.
    static bool read(const QString& path, QString& text);
};
