// Golden bytes of every node message, encoded and decoded.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Server/TrellNetProtocol.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// A discovery reply of 172 bytes. The number in each comment is the byte offset of that row, and
// the spaces only group the digits, as the reply test's 172-byte size check shows. Fields are
// big-endian: 0x457 is 1111, 0xc1e is 3102, and 0xa0 by 0x78 is 160 by 120.
const char* kReplyHex =
    "000000ac 00000002 00000457 00000022"                    // 0: length 172, id 2, device 1111, maker 34
    "4e6f6465 2d410000 00000000 00000000 00000000"           // 16: the name Node-A
    "00000000 00000000 00000000 00000000 00000000"
    "00000c1e 00000001 00000000 00000000 00000000"           // 56: port 3102, byte 63 flags = 1
    "0a4d0005 00000000 00000000 00000000"                    // 76: address 10.77.0.5
    "00000000"                                               // 92: sampling type 0
    "00000001 00000008 00000002 00000008 00000003 00000008"  // 96: red, green, blue 8 bits
    "00000000 00000000 00000000 00000000 00000000 00000000"
    "00000000 00000000 00000000 00000000"                    // 144: not read
    "000000a0 00000078"                                      // 160: 160 x 120
    "00000000";

}  // namespace

// Traced from the expected bytes: an 8-byte header (length 0x44 = 68, id 1), a 32-byte name, the
// boot id most significant byte first, then 32-bit flags, version and port (3100 = 0xc1c). The
// 16-bit cycle sits at byte 60, followed by 6 zero bytes.
TEST(TrellNetProtocol, DiscoveryRequestGoldenBytes) {
    DiscoveryRequest r{};
    strcpy(r.serverName, "Lumivane");
    r.bootId = 0x0102030405060708ull;
    r.flags = 5;
    r.version = kProtocolVersion;
    r.serverPort = 3100;
    r.cycle = 0x1234;
    uint8_t out[kDiscoveryRequestSize];
    encodeDiscoveryRequest(r, out);
    const std::vector<uint8_t> expected = hexBytes(
        "00000044 00000001"
        "4c756d69 76616e65 00000000 00000000 00000000 00000000 00000000 00000000"
        "01020304 05060708 00000005 00020000 00000c1c 1234 000000000000");
    ASSERT_EQ(expected.size(), 68u);
    EXPECT_EQ(toHex(expected), toHex(out, sizeof out));

    DiscoveryRequest back{};
    ASSERT_TRUE(decodeDiscoveryRequest(out, sizeof out, back));
    EXPECT_STREQ("Lumivane", back.serverName);
    EXPECT_EQ(r.bootId, back.bootId);
    EXPECT_EQ(5u, back.flags);
    EXPECT_EQ(kProtocolVersion, back.version);
    EXPECT_EQ(3100u, back.serverPort);
    EXPECT_EQ(0x1234, back.cycle);
}

// The cycle field is 16 bits, so 65536 is already 0 after the cast, and 65535 becomes the two
// bytes ff ff at 60 and 61.
TEST(TrellNetProtocol, DiscoveryRequestCycleWrapsAfter65535) {
    DiscoveryRequest r{};
    r.cycle = (uint16_t)65536;
    uint8_t out[kDiscoveryRequestSize];
    encodeDiscoveryRequest(r, out);
    EXPECT_EQ(0, out[60]);
    EXPECT_EQ(0, out[61]);
    r.cycle = (uint16_t)65535;
    encodeDiscoveryRequest(r, out);
    EXPECT_EQ(0xff, out[60]);
    EXPECT_EQ(0xff, out[61]);
}

TEST(TrellNetProtocol, DiscoveryReplyDecodesAndEncodesBack) {
    const std::vector<uint8_t> bytes = hexBytes(kReplyHex);
    ASSERT_EQ(172u, bytes.size());
    DiscoveryReply r{};
    const char* why = "";
    ASSERT_TRUE(decodeDiscoveryReply(bytes.data(), bytes.size(), r, &why)) << why;
    EXPECT_EQ(172u, r.length);
    EXPECT_EQ(1111u, r.deviceId);
    EXPECT_EQ(34u, r.manufacturerId);
    EXPECT_STREQ("Node-A", r.name);
    EXPECT_EQ(3102, r.tcpPort);
    EXPECT_EQ(1, r.flags & 1);
    const uint8_t address[4] = {10, 77, 0, 5};
    EXPECT_EQ(0, memcmp(&r.address, address, 4));
    EXPECT_EQ(0u, r.samplingType);
    EXPECT_EQ(24, r.bitsPerPixel());
    EXPECT_EQ(3u, r.channels[2].type);
    EXPECT_EQ(160u, r.width);
    EXPECT_EQ(120u, r.height);

    // Re-encoding into exactly r.length bytes must give back the golden bytes, including the zeros
    // the decoder skips at 144.
    std::vector<uint8_t> again(172);
    encodeDiscoveryReply(r, again.data(), again.size());
    EXPECT_EQ(toHex(bytes), toHex(again));
}

