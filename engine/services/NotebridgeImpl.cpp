/*
 * Wraps the MIDI plug-in's function table. Each public call first asks available() about the one
 * entry it is about to use, so a null table or entry makes the call do nothing, with one log line
 * over the wrapper's lifetime. Device names are copied out of plug-in memory with bounds on both
 * count and length, device state is set by name, and feedback files are found through the
 * file-system service and passed to the plug-in by full path.
 */
#include "services/NotebridgeImpl.h"

#include <cstring>

#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"

namespace {
Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }
}  // namespace

NotebridgeImpl::NotebridgeImpl(Notebridge* table) : table(table) {}

// entry is the function pointer the caller will call, cast to a plain pointer; callers pass null
// when the table itself is null.
bool NotebridgeImpl::available(const void* entry) {
    if (table && entry) return true;
    if (!reportedMissing.exchange(true)) trace().UserError("MIDI service unavailable: no MIDI devices.");
    return false;
}

std::vector<std::string> NotebridgeImpl::getMIDIDeviceNames() {
    std::vector<std::string> names;
    if (!available(table ? reinterpret_cast<const void*>(table->GetNumberOfMIDIDevices) : nullptr)) return names;
    int count = table->GetNumberOfMIDIDevices();
    trace().UserLog("Found %d MIDI devices\n", count);
    // A negative count gives an empty list, after the count has been logged.
    if (count < 0) return names;
    if (count > kMaxMidiDevices) {
        trace().UserError("MIDI service reports %d devices; only the first %d are listed.", count, kMaxMidiDevices);
        count = kMaxMidiDevices;
    }
    if (!table->GetMIDIDEviceInputName) return names;
    for (int i = 0; i < count; ++i) {
        const char* name = table->GetMIDIDEviceInputName(i);
        if (!name) continue;
        // The name lives in the plug-in: read no further than a device name can go.
        size_t length = strnlen(name, kMaxMidiDeviceNameBytes + 1);
        if (length > kMaxMidiDeviceNameBytes) {
            trace().UserError("MIDI device %d has an overlong name; skipped.", i);
            continue;
        }
        names.emplace_back(name, length);
    }
    return names;
}

void NotebridgeImpl::setMIDIDeviceState(const std::vector<std::string>& names, bool on) {
    if (names.empty()) return;
    if (!available(table ? reinterpret_cast<const void*>(table->SetMIDIDeviceState) : nullptr)) return;
    // The state is passed as 1 or 0, one call per name, in the order given.
    for (const std::string& name : names) table->SetMIDIDeviceState(name.c_str(), on ? 1 : 0);
}

void NotebridgeImpl::enableDevices(const std::vector<std::string>& names) { setMIDIDeviceState(names, true); }

void NotebridgeImpl::disableDevices(const std::vector<std::string>& names) { setMIDIDeviceState(names, false); }

void NotebridgeImpl::loadFeedbackDefinitionFiles() {
    if (!available(table ? reinterpret_cast<const void*>(table->LoadFeedbackDefinitionFile) : nullptr)) return;
    std::shared_ptr<FileSystemService> files = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    if (!files) {
        trace().UserError("MIDI feedback definitions not loaded: no file-system service.");
        return;
    }
    std::string folder = files->getMidiFeedbackPathStr();
    // One separator is appended so that folder + name is a path: with '/' as separator, "feedback"
    // and "a.xml" make "feedback/a.xml".
    if (!folder.empty() && folder.back() != files->getSeparator()) folder += files->getSeparator();
    for (const std::string& name : files->getFilesInFolder(folder, "xml")) {
        std::string path = folder + name;
        table->LoadFeedbackDefinitionFile(path.c_str());
    }
}
