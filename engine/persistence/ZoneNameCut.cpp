#include "persistence/ZoneNameCut.h"

#include <cstdint>
#include <cstdio>

#include "core/StringTools.h"
#include "model/Application.h"

namespace {

// " ~" and eight hexadecimal digits.
const size_t kMarkBytes = 10;

// FNV-1a: the mark must be the same in every run and on every machine.
uint32_t markOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace

bool ZoneNameCut::overlong(const std::string& name) { return name.size() > Application::MaxZoneNameBytes; }

std::string ZoneNameCut::plain(const std::string& name) {
    return StringTools::cutUtf8(name, Application::MaxZoneNameBytes);
}

std::string ZoneNameCut::marked(const std::string& name) {
    char mark[kMarkBytes + 1];
    std::snprintf(mark, sizeof mark, " ~%08x", static_cast<unsigned>(markOf(name)));
    return StringTools::cutUtf8(name, Application::MaxZoneNameBytes - kMarkBytes) + mark;
}
