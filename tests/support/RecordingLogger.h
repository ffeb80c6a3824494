#pragma once

// A logger that keeps the user errors, user lines and plug-in lines written
// while it is installed behind Trace. Header only: it needs the engine's
// logger interface, which only some test executables link.

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/LoggerServiceWrapper.h"

class RecordingLogger final : public LoggerServiceWrapper {
public:
    void pluginLogger(const char* text) override { add(plugin, text ? text : ""); }
    void Dump(const wchar_t*, va_list) override {}
    void Dump(const char*, va_list) override {}
    void UserLog(const wchar_t*, va_list) override {}
    void UserLog(const char* format, va_list arguments) override { add(logs, format, arguments); }
    void UserError(const wchar_t*, va_list) override {}
    void UserError(const char* format, va_list arguments) override { add(errors_, format, arguments); }

    std::vector<std::string> userErrors() { return copy(errors_); }
    std::vector<std::string> errors() { return copy(errors_); }
    std::vector<std::string> userLogs() { return copy(logs); }
    std::vector<std::string> pluginLines() { return copy(plugin); }

    // Every line, errors first.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> all = errors_;
        all.insert(all.end(), logs.begin(), logs.end());
        all.insert(all.end(), plugin.begin(), plugin.end());
        return all;
    }
    // True when a user error holds part.
    bool logged(const std::string& part) { return holds(errors(), part); }
    // True when any line holds text.
    bool contains(const std::string& text) { return holds(lines(), text); }
    // Every line, for failure messages.
    std::string all() {
        std::string text;
        for (const std::string& line : lines()) text += line + "\n";
        return text;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        errors_.clear();
        logs.clear();
        plugin.clear();
    }

private:
    static bool holds(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> copy(const std::vector<std::string>& from) {
        std::lock_guard<std::mutex> guard(mutex);
        return from;
    }
    void add(std::vector<std::string>& to, const char* format, va_list arguments) {
        char line[2048];
        std::vsnprintf(line, sizeof line, format, arguments);
        add(to, static_cast<const char*>(line));
    }
    void add(std::vector<std::string>& to, const char* text) {
        std::lock_guard<std::mutex> guard(mutex);
        to.push_back(text);
    }

    std::mutex mutex;
    std::vector<std::string> errors_, logs, plugin;
};

// Collects the plug-in lines that reach the host's application log callback
// (SetApplicationLogCallback(&PluginLines::callback)), without the bare
// newlines.
struct PluginLines {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void callback(const char* text) {
        std::string t = text;
        if (t != "\n") lines().push_back(t);
    }
};
