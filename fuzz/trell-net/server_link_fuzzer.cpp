// A message from another server, as the link hands it over once its length has
// been read: checked whole, then processed the way the listening side does.

#include <netinet/in.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

// The per-message handling is private to the link; the fuzzer calls it the way
// the link's own receive path does, after the same check.
#define private public
#include "Server/TrellInterServerSynchronizer.h"
#undef private
#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TrellServer* server = new TrellServer(nullptr);
    if (size < (size_t)trellnet::kHeaderSize || size > trellnet::kMaxRecordLength * 4) return 0;
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
    memcpy(exact.get(), data, size);
    // The link reads as many bytes as the header announces; the rest of the
    // input stands for what the peer sent beyond them.
    const uint32_t announced = trellnet::readU32(exact.get());
    if (announced < (uint32_t)trellnet::kHeaderSize || announced > size) return 0;
    const uint32_t id = trellnet::readU32(exact.get() + 4);
    if (announced > TrellInterServerSynchronizer::maxLength(id)) return 0;
    const char* why = "";
    if (!TrellInterServerSynchronizer::checkMessage(exact.get(), announced, &why)) return 0;
    std::unique_ptr<uint8_t[]> message(new uint8_t[announced]);
    memcpy(message.get(), exact.get(), announced);
    server->synchronizer().processMessage(message.get(), announced, id);
    server->clearDevices();
    return 0;
}
