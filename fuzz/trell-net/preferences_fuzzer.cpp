// "Trell-Net.xml", the optional preferences file, read by the server from its folder.

#include <string>

#include "FuzzInput.h"
#include "Server/TrellNetServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TrellServer* server = new TrellServer(nullptr);
    static const std::string folder = fuzz::scratchFolder();
    fuzz::writeFile(folder + "/Trell-Net.xml", data, size);
    server->readPreferences(folder.c_str());
    return 0;
}
