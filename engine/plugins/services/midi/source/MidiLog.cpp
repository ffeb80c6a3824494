/*
 * Formats a line with vsnprintf into a buffer of limit plus one bytes and hands it to the console
 * function that the host returns through the communicator. Nothing is written when the
 * communicator, its host data or that function is missing. midiLogLimited lets at most 20 lines
 * through per process.
 */
#include "MidiLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kLimitedLineBytes = 255;
constexpr int kLimitedLines = 20;
// Shared by every instance and never reset; it also counts calls that end up writing nothing.
std::atomic<int> gLimitedWritten{0};

void write(EffectCommunicator* communicator, size_t limit, const char* format, va_list arguments) {
    if (!communicator || !communicator->hostData || !communicator->hostData->getFunction) return;
    auto dump = reinterpret_cast<DumpMessageToConsoleFunc>(communicator->hostData->getFunction(ComFuncDumpMessageToConsole));
    if (!dump) return;
    std::vector<char> line(limit + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, arguments);
    dump(line.data());
}

}  // namespace

void midiLog(EffectCommunicator* communicator, size_t limit, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    write(communicator, limit, format, arguments);
    va_end(arguments);
}

void midiLogLimited(EffectCommunicator* communicator, const char* format, ...) {
    if (gLimitedWritten.fetch_add(1) >= kLimitedLines) return;
    va_list arguments;
    va_start(arguments, format);
    write(communicator, kLimitedLineBytes, format, arguments);
    va_end(arguments);
}
