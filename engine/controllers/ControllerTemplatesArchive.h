#pragma once

#include <string>
#include <vector>

// The controller-templates archive the program ships (a zip file unpacked into
// the user's data folder): which templates it brings, so that resetting the
// templates removes those and leaves the user's own.
class ControllerTemplatesArchive {
public:
    static constexpr long long MaxArchiveBytes = 64LL * 1024 * 1024;
    static constexpr const char* TemplatesFolderName = "Templates";

    // The names (without ".xml") of the templates the archive unpacks into
    // the templates folder, read from its central directory; false, with a
    // log line, when the archive is missing, too large or broken.
    static bool templateNames(const std::string& archivePath, std::vector<std::string>& names);
};
