/*
 * Hands each post to the event bus singleton and each log line to the trace singleton. The text
 * goes in as a %s argument, so any percent signs in it are printed rather than read as format
 * directives.
 */
#include "common/EnginePost.h"

#include "core/EventBus.h"
#include "core/Trace.h"

namespace EnginePost {

void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
void post(const std::shared_ptr<Event>& event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
void log(const char* text) { T_StaticSingleton<Trace>::Instance().UserLog("%s", text); }

}  // namespace EnginePost
