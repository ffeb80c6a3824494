#include "core/LoggerServiceImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <vector>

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

// One log file held open for appending. Each line is one write, so it is on
// disk when the call returns and lines from several threads never mix.
class AppendedFile {
public:
    explicit AppendedFile(std::string path) : path(std::move(path)) {}
    ~AppendedFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    void append(const std::string& text) {
        std::lock_guard<std::mutex> guard(mutex);
        if (!stillNamed()) reopen();
        if (descriptor < 0) return;
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0) {
            ssize_t written = ::write(descriptor, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            data += written;
            left -= static_cast<size_t>(written);
        }
    }

private:
    // Whether the path still leads to the file held open: it may have been
    // removed, or renamed away by a log rotation.
    bool stillNamed() const {
        if (descriptor < 0) return false;
        struct stat named {};
        struct stat held {};
        if (::stat(path.c_str(), &named) != 0 || ::fstat(descriptor, &held) != 0) return false;
        return named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    }

    // Without a descriptor to spare the old file is kept: a renamed log
    // still takes the line.
    void reopen() {
        int opened = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (opened < 0) return;
        if (descriptor >= 0) ::close(descriptor);
        descriptor = opened;
    }

    const std::string path;
    std::mutex mutex;
    int descriptor = -1;
};

LoggerServiceImpl::LoggerServiceImpl(const std::string& logFolder)
    : logFolder(logFolder),
      logFile(logFolder + "log.txt"),
      pluginLogFile(logFolder + "plugin_log.txt"),
      logOutput(std::make_unique<AppendedFile>(logFile)),
      pluginLogOutput(std::make_unique<AppendedFile>(pluginLogFile)),
      clock([] { return std::time(nullptr); }) {}

LoggerServiceImpl::~LoggerServiceImpl() = default;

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

void LoggerServiceImpl::appendLine(AppendedFile& file, const std::string& text) {
    ensureFolder();
    file.append(text + " \n");
}

void LoggerServiceImpl::toFile(const char* line) {
    if (line) appendLine(*logOutput, line);
}

void LoggerServiceImpl::toPluginFile(const char* line) {
    if (line) appendLine(*pluginLogOutput, line);
}

void LoggerServiceImpl::toFile(const wchar_t* line) {
    if (!line) return;
    // Converted in the locale's multibyte form, as the wide output functions do.
    std::vector<char> text(std::wcslen(line) * MB_LEN_MAX + 1);
    if (std::snprintf(text.data(), text.size(), "%ls", line) < 0) return;
    appendLine(*logOutput, text.data());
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
    // The host hands a missing line end over as a call of its own, which is
    // blank and so dropped above: the console line is ended here. A line cut
    // at the buffer's end has lost its end too.
    if (line[std::strlen(line) - 1] != '\n') std::fputc('\n', out);
    std::fflush(out);
    toPluginFile(line);
}

void LoggerServiceImpl::Dump(const wchar_t*, va_list) {}
void LoggerServiceImpl::Dump(const char*, va_list) {}
void LoggerServiceImpl::UserLog(const wchar_t* format, va_list arguments) { log("INF", format, arguments); }
void LoggerServiceImpl::UserLog(const char* format, va_list arguments) { log("INF", format, arguments); }
void LoggerServiceImpl::UserError(const wchar_t* format, va_list arguments) { log("ERR", format, arguments); }
void LoggerServiceImpl::UserError(const char* format, va_list arguments) { log("ERR", format, arguments); }
