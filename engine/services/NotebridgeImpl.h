#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "NotebridgeServices.h"
#include "services/NotebridgeWrapper.h"

// NotebridgeWrapper over the 'MIDI' table (not owned); no lock, the plug-in
// takes its calls from any thread. A null table (or entry) makes a wrapper
// that does nothing and says so once in the log.
class NotebridgeImpl : public NotebridgeWrapper {
public:
    explicit NotebridgeImpl(Notebridge* table);
    ~NotebridgeImpl() override = default;

    std::vector<std::string> getMIDIDeviceNames() override;
    void enableDevices(const std::vector<std::string>& names) override;
    void disableDevices(const std::vector<std::string>& names) override;
    void loadFeedbackDefinitionFiles() override;

    void setMIDIDeviceState(const std::vector<std::string>& names, bool on);

private:
    bool available(const void* entry);

    Notebridge* table;
    std::atomic<bool> reportedMissing{false};
};
