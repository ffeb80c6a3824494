#include "core/Trace.h"

#include <atomic>

#include "core/HostFunctions.h"

// The logger is set once at start-up before any other thread exists, and only
// replaced by tests; an atomic load keeps readers on other threads safe.
void Trace::setLogger(const std::shared_ptr<LoggerServiceWrapper>& newLogger) {
    std::atomic_store(&logger, newLogger);
}

std::shared_ptr<LoggerServiceWrapper> Trace::getLogger() const { return std::atomic_load(&logger); }

#define LUMIVANE_TRACE_FORWARD(method, type)             \
    void Trace::method(const type* format, ...) {        \
        std::shared_ptr<LoggerServiceWrapper> l = getLogger(); \
        if (!l || !format) return;                       \
        va_list arguments;                               \
        va_start(arguments, format);                     \
        l->method(format, arguments);                    \
        va_end(arguments);                               \
    }

LUMIVANE_TRACE_FORWARD(UserLog, char)
LUMIVANE_TRACE_FORWARD(UserError, char)
LUMIVANE_TRACE_FORWARD(Dump, char)
LUMIVANE_TRACE_FORWARD(UserLog, wchar_t)
LUMIVANE_TRACE_FORWARD(UserError, wchar_t)
LUMIVANE_TRACE_FORWARD(Dump, wchar_t)

#undef LUMIVANE_TRACE_FORWARD

void LogCallback(const char* text) {
    std::shared_ptr<LoggerServiceWrapper> l = T_StaticSingleton<Trace>::Instance().getLogger();
    if (l) l->pluginLogger(text);
}
