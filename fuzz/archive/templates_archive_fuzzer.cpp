// The controller-templates archive: its central directory, read from a file.

#include <string>
#include <vector>

#include "FuzzInput.h"
#include "controllers/ControllerTemplatesArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchFolder() + "/ControllerTemplates.zip";
    fuzz::writeFile(path, data, size);
    std::vector<std::string> names;
    ControllerTemplatesArchive::templateNames(path, names);
    return 0;
}