// A present message is 16 bytes: length 16, id 3, the frame number big-endian, then 4 zero bytes.
TEST(TrellNetProtocol, PresentGoldenBytes) {
    uint8_t out[kPresentSize];
    encodePresent(0x01020304, out);
    EXPECT_EQ(toHex(hexBytes("00000010 00000003 01020304 00000000")), toHex(out, sizeof out));
    uint32_t frame = 0;
    ASSERT_TRUE(decodePresent(out, sizeof out, frame));
    EXPECT_EQ(0x01020304u, frame);
}

TEST(TrellNetProtocol, PixelHeaderCarriesLedCountLittleEndian) {
    PixelHeader h{};
    // The length counts the 24-byte header plus 3 bytes for each LED: 24 + 3 × 258 = 798, which is
    // 0x31e.
    h.length = 24 + 3 * 0x0102;
    h.frame = 7;
    h.output = 2;
    h.ledCount = 0x0102;
    h.formatId = 0x32383132;  // "2812"
    std::vector<uint8_t> message(h.length, 0);
    encodePixelHeader(h, message.data());
    // Every field is big-endian except the LED count. After output 2 and a zero byte, 0x0102 is
    // written low byte first, as 02 01.
    EXPECT_EQ(toHex(hexBytes("0000031e 00000004 00000007 00000000 02 00 0201 32383132")),
              toHex(message.data(), kPixelHeaderSize));
    PixelHeader back{};
    ASSERT_TRUE(decodePixelHeader(message.data(), message.size(), back));
    EXPECT_EQ(h.length, back.length);
    EXPECT_EQ(7u, back.frame);
    EXPECT_EQ(2, back.output);
    EXPECT_EQ(0x0102, back.ledCount);
    EXPECT_EQ(0x32383132u, back.formatId);
}

// A 40-character name fills its field with no terminator on the wire. The word at byte 56, the TCP
// port in the reply layout, stays zero only if the encoder wrote no more than 40 name bytes.
TEST(TrellNetProtocol, NodeNamesKeepTheirFortyByteFieldBothWays) {
    const std::string full(40, 'n');
    struct Case {
        std::string name, expected;
    } cases[] = {{"Stage left", "Stage left"}, {full, full}};
    for (const Case& c : cases) {
        DiscoveryReply r{};
        r.length = 172;
        snprintf(r.name, sizeof r.name, "%s", c.name.c_str());
        r.channels[0] = {1, 24};
        std::vector<uint8_t> bytes(172);
        encodeDiscoveryReply(r, bytes.data(), bytes.size());
        EXPECT_EQ(0u, readU32(&bytes[56])) << "the name stays in its field: " << c.name;
        DiscoveryReply back{};
        ASSERT_TRUE(decodeDiscoveryReply(bytes.data(), bytes.size(), back));
        EXPECT_EQ(c.expected, back.name);
    }
}

TEST(TrellNetProtocol, CloseGoldenBytes) {
    uint8_t out[kCloseSize];
    encodeClose(out);
    EXPECT_EQ(toHex(hexBytes("00000008 00000005")), toHex(out, sizeof out));
    MessageHeader h{};
    // A close message is only the 8-byte header (length 8, id kMsgClose), so the general header
    // decoder reads it whole.
    ASSERT_TRUE(decodeHeader(out, sizeof out, h));
    EXPECT_EQ(8u, h.length);
    EXPECT_EQ((uint32_t)kMsgClose, h.id);
    EXPECT_FALSE(decodeHeader(out, 7, h)) << "seven bytes are no header";
}

