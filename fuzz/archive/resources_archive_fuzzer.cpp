// The resource archives as the program unpacks them: any bytes as the archive,
// unpacked into a scratch data folder that is emptied after each input.

#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "common/ResourcesDeployer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string archive = fuzz::scratchFolder() + "/resources.dat";
    static const std::string data_folder = fuzz::scratchFolder() + "/data";
    fuzz::writeFile(archive, data, size);
    ResourcesDeployer().deploy(archive, data_folder + "/Zandrel/Lumivane/");
    std::error_code ignored;
    std::filesystem::remove_all(data_folder, ignored);
    return 0;
}
