#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "core/Lock.h"
#include "core/LoggerServiceWrapper.h"

class AppendedFile;

// Writes user lines to standard output and "log.txt", plug-in lines to standard
// output and "plugin_log.txt", both in the log folder. Each file stays open
// between lines, so that a line can still be written when the process has no
// descriptor left to open one; a file removed or renamed meanwhile is opened
// anew at the next line.
class LoggerServiceImpl : public LoggerServiceWrapper {
public:
    explicit LoggerServiceImpl(const std::string& logFolder);
    virtual ~LoggerServiceImpl();

    void pluginLogger(const char* text) override;
    void Dump(const wchar_t* format, va_list arguments) override;
    void Dump(const char* format, va_list arguments) override;
    void UserLog(const wchar_t* format, va_list arguments) override;
    void UserLog(const char* format, va_list arguments) override;
    void UserError(const wchar_t* format, va_list arguments) override;
    void UserError(const char* format, va_list arguments) override;

    virtual void toPluginFile(const char* line);
    virtual void toFile(const char* line);
    virtual void toFile(const wchar_t* line);
    virtual void log(const std::string& level, const char* format, va_list arguments);
    virtual void log(const std::string& level, const wchar_t* format, va_list arguments);

    // Tests fix the clock; the program uses the time of day.
    void setClock(std::function<std::time_t()> clock) { this->clock = std::move(clock); }
    // Tests capture standard output; the program writes to stdout.
    void setConsole(FILE* console) { this->console = console; }

    const std::string& getLogFilePath() const { return logFile; }
    const std::string& getPluginLogFilePath() const { return pluginLogFile; }

private:
    void timeText(char* out, size_t size);
    void ensureFolder();
    void appendLine(AppendedFile& file, const std::string& text);

    std::string logFolder;
    std::string logFile;
    std::string pluginLogFile;
    std::unique_ptr<AppendedFile> logOutput;
    std::unique_ptr<AppendedFile> pluginLogOutput;
    Lock lock;
    std::function<std::time_t()> clock;
    FILE* console = nullptr;
};
