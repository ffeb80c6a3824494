#pragma once

#include <memory>

#include "core/Event.h"

// Posting on the engine's bus and writing the user log from the interface,
// without the bus header, whose parameter names clash with Qt's keywords.
namespace EnginePost {

// Takes ownership of a newly allocated event.
void post(Event* event);
void post(const std::shared_ptr<Event>& event);
void post(Signal signal);
// One informational line of the program's log.
void log(const char* text);

}  // namespace EnginePost