TEST(TrellNetProtocol, DeviceMessageUpTo1032Bytes) {
    std::vector<uint8_t> m(1032, 0);
    // Bytes 2 and 3 are the low half of the big-endian length word. 0x0408 is 1032 and is
    // accepted; 0x0409 is 1033 and is rejected. Byte 7 gives id 6.
    m[2] = 0x04, m[3] = 0x08, m[7] = 6;
    EXPECT_TRUE(checkDeviceMessage(m.data(), m.size()));
    std::vector<uint8_t> longer(1033, 0);
    longer[2] = 0x04, longer[3] = 0x09, longer[7] = 6;
    EXPECT_FALSE(checkDeviceMessage(longer.data(), longer.size()));
}

TEST(TrellNetProtocol, TwoDGeometryGoldenBytes) {
    const uint32_t xy[4] = {0, 0xffff, 0x8000, 0x0100};
    std::vector<uint8_t> out(12 + 16);
    encode2DGeometry(xy, 2, out.data());
    // Length 28 is the 12-byte head (length, id 8, count) plus 8 bytes per point, an x word then a
    // y word.
    EXPECT_EQ(toHex(hexBytes("0000001c 00000008 00000002 00000000 0000ffff 00008000 00000100")), toHex(out));
    uint32_t count = 0;
    ASSERT_TRUE(check2DGeometry(out.data(), out.size(), count));
    EXPECT_EQ(2u, count);
}

TEST(TrellNetProtocol, TwoDGeometryCountWithTopBitMeansNoPixel) {
    std::vector<uint8_t> m = hexBytes("0000000c 00000008 80000005");
    // count starts at 7 so the test sees it overwritten with 0 when the count word has its top bit
    // set, while the check still succeeds.
    uint32_t count = 7;
    ASSERT_TRUE(check2DGeometry(m.data(), m.size(), count));
    EXPECT_EQ(0u, count);
}

TEST(TrellNetProtocol, AssignAddressGoldenBytes) {
    AssignAddress a{};
    a.deviceId = 0x11223344;
    a.manufacturerId = 34;
    const uint8_t address[4] = {10, 77, 0, 40};
    memcpy(&a.address, address, 4);
    uint8_t out[kAssignAddressSize];
    encodeAssignAddress(a, out);
    // 36 bytes: a header of length 0x24 and id 10, the device id, manufacturer 34 as 0x22, the
    // four address bytes in their own order, then 16 zero bytes.
    EXPECT_EQ(toHex(hexBytes("00000024 0000000a 11223344 00000022 0a4d0028 00000000 00000000 00000000 00000000")),
              toHex(out, sizeof out));
    AssignAddress back{};
    ASSERT_TRUE(decodeAssignAddress(out, sizeof out, back));
    EXPECT_EQ(a.deviceId, back.deviceId);
    EXPECT_EQ(a.manufacturerId, back.manufacturerId);
    EXPECT_EQ(a.address, back.address);
}

TEST(TrellNetProtocol, OutputsRecordGoldenBytes) {
    OutputsRecord r{};
    r.count = 1;
    r.major = 1, r.minor = 0, r.revision = 23, r.interfaceType = 1;
    r.outputs[0] = {100, 200, 3, 9};
    std::vector<uint8_t> out(72);
    // The encoder returns the bytes written. These are the header, the count and 20 zero bytes,
    // four one-byte version fields at 32 (revision 23 = 0x17), 8 zero bytes, then 28 bytes per
    // output. One output gives 44 + 28 = 72.
    ASSERT_EQ(72u, encodeOutputsRecord(r, out.data(), out.size()));
    EXPECT_EQ(toHex(hexBytes("00000048 0000000b 00000001 00000000 00000000 00000000 00000000 00000000"
                             "01001701 00000000 00000000"
                             "00000000 00000000 00000064 000000c8 00000003 00000009 00000000")),
              toHex(out));
    OutputsRecord back{};
    ASSERT_TRUE(decodeOutputsRecord(out.data(), out.size(), back));
    EXPECT_EQ(1u, back.count);
    EXPECT_EQ(23, back.revision);
    EXPECT_EQ(200u, back.outputs[0].peakPower);
    EXPECT_EQ(3u, back.outputs[0].shortCircuits);
    EXPECT_EQ(9u, back.outputs[0].droppedFrames);
}

