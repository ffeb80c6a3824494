#pragma once

// The bytes exchanged with LED nodes. Every integer on the wire is big-endian
// except the LED count of a multi-output pixel segment, which is little-endian.
// Decoders check every length against the bytes actually received and answer
// false (with the reason) for anything that does not fit; they never read past
// the given size.

#include <cstddef>
#include <cstdint>

namespace trellnet {

constexpr uint16_t kNodePort = 3101;
constexpr uint32_t kProtocolVersion = 0x00020000;

enum MessageId : uint32_t {
    kMsgDiscoveryRequest = 1,
    kMsgDiscoveryReply = 2,
    kMsgPresent = 3,
    kMsgPixelData = 4,
    kMsgClose = 5,
    kMsgDeviceMessage = 6,
    kMsg2DGeometry = 8,
    kMsgAssignAddress = 10,
    kMsgOutputsRecord = 11,
    kMsgFormatsRecord = 12,
    kMsgFirmwareChunk = 13,
};

constexpr int kHeaderSize = 8;
constexpr int kDiscoveryRequestSize = 68;
constexpr int kDiscoveryReplyMinSize = 172;
constexpr int kPresentSize = 16;
constexpr int kPixelHeaderSize = 24;
constexpr int kCloseSize = 8;
constexpr int kDeviceMessageMaxSize = 1032;
constexpr int kAssignAddressSize = 36;
constexpr int kFirmwareChunkSize = 1060;
constexpr int kFirmwareChunkData = 1024;
constexpr uint32_t kMaxRecordLength = 65535;
constexpr int kGeometryHeaderSize = 12;
constexpr uint32_t kMaxGeometryPixels = (kMaxRecordLength - kGeometryHeaderSize) / 8;
constexpr int kMaxOutputs = 32;
constexpr int kMaxFormats = 32;
// Bytes 16..55 of a reply: the name, NUL-padded; a name may fill the whole
// field, and is written and read with the same bound.
constexpr int kNodeNameSize = 40;
// Largest pixel grid a node may announce: keeps width x height x 4 far from overflow.
constexpr uint32_t kMaxNodePixels = 1u << 22;
// Longest pixel message (or segment): a header and the largest grid at 4 bytes a pixel.
constexpr uint32_t kMaxPixelMessageLength = kPixelHeaderSize + 4 * kMaxNodePixels;
constexpr int kPixelFormatOffset = 92;
constexpr int kPixelFormatSize = 80;

inline uint32_t readU32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}
inline uint16_t readU16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }
inline uint64_t readU64(const uint8_t* p) { return (uint64_t)readU32(p) << 32 | readU32(p + 4); }
inline void writeU32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}
inline void writeU16(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}
inline void writeU16LE(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline uint16_t readU16LE(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline void writeU64(uint8_t* p, uint64_t v) {
    writeU32(p, (uint32_t)(v >> 32));
    writeU32(p + 4, (uint32_t)v);
}

// Bytes per pixel of a node's bits per pixel: 1 up to 8, 2 up to 16, 3 up to 24, else 4.
inline int bytesPerPixel(int bitsPerPixel) {
    return bitsPerPixel <= 8 ? 1 : bitsPerPixel <= 16 ? 2 : bitsPerPixel <= 24 ? 3 : 4;
}
inline bool isStreamableBitsPerPixel(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

struct MessageHeader {
    uint32_t length;
    uint32_t id;
};
// The common header; false when fewer than 8 bytes were received.
bool decodeHeader(const uint8_t* data, size_t received, MessageHeader& out);

struct DiscoveryRequest {
    char serverName[32];  // NUL-padded on the wire
    uint64_t bootId;
    uint32_t flags;  // bit 0 address server, bit 1 connections open, bit 2 may stream
    uint32_t version;
    uint32_t serverPort;
    uint16_t cycle;
};
void encodeDiscoveryRequest(const DiscoveryRequest& in, uint8_t out[kDiscoveryRequestSize]);
bool decodeDiscoveryRequest(const uint8_t* data, size_t received, DiscoveryRequest& out, const char** why = nullptr);

struct ChannelRecord {
    uint32_t type;
    uint32_t bits;
};

struct DiscoveryReply {
    uint32_t length;  // the reply proper; records may follow
    uint32_t deviceId;
    uint32_t manufacturerId;
    char name[kNodeNameSize + 1];  // bounded copy, always terminated
    uint32_t portField;            // bytes 56..59 as received
    uint16_t tcpPort;              // low 16 bits of the port field
    uint8_t flags;                 // bit 0: one TCP connection per frame
    uint32_t address;              // network order, as on the wire
    uint32_t samplingType;
    ChannelRecord channels[6];
    uint32_t width;
    uint32_t height;
    int bitsPerPixel() const;
};
// Checks: at least 172 bytes, id 2, a length field from 172 to the bytes received,
// channel bits summing to 8, 16, 24 or 32, and width x height within kMaxNodePixels.
bool decodeDiscoveryReply(const uint8_t* data, size_t received, DiscoveryReply& out, const char** why = nullptr);
// Writes a reply of `in.length` bytes (at least 172); the bytes not named stay 0.
void encodeDiscoveryReply(const DiscoveryReply& in, uint8_t* out, size_t outSize);

void encodePresent(uint32_t frame, uint8_t out[kPresentSize]);
bool decodePresent(const uint8_t* data, size_t received, uint32_t& frame, const char** why = nullptr);

struct PixelHeader {
    uint32_t length;
    uint32_t frame;
    uint8_t output;
    uint16_t ledCount;  // little-endian on the wire
    uint32_t formatId;
};
void encodePixelHeader(const PixelHeader& in, uint8_t out[kPixelHeaderSize]);
// Checks the length field: 24 up to kMaxPixelMessageLength, within the bytes received.
bool decodePixelHeader(const uint8_t* data, size_t received, PixelHeader& out, const char** why = nullptr);

void encodeClose(uint8_t out[kCloseSize]);

// A node's device message: at most 1032 bytes, all present.
bool checkDeviceMessage(const uint8_t* data, size_t received, const char** why = nullptr);

// A 2D geometry message: length 12 + 8 x count (a count with the top bit set
// means no pixel and then only the 12-byte head is required), within the bytes
// received and at most 65535.
bool check2DGeometry(const uint8_t* data, size_t received, uint32_t& count, const char** why = nullptr);
// Encodes count points (x, y pairs) into out, which holds 12 + 8 x count bytes.
void encode2DGeometry(const uint32_t* xy, uint32_t count, uint8_t* out);

struct AssignAddress {
    uint32_t deviceId;
    uint32_t manufacturerId;
    uint32_t address;  // network order
};
void encodeAssignAddress(const AssignAddress& in, uint8_t out[kAssignAddressSize]);
bool decodeAssignAddress(const uint8_t* data, size_t received, AssignAddress& out, const char** why = nullptr);

struct OutputEntry {
    uint32_t meanPower;
    uint32_t peakPower;
    uint32_t shortCircuits;
    uint32_t droppedFrames;
};
struct OutputsRecord {
    uint32_t length;
    uint32_t count;  // 0 when the wire value has its top bit set
    uint8_t major, minor, revision, interfaceType;
    OutputEntry outputs[kMaxOutputs];
};
// Checks the length (1..65535, within the bytes received), at most 32 outputs and
// room for every output entry.
bool decodeOutputsRecord(const uint8_t* data, size_t received, OutputsRecord& out, const char** why = nullptr);
// Writes 44 + 28 x count bytes.
size_t encodeOutputsRecord(const OutputsRecord& in, uint8_t* out, size_t outSize);

struct FormatsRecord {
    uint32_t length;
    uint32_t groupSize;
    uint32_t count;
    uint32_t formatIds[kMaxFormats];
};
bool decodeFormatsRecord(const uint8_t* data, size_t received, FormatsRecord& out, const char** why = nullptr);
size_t encodeFormatsRecord(const FormatsRecord& in, uint8_t* out, size_t outSize);

struct FirmwareChunk {
    uint8_t major, minor, revision, interfaceType, mode;
    uint32_t totalLength;
    uint32_t chunkCount;
    uint32_t index;
    uint32_t dataLength;
    uint32_t offset;
    const uint8_t* data;  // dataLength bytes (at most 1024)
};
void encodeFirmwareChunk(const FirmwareChunk& in, uint8_t out[kFirmwareChunkSize]);
bool decodeFirmwareChunk(const uint8_t* data, size_t received, FirmwareChunk& out, const char** why = nullptr);
inline uint32_t firmwareChunkCount(uint32_t packageLength) { return packageLength / kFirmwareChunkData + 1; }

// Walks the records that follow a reply inside one datagram, from `start` to
// `received`. The walk ends at a record of length 0 or above 65535 (a normal
// end) or at a record that does not fit in the datagram (answered as false with
// the reason). The visitor answers false to stop early.
typedef bool (*RecordVisitor)(uint32_t id, const uint8_t* record, uint32_t length, void* context);
bool walkRecords(const uint8_t* datagram, size_t received, size_t start, RecordVisitor visit, void* context,
                 const char** why = nullptr);

// An IPv4 address (network byte order) as dotted text in `text`, "?" when it
// cannot be written; answers `text`, for log lines.
const char* addressText(uint32_t networkOrder, char* text, size_t size);

}  // namespace trellnet
