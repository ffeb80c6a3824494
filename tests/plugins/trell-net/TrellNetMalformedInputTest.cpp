// Malformed messages are refused by the decoders without reading past the bytes
// received. Every case is handed over in a heap block of exactly its size, so an
// out-of-range read shows under AddressSanitizer.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "Server/TrellNetProtocol.h"
#include "TrellNetTestHelpers.h"

using namespace trellnet;

namespace {

// Builds a well-formed 172-byte discovery reply that the cases corrupt one field at a time; three
// 8-bit channels give 24 bits per pixel over 10 x 2 pixels.
std::vector<uint8_t> validReply() {
    DiscoveryReply r{};
    r.length = 172;
    r.deviceId = 7;
    r.manufacturerId = 34;
    strcpy(r.name, "node");
    r.channels[0] = {1, 8};
    r.channels[1] = {2, 8};
    r.channels[2] = {3, 8};
    r.width = 10;
    r.height = 2;
    std::vector<uint8_t> b(172);
    encodeDiscoveryReply(r, b.data(), b.size());
    return b;
}

// Grows the copy with zeros when the offset lies past its end, so headers of short buffers can be
// patched too.
std::vector<uint8_t> patched(std::vector<uint8_t> b, size_t offset, uint32_t value) {
    if (b.size() < offset + 4) b.resize(offset + 4, 0);
    writeU32(&b[offset], value);
    return b;
}

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the expected refusal
};

// Runs a decoder on an exact-size heap copy.
template <typename Decode>
void expectRefused(const Case& c, Decode decode) {
    // An empty case still gets a one-byte block so the pointer is usable, while the decoder is
    // told the length is 0.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size() ? c.bytes.size() : 1]);
    if (!c.bytes.empty()) memcpy(exact.get(), c.bytes.data(), c.bytes.size());
    // Starting from an empty string keeps strstr on a valid string even if the decoder sets no
    // reason; a refusal must both return false and name the expected reason.
    const char* why = "";
    EXPECT_FALSE(decode(exact.get(), c.bytes.size(), &why)) << c.name;
    EXPECT_NE(nullptr, strstr(why, c.reason)) << c.name << ": expected a refusal with \"" << c.reason
                                              << "\", got \"" << why << "\"";
}

}  // namespace

TEST(TrellNetMalformedInput, DiscoveryRepliesAreRefused) {
    const std::vector<uint8_t> ok = validReply();
    std::vector<uint8_t> longer = ok;
    longer.resize(200, 0);
    // The channel bit counts sit at offsets 100, 108 and 116: 9 in the last gives 8+8+9 = 25, 4 in
    // each gives 12, and 0xffffffff would overflow a 32-bit sum.
    std::vector<uint8_t> wrongBits = patched(ok, 100 + 16, 9);  // blue 9 bits: 25 in all
    std::vector<uint8_t> hugeBits = patched(ok, 100 + 16, 0xffffffff);
    std::vector<uint8_t> twelveBits = patched(patched(patched(ok, 100, 4), 108, 4), 116, 4);
    // The length field is at offset 0 and the id at 4; a 70000 length in the 200-byte copy is
    // expected as 'too large' although it also exceeds the bytes; width and height at 160 and 164
    // of 0x10000 each multiply to 2^32, which wraps to 0 in 32 bits.
    const Case cases[] = {
        {"empty", {}, "172"},
        {"header only", hexBytes("000000ac 00000002"), "172"},
        {"one byte short", std::vector<uint8_t>(ok.begin(), ok.end() - 1), "172"},
        {"length field below 172", patched(ok, 0, 100), "too small"},
        {"length field beyond the datagram", patched(ok, 0, 173), "beyond"},
        {"length field above 65535", patched(longer, 0, 70000), "too large"},
        {"wrong id", patched(ok, 4, 1), "id"},
        {"bits per pixel 25", wrongBits, "bits per pixel"},
        {"bits per pixel 12", twelveBits, "bits per pixel"},
        {"bit count overflowing", hugeBits, "bits per pixel"},
        {"width x height overflow", patched(patched(ok, 160, 0x10000), 164, 0x10000), "too large"},
        {"width alone too large", patched(ok, 160, 0xffffffff), "too large"},
    };
    for (const Case& c : cases)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            DiscoveryReply r;
            return decodeDiscoveryReply(d, n, r, why);
        });
}