TEST(TrellNetProtocol, FormatsRecordGoldenBytes) {
    FormatsRecord r{};
    r.groupSize = 4;
    r.count = 2;
    r.formatIds[0] = 0x32383132;  // "2812"
    r.formatIds[1] = 0x444d5820;  // "DMX "
    std::vector<uint8_t> out(32);
    // Header, group size 4, two zero words, the count at byte 20, then 4 bytes per format id: 24 +
    // 2 × 4 = 32.
    ASSERT_EQ(32u, encodeFormatsRecord(r, out.data(), out.size()));
    EXPECT_EQ(toHex(hexBytes("00000020 0000000c 00000004 00000000 00000000 00000002 32383132 444d5820")), toHex(out));
    FormatsRecord back{};
    ASSERT_TRUE(decodeFormatsRecord(out.data(), out.size(), back));
    EXPECT_EQ(4u, back.groupSize);
    EXPECT_EQ(2u, back.count);
    EXPECT_EQ(0x444d5820u, back.formatIds[1]);
}

TEST(TrellNetProtocol, FirmwareChunkGoldenHeadAndPadding) {
    const uint8_t data[3] = {0xaa, 0xbb, 0xcc};
    FirmwareChunk c{};
    c.major = 1, c.minor = 0, c.revision = 24, c.interfaceType = 1, c.mode = 1;
    c.totalLength = 2051;
    c.chunkCount = firmwareChunkCount(2051);
    c.index = 2;
    c.dataLength = 3;
    c.offset = 2048;
    c.data = data;
    std::vector<uint8_t> out(kFirmwareChunkSize);
    encodeFirmwareChunk(c, out.data());
    // The 36-byte head is length 0x424 (1060) and id 13, then version bytes with revision 0x18,
    // and the mode in the first byte of its word. Then come total 0x803, count 3, index 2, data
    // length 3 and offset 0x800; the data starts at byte 36.
    EXPECT_EQ(toHex(hexBytes("00000424 0000000d 01001801 01000000 00000803 00000003 00000002 00000003 00000800"
                             "aabbcc00")),
              toHex(out.data(), 40));
    // Every byte after the 3 data bytes, from 39 to the end of the fixed-size message, must be
    // zero.
    for (size_t i = 39; i < out.size(); ++i) ASSERT_EQ(0, out[i]) << "padding byte " << i;
    FirmwareChunk back{};
    ASSERT_TRUE(decodeFirmwareChunk(out.data(), out.size(), back));
    EXPECT_EQ(3u, back.chunkCount);
    EXPECT_EQ(2048u, back.offset);
    EXPECT_EQ(0xcc, back.data[2]);
}

TEST(TrellNetProtocol, FirmwareOfWholeKilobytesEndsWithEmptyChunk) {
    // Each expected count is the length divided by 1024, rounded down, plus one. 2048 gives 2 + 1
    // = 3, 85000 gives 83 + 1 = 84, and 0 gives 1, so a whole number of kilobytes ends in an empty
    // chunk.
    EXPECT_EQ(3u, firmwareChunkCount(2048));
    EXPECT_EQ(84u, firmwareChunkCount(85000));
    EXPECT_EQ(1u, firmwareChunkCount(0));
}

namespace {
struct Seen {
    std::vector<uint32_t> ids;
};
// Appends each visited record id and returns true so the walk continues.
bool collect(uint32_t id, const uint8_t*, uint32_t, void* context) {
    static_cast<Seen*>(context)->ids.push_back(id);
    return true;
}
}  // namespace

TEST(TrellNetProtocol, RecordWalkStopsAtZeroLengthWithoutError) {
    // A formats record, then a record of length 0, then an outputs record that must not be seen.
    std::vector<uint8_t> d = hexBytes("00000018 0000000c 00000000 00000000 00000000 00000000"
                                      "00000000 0000000b"
                                      "0000002c 0000000b");
    // The first record is 24 bytes (0x18, id 12, 16 zero bytes), followed by a header of length 0
    // and id 11. The 36 zero bytes added here complete a 44-byte (0x2c) outputs record after it,
    // so only the stop at length 0 keeps that record unseen.
    d.resize(d.size() + 36, 0);
    Seen seen;
    const char* why = "";
    EXPECT_TRUE(walkRecords(d.data(), d.size(), 0, collect, &seen, &why)) << why;
    ASSERT_EQ(1u, seen.ids.size());
    EXPECT_EQ(12u, seen.ids[0]);
}
