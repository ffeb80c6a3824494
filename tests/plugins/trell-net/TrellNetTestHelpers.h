#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// "00 01 ff" (spaces and line breaks ignored) to bytes.
std::vector<uint8_t> hexBytes(const std::string& text);
std::string toHex(const std::vector<uint8_t>& bytes);
std::string toHex(const uint8_t* bytes, size_t n);
// The whole content of a file ("" when it cannot be read).
std::string readText(const std::string& path);
// The IPv4 socket address of a dotted address and a port.
sockaddr_in socketAddress(const std::string& address, uint16_t port);

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

// Collects what the plug-in logs while it lives; the log's echo to standard
// output is off meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::string& text() const { return text_; }
    bool contains(const std::string& part) const { return text_.find(part) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    static void observe(const char* text, void* context);
    std::string text_;
};