// Forty 'A's fill the name from offset 16 with no terminator; the decoded name must still be 40
// characters, keep the '%' and replace the newline with '?'.
TEST(TrellNetMalformedInput, NodeNameIsCopiedBounded) {
    std::vector<uint8_t> b = validReply();
    memset(&b[16], 'A', 40);  // no terminator inside the name field
    b[17] = '%';
    b[18] = '\n';
    DiscoveryReply r{};
    ASSERT_TRUE(decodeDiscoveryReply(b.data(), b.size(), r));
    EXPECT_EQ(40u, strlen(r.name));
    EXPECT_EQ('%', r.name[1]) << "percent signs are kept as text";
    EXPECT_EQ('?', r.name[2]) << "control characters do not reach the log";
}

// A valid request is 68 bytes with length 68 and id 1; three bytes cannot even hold the length
// field and are refused as a header problem.
TEST(TrellNetMalformedInput, DiscoveryRequestsAreRefused) {
    std::vector<uint8_t> ok(68, 0);
    writeU32(&ok[0], 68);
    writeU32(&ok[4], 1);
    const Case cases[] = {
        {"short", std::vector<uint8_t>(ok.begin(), ok.begin() + 40), "beyond"},
        {"length field 67", patched(ok, 0, 67), "too small"},
        {"length field beyond", patched(ok, 0, 69), "beyond"},
        {"three bytes", hexBytes("000000"), "header"},
    };
    for (const Case& c : cases)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            DiscoveryRequest r;
            return decodeDiscoveryRequest(d, n, r, why);
        });
}

// Entries of 8 bytes follow a 12-byte head with the count at offset 8: length 20 fits one entry
// and length 28 fits two, so counts 2 and 1 are refused; 0x20000001 x 8 wraps to 8 in 32 bits and
// must still be refused.
TEST(TrellNetMalformedInput, TwoDGeometriesAreRefused) {
    const Case cases[] = {
        {"count larger than the length", hexBytes("00000014 00000008 00000002 00000000 00000000"), "count"},
        {"count smaller than the length", hexBytes("0000001c 00000008 00000001 00000000 00000000 00000000 00000000"),
         "count"},
        {"length beyond the bytes", hexBytes("0000001c 00000008 00000002 00000000 00000000"), "beyond"},
        {"length 9", hexBytes("00000009 00000008 00"), "too small"},
        {"length above 65535", hexBytes("00010000 00000008 00000000"), "too large"},
        {"count overflowing 8 x count", hexBytes("00000014 00000008 20000001 00000000 00000000"), "count"},
        {"header only", hexBytes("0000000c 00000008"), "beyond"},
    };
    for (const Case& c : cases)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            uint32_t count;
            return check2DGeometry(d, n, count, why);
        });
}

// Outputs records (id 11) have a 44-byte head with the count at offset 8 and 28 bytes per output;
// 33 outputs are refused even when the length, 968, covers them all.
TEST(TrellNetMalformedInput, OutputsRecordsAreRefused) {
    std::vector<uint8_t> head(44, 0);
    writeU32(&head[0], 44);
    writeU32(&head[4], 11);
    std::vector<uint8_t> thirtyThree(44 + 28 * 33, 0);
    writeU32(&thirtyThree[0], (uint32_t)thirtyThree.size());
    writeU32(&thirtyThree[4], 11);
    writeU32(&thirtyThree[8], 33);
    const Case cases[] = {
        {"33 outputs", thirtyThree, "32"},
        {"one output without its entry", patched(head, 8, 1), "beyond the record"},
        {"shorter than its head", hexBytes("00000010 0000000b 00000000 00000000"), "head"},
        {"length beyond the bytes", patched(head, 0, 100), "beyond"},
        {"length 0", patched(head, 0, 0), "too small"},
    };
    for (const Case& c : cases)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            OutputsRecord r;
            return decodeOutputsRecord(d, n, r, why);
        });
}

