/*
 * Holds the defaults, range checks and collection management of the application model. The
 * constructor sets fixed defaults, three shared performance effects and a generated catalogue of
 * 30 manufacturers with 10 devices each. Appenders take ownership of sequences, effects and
 * colours through unique_ptr and refuse null. Deleting the programming cue also clears it from the
 * deck cells and the unreadable-sequence record before a neighbour is chosen. The mapped-device
 * helpers take no lock themselves and treat the devices that share an output id as one chain of
 * numbered segments.
 */
#include "model/Application.h"

#include <algorithm>
#include <utility>

#include "core/Trace.h"

Application::Application(const char* appPath)
    : sharedMapping(false),
      outputFPS(40),
      beatsPerMinute(120),
      cellsPerBeatIndex(1),
      snapToGrid(false),
      showGrid(true),
      latchMode(true),
      sequenceCellEditingMode(true),
      micOn(false),
      hideAllTooltips(false),
      midiChannel(false),
      midiChannelValue(0),
      deployedResourcesVersion(0),
      deployedKeyMappingResourcesVersion(0),
      currentProjectName("Demo"),
      freeze(false),
      blackout(false),
      globalEffectEnabled(false),
      controlMappingMode(CONTROL_MAPPING_MODE_NONE),
      appPath(appPath),
      programmingCue(nullptr),
      defaultZone("Default zone", 0, 0, 100, 100, true),
      universe(0),
      subnet(0) {
    // A new project starts from the effects' own defaults, as the effects
    // plug-in's table gEffectsDefinitions (mixerlib.cpp) gives them; change
    // the two together: brightness and contrast neutral (128 leaves the
    // picture as it is; 255 would light every channel above the middle
    // fully), the strobe at its usual speed with a white, hard flash.
    performanceBrightnessContrast = std::make_shared<VisualEffect>("Brightness Contrast", 2);
    performanceBrightnessContrast->setParam(0, 128);
    performanceBrightnessContrast->setParam(1, 128);
    performanceStrobe = std::make_shared<VisualEffect>("Stroboscope", 3);
    performanceStrobe->setParam(0, 52);
    performanceStrobe->setParam(1, 0);
    performanceStrobe->setParam(2, 255);
    performanceStrobe->setEnabled(false);
    // Starts unnamed with id 0 and stays disabled until setPerformanceSelectedEffect receives an
    // effect.
    performanceSelectedEffect = std::make_shared<VisualEffect>("", 0);
    performanceSelectedEffect->setEnabled(false);

    performanceIgnoreList = {CMC_CELL, CMC_DECK_A_TABS, CMC_DECK_B_TABS};

    // The Art-Net catalogue the device-creation dialog offers.
    for (int i = 0; i < 30; ++i) {
        // Manufacturer i's name sits at index i and its devices under key i, so the two stay
        // aligned; i = 3 gives "Man 3" with "Device 3 0" to "Device 3 9".
        manufacturers.push_back("Man " + std::to_string(i));
        std::vector<std::string> devices;
        for (int j = 0; j < 10; ++j) {
            devices.push_back("Device " + std::to_string(i) + " " + std::to_string(j));
        }
        devicesByManufacturer[i] = std::move(devices);
    }
}

Application::~Application() = default;

void Application::setOutputFPS(int fps) {
    // Clamped to 1..1000, so 0 is stored as 1 and 5000 as 1000. Relaxed order is used because no
    // other write is published with this value.
    outputFPS.store(std::clamp(fps, MinOutputFPS, MaxOutputFPS), std::memory_order_relaxed);
}

void Application::setBeatsPerMinute(int bpm) {
    // Tempo is clamped to 1..999, so 1200 is stored as 999.
    beatsPerMinute.store(std::clamp(bpm, MinBeatsPerMinute, MaxBeatsPerMinute), std::memory_order_relaxed);
}

void Application::setCellsPerBeatIndex(int index) {
    // -1 is stored as 0 and 7 as 3.
    cellsPerBeatIndex = std::clamp(index, 0, 3);
}

void Application::setMidiChannel(bool flag, int channel) {
    midiChannel = flag;
    midiChannelValue = channel;
}

void Application::setPerformanceBrightnessContrast(const VisualEffect* effect) {
    if (effect) {
        // Null leaves the current settings untouched.
        performanceBrightnessContrast->copy(*effect);
    }
}

