/*
 * Encodes and decodes node messages. Each message is a big-endian length and id followed by fields
 * at fixed offsets. Every decoder goes through checkMessage, which reads the header only after
 * eight bytes are known to be present. It then bounds the length field by the message's own limits
 * and by the bytes received, so each later fixed-offset read stays inside the data. A failure
 * reports a static reason through the optional why pointer. Most encoders zero their output first,
 * so bytes they do not name go out as 0. walkRecords steps through the records that follow a reply
 * in one datagram and hands each one to a visitor.
 */
#include "Server/TrellNetProtocol.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "log/TrellNetLog.h"

namespace trellnet {

namespace {

// Stores the reason only when the caller asked for one, and answers false, so each failed check is
// a single return.
bool fail(const char** why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// The header of a message of a fixed id whose length field must lie in
// [minLength, maxLength] and within the bytes received.
bool checkMessage(const uint8_t* data, size_t received, uint32_t id, uint32_t minLength, uint32_t maxLength,
                  MessageHeader& h, const char** why) {
    // Nothing is read until eight bytes are known to be present.
    if (!data || received < (size_t)kHeaderSize) return fail(why, "shorter than a message header");
    h.length = readU32(data);
    h.id = readU32(data + 4);
    if (h.id != id) return fail(why, "unexpected message id");
    if (h.length < minLength) return fail(why, "length field too small");
    if (h.length > maxLength) return fail(why, "length field too large");
    // Together with the minLength test, this guarantees received >= minLength. That is what lets
    // callers read any offset below minLength without further checks.
    if (h.length > received) return fail(why, "length field beyond the bytes received");
    return true;
}

}  // namespace

// Reads the length and id as they stand, with no check on either. The specific decoders do the
// validation.
bool decodeHeader(const uint8_t* data, size_t received, MessageHeader& out) {
    if (!data || received < (size_t)kHeaderSize) return false;
    out.length = readU32(data);
    out.id = readU32(data + 4);
    return true;
}

void encodeDiscoveryRequest(const DiscoveryRequest& in, uint8_t out[kDiscoveryRequestSize]) {
    // Zeroing first leaves the name padding and bytes 62..67 as 0.
    memset(out, 0, kDiscoveryRequestSize);
    writeU32(out, kDiscoveryRequestSize);
    writeU32(out + 4, kMsgDiscoveryRequest);
    // A name that fills all 32 bytes goes out with no terminator. A shorter one is followed by the
    // zeroed padding.
    size_t n = strnlen(in.serverName, sizeof in.serverName);
    memcpy(out + 8, in.serverName, n);
    writeU64(out + 40, in.bootId);
    // Only the three defined flag bits are sent, and any higher bits are dropped.
    writeU32(out + 48, in.flags & 7u);
    writeU32(out + 52, in.version);
    writeU32(out + 56, in.serverPort);
    writeU16(out + 60, in.cycle);
}

bool decodeDiscoveryRequest(const uint8_t* data, size_t received, DiscoveryRequest& out, const char** why) {
    MessageHeader h;
    // A minimum of 68 covers the highest field read, the cycle at 60..61. Longer requests up to
    // 65535 bytes are accepted.
    if (!checkMessage(data, received, kMsgDiscoveryRequest, kDiscoveryRequestSize, kMaxRecordLength, h, why))
        return false;
    // Clearing the struct first means nothing from an earlier use survives in it.
    memset(&out, 0, sizeof out);
    TrellNetCopyText(out.serverName, sizeof out.serverName, data + 8, 32);
    out.bootId = readU64(data + 40);
    out.flags = readU32(data + 48);
    out.version = readU32(data + 52);
    out.serverPort = readU32(data + 56);
    out.cycle = readU16(data + 60);
    return true;
}

int DiscoveryReply::bitsPerPixel() const {
    int sum = 0;
    // Each channel is capped at 64 bits before summing, so six channels give at most 384 and the
    // int cannot overflow. For example, 8, 8, 8, 0, 0, 0 gives 24.
    for (const ChannelRecord& c : channels) sum += (int)(c.bits > 64 ? 64 : c.bits);
    return sum;
}

bool decodeDiscoveryReply(const uint8_t* data, size_t received, DiscoveryReply& out, const char** why) {
    MessageHeader h;
    // This check duplicates checkMessage's 172 minimum only to give a short reply its own reason.
    if (received < (size_t)kDiscoveryReplyMinSize) return fail(why, "reply shorter than 172 bytes");
    if (!checkMessage(data, received, kMsgDiscoveryReply, kDiscoveryReplyMinSize, kMaxRecordLength, h, why))
        return false;
    // Decoding into a local and copying at the end leaves out untouched on any failure.
    DiscoveryReply r;
    memset(&r, 0, sizeof r);
    r.length = h.length;
    r.deviceId = readU32(data + 8);
    r.manufacturerId = readU32(data + 12);
    TrellNetCopyText(r.name, sizeof r.name, data + 16, kNodeNameSize);
    r.portField = readU32(data + 56);
    // The TCP port is the low half of the 32-bit field at 56, which is bytes 58..59. That is where
    // encodeDiscoveryReply's 32-bit write puts it.
    r.tcpPort = readU16(data + 58);
    r.flags = data[63];
    memcpy(&r.address, data + 76, 4);
    r.samplingType = readU32(data + 92);
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        r.channels[i].type = readU32(data + 96 + 8 * i);
        r.channels[i].bits = readU32(data + 100 + 8 * i);
        // The sum is taken in 64 bits from the unclamped 32-bit values, so large fields cannot
        // wrap around into an accepted total.
        bits += r.channels[i].bits;
    }
    r.width = readU32(data + 160);
    r.height = readU32(data + 164);
    // The > 64 test keeps the cast to int exact before the 8/16/24/32 test. For example, 8, 8, 8,
    // 8, 0, 0 passes at 32, while 8, 8, 8, 8, 8, 0 fails at 40.
    if (bits > 64 || !isStreamableBitsPerPixel((int)bits)) return fail(why, "bits per pixel not 8, 16, 24 or 32");
    // Width and height are bounded on their own first, and the product is taken in 64 bits. 2048 x
    // 2048 = 1 << 22 is accepted; 4096 x 1025 is refused.
    if (r.width > kMaxNodePixels || r.height > kMaxNodePixels ||
        (uint64_t)r.width * r.height > kMaxNodePixels)
        return fail(why, "pixel grid too large");
    out = r;
    return true;
}

void encodeDiscoveryReply(const DiscoveryReply& in, uint8_t* out, size_t outSize) {
    // A length below 172 is raised to 172. If outSize is smaller than the chosen length, nothing
    // at all is written.
    uint32_t length = in.length < (uint32_t)kDiscoveryReplyMinSize ? kDiscoveryReplyMinSize : in.length;
    if (!out || outSize < length) return;
    memset(out, 0, length);
    writeU32(out, length);
    writeU32(out + 4, kMsgDiscoveryReply);
    writeU32(out + 8, in.deviceId);
    writeU32(out + 12, in.manufacturerId);
    memcpy(out + 16, in.name, strnlen(in.name, kNodeNameSize));
    // The 32-bit write leaves bytes 56..57 as 0 and puts the port at 58..59.
    writeU32(out + 56, in.tcpPort);
    out[63] = in.flags;
    memcpy(out + 76, &in.address, 4);
    writeU32(out + 92, in.samplingType);
    for (int i = 0; i < 6; ++i) {
        writeU32(out + 96 + 8 * i, in.channels[i].type);
        writeU32(out + 100 + 8 * i, in.channels[i].bits);
    }
    writeU32(out + 160, in.width);
    writeU32(out + 164, in.height);
}

void encodePresent(uint32_t frame, uint8_t out[kPresentSize]) {
    memset(out, 0, kPresentSize);
    writeU32(out, kPresentSize);
    writeU32(out + 4, kMsgPresent);
    writeU32(out + 8, frame);
}

bool decodePresent(const uint8_t* data, size_t received, uint32_t& frame, const char** why) {
    MessageHeader h;
    // Minimum and maximum are both 16, so only a length of exactly 16 passes.
    if (!checkMessage(data, received, kMsgPresent, kPresentSize, kPresentSize, h, why)) return false;
    frame = readU32(data + 8);
    return true;
}

void encodePixelHeader(const PixelHeader& in, uint8_t out[kPixelHeaderSize]) {
    memset(out, 0, kPixelHeaderSize);
    // in.length is written as given, so the caller must make it cover the header and the pixel
    // bytes that follow.
    writeU32(out, in.length);
    writeU32(out + 4, kMsgPixelData);
    writeU32(out + 8, in.frame);
    out[16] = in.output;
    // This is the only little-endian field. Bytes 12..15 and 17 stay zero.
    writeU16LE(out + 18, in.ledCount);
    writeU32(out + 20, in.formatId);
}

bool decodePixelHeader(const uint8_t* data, size_t received, PixelHeader& out, const char** why) {
    MessageHeader h;
    // checkMessage would reject this too; the separate test only gives it a clearer reason.
    if (received < (size_t)kPixelHeaderSize) return fail(why, "shorter than a pixel header");
    // The upper bound allows a header plus the largest grid at four bytes a pixel. The whole
    // message must already be in data.
    if (!checkMessage(data, received, kMsgPixelData, kPixelHeaderSize, kMaxPixelMessageLength, h, why)) return false;
    out.length = h.length;
    out.frame = readU32(data + 8);
    out.output = data[16];
    out.ledCount = readU16LE(data + 18);
    out.formatId = readU32(data + 20);
    return true;
}

void encodeClose(uint8_t out[kCloseSize]) {
    // No zeroing is needed, because the message is only the eight header bytes and both are
    // written here.
    writeU32(out, kCloseSize);
    writeU32(out + 4, kMsgClose);
}

bool checkDeviceMessage(const uint8_t* data, size_t received, const char** why) {
    MessageHeader h;
    // A device message that is only its 8-byte header is accepted.
    return checkMessage(data, received, kMsgDeviceMessage, kHeaderSize, kDeviceMessageMaxSize, h, why);
}

bool check2DGeometry(const uint8_t* data, size_t received, uint32_t& count, const char** why) {
    MessageHeader h;
    if (!checkMessage(data, received, kMsg2DGeometry, kGeometryHeaderSize, kMaxRecordLength, h, why)) return false;
    uint32_t n = readU32(data + 8);
    // A count with the top bit set means no pixels, and it is accepted with any length the header
    // check allowed.
    if (n & 0x80000000u) {
        count = 0;
        return true;
    }
    // The count bound is tested first so that 8 * n cannot wrap: the largest count, 8190, gives 12
    // + 65520 = 65532. For example, a count of 3 requires a length of exactly 36.
    if (n > kMaxGeometryPixels || (uint32_t)kGeometryHeaderSize + 8 * n != h.length)
        return fail(why, "pixel count does not match the length");
    count = n;
    return true;
}

// out must hold 12 + 8 x count bytes and xy must hold 2 x count values; neither is checked here.
void encode2DGeometry(const uint32_t* xy, uint32_t count, uint8_t* out) {
    writeU32(out, kGeometryHeaderSize + 8 * count);
    writeU32(out + 4, kMsg2DGeometry);
    writeU32(out + 8, count);
    for (uint32_t i = 0; i < 2 * count; ++i) writeU32(out + 12 + 4 * i, xy[i]);
}

void encodeAssignAddress(const AssignAddress& in, uint8_t out[kAssignAddressSize]) {
    memset(out, 0, kAssignAddressSize);
    writeU32(out, kAssignAddressSize);
    writeU32(out + 4, kMsgAssignAddress);
    writeU32(out + 8, in.deviceId);
    writeU32(out + 12, in.manufacturerId);
    // The address is copied byte for byte, so a network-order value stays in network order on the
    // wire.
    memcpy(out + 16, &in.address, 4);
}

bool decodeAssignAddress(const uint8_t* data, size_t received, AssignAddress& out, const char** why) {
    MessageHeader h;
    // 36 bytes is the floor. Longer messages pass, and their extra bytes are ignored.
    if (!checkMessage(data, received, kMsgAssignAddress, kAssignAddressSize, kMaxRecordLength, h, why))
        return false;
    out.deviceId = readU32(data + 8);
    out.manufacturerId = readU32(data + 12);
    memcpy(&out.address, data + 16, 4);
    return true;
}

bool decodeOutputsRecord(const uint8_t* data, size_t received, OutputsRecord& out, const char** why) {
    MessageHeader h;
    // A minimum of 1 leaves the head-size test to the next line, so that failure gets its own
    // reason.
    if (!checkMessage(data, received, kMsgOutputsRecord, 1, kMaxRecordLength, h, why)) return false;
    // Once the length is at least 44, bytes up to 43 are in bounds. That covers the count at 8 and
    // the version bytes at 32..35.
    if (h.length < 44) return fail(why, "outputs record shorter than its head");
    uint32_t n = readU32(data + 8);
    // A count with the top bit set is read as zero outputs.
    if (n & 0x80000000u) n = 0;
    if (n > (uint32_t)kMaxOutputs) return fail(why, "more than 32 outputs");
    // With n capped at 32, this sum is at most 940 and cannot overflow. Each entry is 28 bytes
    // starting at offset 44, and only its bytes 8..23 are read. For example, 3 outputs need a
    // length of at least 128.
    if (44 + 28 * n > h.length) return fail(why, "output entries beyond the record length");
    memset(&out, 0, sizeof out);
    out.length = h.length;
    out.count = n;
    out.major = data[32];
    out.minor = data[33];
    out.revision = data[34];
    out.interfaceType = data[35];
    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t* e = data + 44 + 28 * k;
        out.outputs[k] = {readU32(e + 8), readU32(e + 12), readU32(e + 16), readU32(e + 20)};
    }
    return true;
}

