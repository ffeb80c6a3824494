/*
 * Carries the preferences between the dialog and the engine as one event: the tooltip flag, two
 * MIDI device name lists, an optional MIDI channel, universe, subnet and framerate. A new event
 * starts with tooltips shown, no devices, no channel, universe and subnet 0, and framerate 40. The
 * getters return references to the stored lists, and the setters replace them with copies.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"

// The preferences as the dialog shows and returns them.
class ApplicationPreferencesEvent : public Event {
public:
    explicit ApplicationPreferencesEvent(Signal signal) : Event(signal) {}

    bool getHideTooltips() const { return hideTooltips; }
    void setHideTooltips(bool flag) { hideTooltips = flag; }
    const std::vector<std::string>& getMidiDisabledDevices() const { return midiDisabledDevices; }
    void setMidiDisabledDevices(const std::vector<std::string>& names) { midiDisabledDevices = names; }
    const std::vector<std::string>& getMidiDevices() const { return midiDevices; }
    void setMidiDevices(const std::vector<std::string>& names) { midiDevices = names; }
    bool isMidiChannel() const { return midiChannel; }
    int getMidiChannelValue() const { return midiChannelValue; }
    // The channel flag and its number are set together, so a value is stored even when the flag is
    // off; `getMidiChannelValue` does not look at the flag.
    void setMidiChannel(bool flag, int value) {
        midiChannel = flag;
        midiChannelValue = value;
    }
    int getUniverse() const { return universe; }
    void setUniverse(int value) { universe = value; }
    int getSubnet() const { return subnet; }
    void setSubnet(int value) { subnet = value; }
    int getFramerate() const { return framerate; }
    void setFramerate(int value) { framerate = value; }

private:
    bool hideTooltips = false;
    std::vector<std::string> midiDisabledDevices;
    std::vector<std::string> midiDevices;
    bool midiChannel = false;
    int midiChannelValue = 0;
    int universe = 0;
    int subnet = 0;
    // 40 is the framerate a freshly built event reports until `setFramerate` is called.
    int framerate = 40;
};
