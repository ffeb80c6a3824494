#include "common/LumivaneApplication.h"

#include <exception>

#include "common/FontAdjust.h"
#include "core/Trace.h"

LumivaneApplication::LumivaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setFont(T_StaticSingleton<FontAdjust>::Instance().applicationFont());
}

LumivaneApplication::~LumivaneApplication() = default;

bool LumivaneApplication::notify(QObject* receiver, QEvent* event) {
    // An exception must not unwind through Qt's event loop, which cannot carry
    // it: the event counts as not handled and the program goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        T_StaticSingleton<Trace>::Instance().UserError("An event handler failed: %s", error.what());
    } catch (...) {
        T_StaticSingleton<Trace>::Instance().UserError("An event handler failed with an unknown exception");
    }
    return false;
}
