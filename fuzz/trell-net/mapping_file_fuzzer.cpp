// "Mapping.trn", read through the mapping loader from a file.

#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "Server/TrellNetMappingFile.h"

namespace {

// The callbacks add one field of each record the loader reports into sum, so the values it hands
// over are read rather than just counted.
struct Totals {
    long long sum = 0;
};

void onGlobals(void* context, const TrellMappingGlobals& g) {
    static_cast<Totals*>(context)->sum += g.width + g.height;
}
void onDevice(void* context, const TrellDeviceSetUp& s) { static_cast<Totals*>(context)->sum += s.width; }
void onTemplate(void* context, const TrellTemplateSetUp& s) { static_cast<Totals*>(context)->sum += s.count_x; }
void onInterface(void* context, const TrellInterfaceSetUp& s) {
    static_cast<Totals*>(context)->sum += s.num_outputs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The path is built once; every input overwrites the same file, and the loader then reads it
    // by that path.
    static const std::string path = fuzz::scratchFolder() + "/Mapping.trn";
    fuzz::writeFile(path, data, size);
    Totals totals;
    // totals goes in as the context pointer, which each callback casts back to Totals.
    LoadMapping(onGlobals, onDevice, onTemplate, onInterface, path.c_str(), &totals);
    return 0;
}
