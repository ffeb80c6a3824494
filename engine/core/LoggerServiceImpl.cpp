#include "core/LoggerServiceImpl.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>

#include "core/FileSystemService.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"

namespace {
const char* const kProduct = "Lumivane";
constexpr size_t kMessageSize = 4096;
constexpr size_t kPluginLineSize = 2048;

bool onlyBlanks(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    }
    return true;
}
}  // namespace

LoggerServiceImpl::LoggerServiceImpl(const std::string& logFolder)
    : logFolder(logFolder),
      logFile(logFolder + "log.txt"),
      pluginLogFile(logFolder + "plugin_log.txt"),
      clock([] { return std::time(nullptr); }) {}

void LoggerServiceImpl::timeText(char* out, size_t size) {
    std::time_t now = clock();
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(out, size, "%Y-%m-%d %X", &local) == 0) out[0] = 0;
}

void LoggerServiceImpl::ensureFolder() {
    std::shared_ptr<FileSystemService> fs = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    if (fs) {
        if (!fs->dirExists(logFolder)) fs->createDirectory(logFolder);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(logFolder, ec);
}

void LoggerServiceImpl::appendLine(const std::string& path, const char* line) {
    ensureFolder();
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    std::fputs(line, file);
    std::fputs(" \n", file);
    std::fclose(file);
}

void LoggerServiceImpl::toFile(const char* line) { appendLine(logFile, line); }

void LoggerServiceImpl::toPluginFile(const char* line) { appendLine(pluginLogFile, line); }

void LoggerServiceImpl::toFile(const wchar_t* line) {
    ensureFolder();
    FILE* file = std::fopen(logFile.c_str(), "a");
    if (!file) return;
    std::fwprintf(file, L"%ls \n", line);
    std::fclose(file);
}

void LoggerServiceImpl::log(const std::string& level, const char* format, va_list arguments) {
    ScopedLock scoped(&lock);
    // vsnprintf cuts an over-long message at the buffer's end.
    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format, arguments);
    char time[80];
    timeText(time, sizeof time);
    std::string prefix = std::string(kProduct) + " " + level + " " + time + ">";
    FILE* out = console ? console : stdout;
    std::fputs(prefix.c_str(), out);
    std::fputs(message, out);
    std::fputc('\n', out);
    std::fflush(out);
    std::string line = prefix + "  " + message;
    toFile(line.c_str());
}

void LoggerServiceImpl::log(const std::string& level, const wchar_t* format, va_list arguments) {
    ScopedLock scoped(&lock);
    wchar_t message[kMessageSize];
    std::vswprintf(message, kMessageSize, format, arguments);
    char time[80];
    timeText(time, sizeof time);
    std::string prefix = std::string(kProduct) + " " + level + " " + time + ">";
    FILE* out = console ? console : stdout;
    std::fprintf(out, "%s%ls\n", prefix.c_str(), message);
    std::fflush(out);
    std::wstring line(prefix.begin(), prefix.end());
    line += L"  ";
    line += message;
    toFile(line.c_str());
}

void LoggerServiceImpl::pluginLogger(const char* text) {
    if (!text || !*text || onlyBlanks(text)) return;
    char time[80];
    timeText(time, sizeof time);
    // The plug-in's text is an argument, never a format.
    char line[kPluginLineSize];
    std::snprintf(line, sizeof line, "PLUGIN %s> %s", time, text);
    FILE* out = console ? console : stdout;
    std::fputs(line, out);
    std::fflush(out);
    toPluginFile(line);
}

void LoggerServiceImpl::Dump(const wchar_t*, va_list) {}
void LoggerServiceImpl::Dump(const char*, va_list) {}
void LoggerServiceImpl::UserLog(const wchar_t* format, va_list arguments) { log("INF", format, arguments); }
void LoggerServiceImpl::UserLog(const char* format, va_list arguments) { log("INF", format, arguments); }
void LoggerServiceImpl::UserError(const wchar_t* format, va_list arguments) { log("ERR", format, arguments); }
void LoggerServiceImpl::UserError(const char* format, va_list arguments) { log("ERR", format, arguments); }
