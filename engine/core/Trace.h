#pragma once

#include <memory>

#include "core/LoggerServiceWrapper.h"
#include "core/T_StaticSingleton.h"

// The logging front of the program: T_StaticSingleton<Trace>::Instance().UserLog(...).
// Nothing is written until a logger is set.
class Trace : public T_StaticSingleton<Trace> {
public:
    virtual ~Trace() = default;

    void setLogger(const std::shared_ptr<LoggerServiceWrapper>& logger);
    std::shared_ptr<LoggerServiceWrapper> getLogger() const;

    void UserLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void UserError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Dump(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void UserLog(const wchar_t* format, ...);
    void UserError(const wchar_t* format, ...);
    void Dump(const wchar_t* format, ...);

private:
    std::shared_ptr<LoggerServiceWrapper> logger;
};

// The application log callback the host hands to plug-ins: their lines go to
// the plug-in log.
void LogCallback(const char* text);
