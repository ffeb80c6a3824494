#pragma once

#include <string>
#include <vector>

// The engine's interface to the MIDI plug-in ('MIDI') for what the program
// asks of it directly: its input devices and the feedback definition files.
class NotebridgeWrapper {
public:
    virtual ~NotebridgeWrapper() = default;

    virtual std::vector<std::string> getMIDIDeviceNames() = 0;
    virtual void enableDevices(const std::vector<std::string>& names) = 0;
    virtual void disableDevices(const std::vector<std::string>& names) = 0;
    // Hands every ".xml" file of the MIDI feedback folder to the plug-in.
    virtual void loadFeedbackDefinitionFiles() = 0;
};