size_t encodeOutputsRecord(const OutputsRecord& in, uint8_t* out, size_t outSize) {
    // Counts above 32 are cut to 32 so the loop stays inside the outputs array. Returns 0 and
    // writes nothing when the buffer is too small.
    uint32_t n = in.count > (uint32_t)kMaxOutputs ? kMaxOutputs : in.count;
    size_t length = 44 + 28 * n;
    if (!out || outSize < length) return 0;
    memset(out, 0, length);
    writeU32(out, (uint32_t)length);
    writeU32(out + 4, kMsgOutputsRecord);
    writeU32(out + 8, n);
    out[32] = in.major;
    out[33] = in.minor;
    out[34] = in.revision;
    out[35] = in.interfaceType;
    for (uint32_t k = 0; k < n; ++k) {
        uint8_t* e = out + 44 + 28 * k;
        writeU32(e + 8, in.outputs[k].meanPower);
        writeU32(e + 12, in.outputs[k].peakPower);
        writeU32(e + 16, in.outputs[k].shortCircuits);
        writeU32(e + 20, in.outputs[k].droppedFrames);
    }
    return length;
}

bool decodeFormatsRecord(const uint8_t* data, size_t received, FormatsRecord& out, const char** why) {
    MessageHeader h;
    if (!checkMessage(data, received, kMsgFormatsRecord, 1, kMaxRecordLength, h, why)) return false;
    // The head is 24 bytes: group size at 8, format count at 20, and ids from 24.
    if (h.length < 24) return fail(why, "formats record shorter than its head");
    uint32_t m = readU32(data + 20);
    if (m > (uint32_t)kMaxFormats) return fail(why, "more than 32 formats");
    // For example, 5 ids need a length of at least 44.
    if (24 + 4 * m > h.length) return fail(why, "format ids beyond the record length");
    memset(&out, 0, sizeof out);
    out.length = h.length;
    out.groupSize = readU32(data + 8);
    out.count = m;
    for (uint32_t k = 0; k < m; ++k) out.formatIds[k] = readU32(data + 24 + 4 * k);
    return true;
}

