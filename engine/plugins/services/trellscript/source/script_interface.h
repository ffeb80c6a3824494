#pragma once

// The script language: every function, property and enumeration a pattern
// script sees, registered on the script's own engine.

#include <angelscript.h>

struct gfx_context;

void ScriptConfigureEngine(AngelScript::asIScriptEngine* engine, gfx_context* context);