// Formats records (id 12) have a 24-byte head with the count at offset 20; a count with the top
// bit set must fail the 32 limit rather than pass as negative or wrapped.
TEST(TrellNetMalformedInput, FormatsRecordsAreRefused) {
    std::vector<uint8_t> head(24, 0);
    writeU32(&head[0], 24);
    writeU32(&head[4], 12);
    const Case cases[] = {
        {"33 formats", patched(head, 20, 33), "32"},
        {"two formats without their ids", patched(head, 20, 2), "beyond the record"},
        {"count with the top bit", patched(head, 20, 0x80000001), "32"},
        {"shorter than its head", hexBytes("00000010 0000000c 00000000 00000000"), "head"},
    };
    for (const Case& c : cases)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            FormatsRecord r;
            return decodeFormatsRecord(d, n, r, why);
        });
}

// A present message is 16 bytes: 15 received bytes fall short, and a declared 17 is too large.
TEST(TrellNetMalformedInput, SmallMessagesAreRefused) {
    const Case presents[] = {
        {"present of 15 bytes", hexBytes("00000010 00000003 00000001 000000"), "beyond"},
        {"present with length 17", hexBytes("00000011 00000003 00000001 00000000 00"), "too large"},
    };
    for (const Case& c : presents)
        expectRefused(c, [](const uint8_t* d, size_t n, const char** why) {
            uint32_t frame;
            return decodePresent(d, n, frame, why);
        });
    // Pixel headers (id 4) are 24 bytes; declared lengths of 20, 27 against 24 bytes, and
    // 0x7FFFFFFF are each refused, as is a 1033-byte device message (id 6).
    const Case others[] = {
        {"assign address short", hexBytes("00000024 0000000a 00000001"), "beyond"},
        {"firmware chunk short", hexBytes("00000424 0000000d"), "beyond"},
        {"pixel header short", hexBytes("00000018 00000004 00000001"), "shorter"},
        {"pixel header below its own size", patched(patched(std::vector<uint8_t>(24, 0), 0, 20), 4, 4), "too small"},
        {"pixels announced beyond the bytes", patched(patched(std::vector<uint8_t>(24, 0), 0, 27), 4, 4), "beyond"},
        {"pixels beyond any node", patched(patched(std::vector<uint8_t>(24, 0), 0, 0x7FFFFFFF), 4, 4), "too large"},
        {"device message 1033", patched(patched(std::vector<uint8_t>(1033, 0), 0, 1033), 4, 6), "too large"},
    };
    expectRefused(others[0], [](const uint8_t* d, size_t n, const char** why) {
        AssignAddress a;
        return decodeAssignAddress(d, n, a, why);
    });
    expectRefused(others[1], [](const uint8_t* d, size_t n, const char** why) {
        FirmwareChunk f;
        return decodeFirmwareChunk(d, n, f, why);
    });
    // others[2] to others[5] are the four pixel-header cases.
    for (int k = 2; k <= 5; ++k)
        expectRefused(others[k], [](const uint8_t* d, size_t n, const char** why) {
            PixelHeader h;
            return decodePixelHeader(d, n, h, why);
        });
    expectRefused(others[6], [](const uint8_t* d, size_t n, const char** why) { return checkDeviceMessage(d, n, why); });
}

// The record's declared length must be checked before the visitor runs, so the callback, which
// counts through its context pointer, is never reached.
TEST(TrellNetMalformedInput, RecordWalkRefusesARecordRunningPastTheDatagram) {
    // A record announcing 64 bytes in a datagram that ends after 16.
    std::vector<uint8_t> d = hexBytes("00000040 0000000b 00000001 00000000");
    std::unique_ptr<uint8_t[]> exact(new uint8_t[d.size()]);
    memcpy(exact.get(), d.data(), d.size());
    int visits = 0;
    const char* why = "";
    EXPECT_FALSE(walkRecords(
        exact.get(), d.size(), 0,
        [](uint32_t, const uint8_t*, uint32_t, void* c) {
            ++*static_cast<int*>(c);
            return true;
        },
        &visits, &why));
    EXPECT_EQ(0, visits);
    EXPECT_NE(nullptr, strstr(why, "beyond"));
}