size_t encodeFormatsRecord(const FormatsRecord& in, uint8_t* out, size_t outSize) {
    // Same capping and zero-return rule as encodeOutputsRecord. A record of m ids is 24 + 4m
    // bytes.
    uint32_t m = in.count > (uint32_t)kMaxFormats ? kMaxFormats : in.count;
    size_t length = 24 + 4 * m;
    if (!out || outSize < length) return 0;
    memset(out, 0, length);
    writeU32(out, (uint32_t)length);
    writeU32(out + 4, kMsgFormatsRecord);
    writeU32(out + 8, in.groupSize);
    writeU32(out + 20, m);
    for (uint32_t k = 0; k < m; ++k) writeU32(out + 24 + 4 * k, in.formatIds[k]);
    return length;
}

void encodeFirmwareChunk(const FirmwareChunk& in, uint8_t out[kFirmwareChunkSize]) {
    memset(out, 0, kFirmwareChunkSize);
    writeU32(out, kFirmwareChunkSize);
    writeU32(out + 4, kMsgFirmwareChunk);
    out[8] = in.major;
    out[9] = in.minor;
    out[10] = in.revision;
    out[11] = in.interfaceType;
    out[12] = in.mode;
    writeU32(out + 16, in.totalLength);
    writeU32(out + 20, in.chunkCount);
    writeU32(out + 24, in.index);
    // Data beyond 1024 bytes is dropped, and the length field states what was actually copied. 36
    // + 1024 fills the 1060-byte message exactly.
    uint32_t n = in.dataLength > (uint32_t)kFirmwareChunkData ? kFirmwareChunkData : in.dataLength;
    writeU32(out + 28, n);
    writeU32(out + 32, in.offset);
    if (in.data && n) memcpy(out + 36, in.data, n);
}

