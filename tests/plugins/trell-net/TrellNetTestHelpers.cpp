/*
 * Test helpers that turn hex text into bytes and back, read a whole file, and build IPv4 socket
 * addresses. LogCapture turns the plug-in log's echo off and registers its static observe function
 * with itself as the context, so every logged text is appended to its string until it is
 * destroyed.
 */
#include "TrellNetTestHelpers.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "log/TrellNetLog.h"

// Each pair of hex digits makes one byte, and any other character is skipped. A last digit without
// a partner is dropped, so "0a f" gives just {0x0a}.
std::vector<uint8_t> hexBytes(const std::string& text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        if (!isxdigit((unsigned char)c)) continue;
        const int v = isdigit((unsigned char)c) ? c - '0' : (tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back((uint8_t)(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

std::string toHex(const uint8_t* bytes, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        snprintf(b, sizeof b, "%02x", bytes[i]);
        // Bytes are separated by one space and groups of four by two, as in "00 01 02 03  04".
        if (i) s += (i % 4 == 0) ? "  " : " ";
        s += b;
    }
    return s;
}

std::string toHex(const std::vector<uint8_t>& bytes) { return toHex(bytes.data(), bytes.size()); }

LogCapture::LogCapture() {
    TrellNetSetLogEcho(false);
    TrellNetSetLogObserver(&LogCapture::observe, this);
}

LogCapture::~LogCapture() {
    TrellNetSetLogObserver(nullptr, nullptr);
    TrellNetSetLogEcho(true);
}

// The context is the LogCapture that the constructor registered.
void LogCapture::observe(const char* text, void* context) { static_cast<LogCapture*>(context)->text_ += text; }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

sockaddr_in socketAddress(const std::string& address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}