void Application::setPerformanceStrobe(const VisualEffect* effect) {
    if (effect) {
        performanceStrobe->copy(*effect);
    }
}

void Application::setPerformanceSelectedEffect(const VisualEffect* effect) {
    if (effect) {
        performanceSelectedEffect->copy(*effect);
        // Forced on after the copy, whatever the copied effect's own state.
        performanceSelectedEffect->setEnabled(true);
        return;
    }
    performanceSelectedEffect->setEnabled(false);
    // Clears all MaxParams slots, names included, so no value of the previous effect remains.
    for (int i = 0; i < VisualEffect::MaxParams; ++i) {
        performanceSelectedEffect->setParam(i, 0);
        performanceSelectedEffect->setParamName(i, "");
    }
}

void Application::setControlMappableComponentMappings(ControlMappableComponentMappings mappings) {
    // The parameter is a by-value copy; swapping moves it in, and the old mappings are destroyed
    // with the parameter on return.
    std::swap(componentMappings, mappings);
}

void Application::addCue(Sequence* sequence) {
    if (!sequence) {
        Trace::Instance().UserError("Null pointer in 'push_back()'");
        return;
    }
    // From here the list owns the sequence, which is deleted when it is erased or when the
    // Application is destroyed.
    sequences.emplace_back(sequence);
}

void Application::addEffect(VisualEffect* effect) {
    if (!effect) {
        Trace::Instance().UserError("Null pointer in 'push_back()'");
        return;
    }
    effects.emplace_back(effect);
}

void Application::addColor(led::RGBColor* color) {
    if (!color) {
        Trace::Instance().UserError("Null pointer in 'push_back()'");
        return;
    }
    colors.emplace_back(color);
}

bool Application::activateSequenceName(const std::string& name) {
    if (sequences.empty()) {
        return false;
    }
    Sequence* named = getSequenceByName(name);
    // An unknown name falls back to the first sequence and still returns true: with A and B,
    // activating "X" makes A the programming cue.
    programmingCue = named ? named : sequences.front().get();
    return true;
}

// Linear search; when names repeat, the first in list order wins.
Sequence* Application::getSequenceByName(const std::string& name) const {
    for (const auto& sequence : sequences) {
        if (sequence->getName() == name) {
            return sequence.get();
        }
    }
    return nullptr;
}

std::vector<std::string> Application::getCueNames() const {
    std::vector<std::string> names;
    names.reserve(sequences.size());
    for (const auto& sequence : sequences) {
        names.push_back(sequence->getName());
    }
    return names;
}

bool Application::deleteActiveSequence() {
    // Matched by pointer; a programming cue that is null or not in the list gives false and
    // changes nothing.
    auto it = std::find_if(sequences.begin(), sequences.end(),
                           [this](const auto& sequence) { return sequence.get() == programmingCue; });
    if (it == sequences.end()) {
        return false;
    }
    // The index is taken before erase invalidates the iterator, to pick the neighbour afterwards.
    std::size_t position = static_cast<std::size_t>(it - sequences.begin());
    // The decks must not keep a pointer to the deleted sequence.
    for (unsigned short bank = 0; bank < DeckCellSequenceMappings::Banks; ++bank) {
        for (unsigned short cell = 0; cell < DeckCellSequenceMappings::Cells; ++cell) {
            if (deckCellSequenceMappings.getMappedSequence(bank, cell) == programmingCue) {
                deckCellSequenceMappings.mapSequence(bank, cell, nullptr);
            }
        }
    }
    // Removed from the unreadable-sequence record before erase destroys the sequence.
    unreadableSequences.forget(programmingCue);
    sequences.erase(it);
    // With A, B, C, deleting B (position 1) makes A the programming cue. Deleting A (position 0)
    // makes the new front B the programming cue. Deleting the only sequence leaves it null.
    if (sequences.empty()) {
        programmingCue = nullptr;
    } else if (position > 0) {
        programmingCue = sequences[position - 1].get();
    } else {
        programmingCue = sequences.front().get();
    }
    return true;
}

void Application::setSequencesUsingZoneUpdated(long long zoneId) {
    for (const auto& sequence : sequences) {
        if (sequence->usesZone(zoneId)) {
            sequence->setUpdated(true);
        }
    }
}