bool decodeFirmwareChunk(const uint8_t* data, size_t received, FirmwareChunk& out, const char** why) {
    MessageHeader h;
    // Firmware chunks have a fixed size, so only a length of exactly 1060 passes.
    if (!checkMessage(data, received, kMsgFirmwareChunk, kFirmwareChunkSize, kFirmwareChunkSize, h, why))
        return false;
    out.major = data[8];
    out.minor = data[9];
    out.revision = data[10];
    out.interfaceType = data[11];
    out.mode = data[12];
    out.totalLength = readU32(data + 16);
    out.chunkCount = readU32(data + 20);
    out.index = readU32(data + 24);
    out.dataLength = readU32(data + 28);
    out.offset = readU32(data + 32);
    if (out.dataLength > (uint32_t)kFirmwareChunkData) return fail(why, "chunk data longer than 1024 bytes");
    // out.data points into the caller's buffer and is valid only as long as that buffer is.
    out.data = data + 36;
    return true;
}

bool walkRecords(const uint8_t* datagram, size_t received, size_t start, RecordVisitor visit, void* context,
                 const char** why) {
    size_t offset = start;
    // Fewer than eight trailing bytes end the walk quietly. The sum on the left avoids a
    // subtraction that could wrap.
    while (offset + kHeaderSize <= received) {
        uint32_t length = readU32(datagram + offset);
        uint32_t id = readU32(datagram + offset + 4);
        // A zero length would never advance the offset, so it ends the walk as a success, as does
        // a length above 65535.
        if (length == 0 || length > kMaxRecordLength) return true;
        // received - offset cannot wrap here, because the loop condition guarantees offset + 8 <=
        // received.
        if (length > received - offset) return fail(why, "record beyond the end of the datagram");
        // For example, with received 200 and start 172, a 20-byte record is visited and the walk
        // moves to 192. The 8 bytes left are then read as the next header.
        if (!visit(id, datagram + offset, length, context)) return true;
        offset += length;
    }
    return true;
}

const char* addressText(uint32_t networkOrder, char* text, size_t size) {
    in_addr a;
    // The value is already in network order, so it goes into s_addr without conversion.
    a.s_addr = networkOrder;
    if (!inet_ntop(AF_INET, &a, text, (socklen_t)size)) snprintf(text, size, "?");
    return text;
}

}  // namespace trellnet
