#pragma once

// The script language's "string" type: std::string with the interface of the
// script library's string add-on, whose characters are charged to the
// running script's memory budget. Growing a string past it ends the script
// with an exception instead of taking the machine's memory.

#include <angelscript.h>

void RegisterScriptString(AngelScript::asIScriptEngine* engine);
