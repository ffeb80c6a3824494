// What LED nodes send: discovery replies (with the records that follow them)
// go through the server as if they had arrived on an interface, and every
// decoder of the node protocol gets the same bytes. The input is a series of
// messages, each a selector byte and a length-prefixed body (see FuzzInput.h),
// so that a reply can create a node and later messages reach it.

#include <arpa/inet.h>

#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "Server/TrellNetProtocol.h"
#include "Server/TrellNetServer.h"

using namespace trellnet;

namespace {

bool visitRecord(uint32_t, const uint8_t*, uint32_t, void*) { return true; }

void decodeAll(const uint8_t* data, size_t size) {
    const char* why = nullptr;
    MessageHeader header;
    decodeHeader(data, size, header);
    DiscoveryRequest request;
    decodeDiscoveryRequest(data, size, request, &why);
    DiscoveryReply reply;
    if (decodeDiscoveryReply(data, size, reply, &why)) {
        reply.bitsPerPixel();
        walkRecords(data, size, reply.length, visitRecord, nullptr, &why);
    }
    uint32_t frame = 0, count = 0;
    decodePresent(data, size, frame, &why);
    PixelHeader pixels;
    decodePixelHeader(data, size, pixels, &why);
    checkDeviceMessage(data, size, &why);
    check2DGeometry(data, size, count, &why);
    AssignAddress assign;
    decodeAssignAddress(data, size, assign, &why);
    OutputsRecord outputs;
    decodeOutputsRecord(data, size, outputs, &why);
    FormatsRecord formats;
    decodeFormatsRecord(data, size, formats, &why);
    FirmwareChunk chunk;
    if (decodeFirmwareChunk(data, size, chunk, &why) && chunk.dataLength) {
        volatile uint8_t last = chunk.data[chunk.dataLength - 1];
        (void)last;
    }
    walkRecords(data, size, 0, visitRecord, nullptr, &why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once: the server opens its sockets (only loopback exists in the
    // fuzzing namespace) and allocates its discovery buffer.
    static TrellServer* server = new TrellServer(nullptr);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_port = htons(kNodePort);
    from.sin_addr.s_addr = htonl(0x0A4D0005);  // 10.77.0.5

    fuzz::MessageCutter cutter(data, size);
    uint8_t selector = 0;
    const uint8_t* body;
    size_t length;
    while (cutter.byte(selector) && cutter.next(body, length)) {
        // An exact-size copy, so that a read past the message shows.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
        if (length) memcpy(exact.get(), body, length);
        switch (selector % 3) {
        case 0: server->processDatagram(0, from, exact.get(), (int)length); break;
        case 1:
            if (server->getNumPhysicalDevices() > 0)
                server->read2DMapping(selector / 3 % server->getNumPhysicalDevices(), exact.get(), (int)length);
            break;
        default: decodeAll(exact.get(), length); break;
        }
    }
    server->clearDevices();
    return 0;
}