VisualEffect* Application::getEffect(const std::string& name) const {
    for (const auto& effect : effects) {
        if (effect->getName() == name) {
            return effect.get();
        }
    }
    return nullptr;
}

VisualEffect* Application::getEffect(int index) const {
    // Any index outside the list, negatives included, gives null.
    if (index < 0 || index >= static_cast<int>(effects.size())) {
        return nullptr;
    }
    return effects[index].get();
}

const led::RGBColor& Application::getColor(int index) const {
    // A function-local static, so the returned reference stays valid after the call.
    static const led::RGBColor white(255, 255, 255);
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        Trace::Instance().UserError("Stroboscope colour %d outside the table of %zu colours", index, colors.size());
        return white;
    }
    return *colors[index];
}

Device* Application::getMappedDevice(long long uniqueId) const {
    auto it = mappedDevices.find(uniqueId);
    return it == mappedDevices.end() ? nullptr : it->second.get();
}

void Application::addMappedDevice(Device* device) {
    if (!device) {
        Trace::Instance().UserError("Null pointer in ptr_map_adapter::insert()");
        return;
    }
    // If the id is already mapped, try_emplace leaves owned untouched, and the new device is
    // deleted here at scope end while the existing entry stays.
    std::unique_ptr<Device> owned(device);
    mappedDevices.try_emplace(owned->getUniqueId(), std::move(owned));
}

void Application::removeMappedDevice(long long uniqueId) {
    // An unknown id is ignored; a removed device is deleted.
    mappedDevices.erase(uniqueId);
}

void Application::updateMappedDevice(Device* device) {
    if (!device) {
        return;
    }
    auto it = mappedDevices.find(device->getUniqueId());
    // Passing the pointer already stored is skipped, because reset would delete the device still
    // in use.
    if (it != mappedDevices.end() && it->second.get() != device) {
        it->second.reset(device);
    }
}

void Application::clearMappedDevices() {
    mappedDevices.clear();
}

Device* Application::getMappedDeviceAt(int index) const {
    if (index < 0 || index >= getDeviceMapSize()) {
        return nullptr;
    }
    // A std::map iterates in ascending id order, so index 0 is the smallest id; advancing takes
    // time linear in the index.
    auto it = mappedDevices.begin();
    std::advance(it, index);
    return it->second.get();
}

std::vector<long long> Application::getDeviceIds() const {
    std::vector<long long> ids;
    ids.reserve(mappedDevices.size());
    for (const auto& entry : mappedDevices) {
        ids.push_back(entry.first);
    }
    return ids;
}

// Null when the id is unmapped or no matching segment exists. For a device at segment 2, offset 1
// seeks segment 3 and offset -1 seeks segment 1; absolute mode with 0 seeks segment 0.
Device* Application::findSegment(long long uniqueId, int offset, bool absolute) const {
    Device* device = getMappedDevice(uniqueId);
    if (!device) {
        return nullptr;
    }
    int wanted = absolute ? offset : device->getSegmentNumber() + offset;
    for (const auto& entry : mappedDevices) {
        const Device& other = *entry.second;
        // If two devices share an output and a segment number, the lower id wins.
        if (other.getOutputId() == device->getOutputId() && other.getSegmentNumber() == wanted) {
            return entry.second.get();
        }
    }
    return nullptr;
}

Device* Application::getNextSegment(long long uniqueId) const {
    return findSegment(uniqueId, 1, false);
}

Device* Application::getPreviousSegment(long long uniqueId) const {
    return findSegment(uniqueId, -1, false);
}

Device* Application::getFirstSegment(long long uniqueId) const {
    return findSegment(uniqueId, 0, true);
}

int Application::getSegmentStart(long long uniqueId) const {
    Device* device = getMappedDevice(uniqueId);
    if (!device) {
        return -1;
    }
    // Adds up the widths of lower-numbered segments on the same output: segments 0 and 1 of widths
    // 50 and 30 place segment 2 at 80. The device's own width is not counted.
    int start = 0;
    for (const auto& entry : mappedDevices) {
        const Device& other = *entry.second;
        if (other.getOutputId() == device->getOutputId() && other.getSegmentNumber() < device->getSegmentNumber()) {
            start += other.getDeviceWidth();
        }
    }
    return start;
}
