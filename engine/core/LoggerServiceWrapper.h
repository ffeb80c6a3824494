/*
 * Declares the logging calls a logger must override: plug-in text, plus dump, user log and user
 * error lines, each with a narrow or a wide format and a va_list.
 */
#pragma once

#include <cstdarg>
#include <cwchar>

// The logger interface behind Trace.
class LoggerServiceWrapper {
public:
    virtual void pluginLogger(const char* text) = 0;
    virtual void Dump(const wchar_t* format, va_list arguments) = 0;
    virtual void Dump(const char* format, va_list arguments) = 0;
    virtual void UserLog(const wchar_t* format, va_list arguments) = 0;
    virtual void UserLog(const char* format, va_list arguments) = 0;
    virtual void UserError(const wchar_t* format, va_list arguments) = 0;
    virtual void UserError(const char* format, va_list arguments) = 0;

protected:
    // The destructor is protected, so no object can be deleted through this interface; its owner
    // deletes it by its own type.
    ~LoggerServiceWrapper() = default;
};
