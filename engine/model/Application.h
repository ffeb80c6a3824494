#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Lock.h"
#include "model/ApplicationGeometry.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/ControlMappingTypes.h"
#include "model/Deck.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/DeckID.h"
#include "model/Device.h"
#include "model/KeyMappingTemplate.h"
#include "model/RGBColor.h"
#include "model/Sequence.h"
#include "model/UnreadableSequences.h"
#include "model/VisualEffect.h"
#include "model/Zone.h"

// The one model object of the program: everything the user sets up outside the
// sequence files, for the whole run. The GUI thread writes it and the engine
// threads read the per-frame values, which are atomic. The devices are the
// exception: the device polling thread changes them too, so they have a lock.
class Application {
public:
    typedef std::map<long long, std::unique_ptr<Device>> DeviceMap;
    typedef std::vector<std::unique_ptr<Device>> DeviceList;
    typedef std::vector<std::unique_ptr<Sequence>> SequenceList;
    typedef std::vector<std::unique_ptr<led::RGBColor>> ColorList;
    typedef std::map<long long, std::unique_ptr<Zone>> ZoneMap;
    typedef std::map<long long, std::string> CustomNameMap;

    // Bounds on what the project files hold in open-ended lists, which keep
    // every file the program writes within the size its reader takes: four
    // times the zones of a large installation; a custom name for each window
    // of the full node table (512 nodes of 32 outputs); the MIDI devices of
    // many controllers over time. Readers refuse a file beyond them and
    // editing stops at them.
    static constexpr size_t MaxZones = 1024;
    static constexpr size_t MaxZoneNameBytes = 255;
    static constexpr size_t MaxCustomDeviceNames = 512 * 32;
    static constexpr size_t MaxCustomNameBytes = 64;
    static constexpr size_t MaxDisabledMidiDevices = 1024;
    typedef std::map<int, std::vector<std::string>> DevicesByManufacturerMap;
    typedef std::vector<std::unique_ptr<VisualEffect>> EffectList;
    typedef std::map<std::string, std::unique_ptr<KeyMappingTemplate>> KeyMappingTemplateMap;
    typedef std::map<long long, long long> TrellNetIdMap;

    // Tempo and frame-rate bounds: both divide time in the playback.
    static constexpr int MinBeatsPerMinute = 1;
    static constexpr int MaxBeatsPerMinute = 999;
    static constexpr int MinOutputFPS = 1;
    static constexpr int MaxOutputFPS = 1000;

    // The program's path is kept as given, not copied.
    explicit Application(const char* appPath = nullptr);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Settings.
    int getOutputFPS() const { return outputFPS.load(std::memory_order_relaxed); }
    void setOutputFPS(int fps);
    int getBeatsPerMinute() const { return beatsPerMinute.load(std::memory_order_relaxed); }
    void setBeatsPerMinute(int bpm);
    int getCellsPerBeatIndex() const { return cellsPerBeatIndex; }
    // 0..3; other values are brought into that range.
    void setCellsPerBeatIndex(int index);
    bool getSnapToGrid() const { return snapToGrid; }
    void setSnapToGrid(bool flag) { snapToGrid = flag; }
    bool getShowGrid() const { return showGrid; }
    void setShowGrid(bool flag) { showGrid = flag; }
    bool getLatchMode() const { return latchMode; }
    void setLatchMode(bool flag) { latchMode = flag; }
    bool getSequenceCellEditingMode() const { return sequenceCellEditingMode; }
    void setSequenceCellEditingMode(bool flag) { sequenceCellEditingMode = flag; }
    bool isMicOn() const { return micOn; }
    void setMicOn(bool flag) { micOn = flag; }
    bool getHideAllTooltips() const { return hideAllTooltips; }
    void setHideAllTooltips(bool flag) { hideAllTooltips = flag; }
    const std::vector<std::string>& getDisabledDevices() const { return disabledDevices; }
    void setDisabledDevices(const std::vector<std::string>& devices) { disabledDevices = devices; }
    void setMidiChannel(bool flag, int channel);
    bool isMidiChannel() const { return midiChannel; }
    int getMidiChannelValue() const { return midiChannelValue; }
    int getDeployedResourcesVersion() const { return deployedResourcesVersion; }
    void setDeployedResourcesVersion(int version) { deployedResourcesVersion = version; }
    int getDeployedKeyMappingResourcesVersion() const { return deployedKeyMappingResourcesVersion; }
    void setDeployedKeyMappingResourcesVersion(int version) { deployedKeyMappingResourcesVersion = version; }
    int getUniverse() const { return universe; }
    void setUniverse(int value) { universe = value; }
    int getSubnet() const { return subnet; }
    void setSubnet(int value) { subnet = value; }
    ControlMappingMode getControlMappingMode() const { return controlMappingMode; }
    void setControlMappingMode(ControlMappingMode mode) { controlMappingMode = mode; }
    bool getSharedMapping() const { return sharedMapping; }
    void setSharedMapping(bool flag) { sharedMapping = flag; }
    const ApplicationGeometry& getApplicationGeometry() const { return applicationGeometry; }
    void setApplicationGeometry(const ApplicationGeometry& geometry) { applicationGeometry = geometry; }

    // Paths and names.
    const char* getAppPath() const { return appPath; }
    void setAppPath(const char* path) { appPath = path; }
    const std::string& getPatternsPath() const { return patternsPath; }
    void setPatternsPath(const std::string& path) { patternsPath = path; }
    const std::string& getVideosPath() const { return videosPath; }
    void setVideosPath(const std::string& path) { videosPath = path; }
    const std::string& getProjectsLocation() const { return projectsLocation; }
    void setProjectsLocation(const std::string& path) { projectsLocation = path; }
    const std::string& getCurrentProjectName() const { return currentProjectName; }
    void setCurrentProjectName(const std::string& name) { currentProjectName = name; }

    // Performance; read by the performance output every frame.
    bool getFreeze() const { return freeze.load(std::memory_order_relaxed); }
    void setFreeze(bool flag) { freeze.store(flag, std::memory_order_relaxed); }
    bool getBlackout() const { return blackout.load(std::memory_order_relaxed); }
    void setBlackout(bool flag) { blackout.store(flag, std::memory_order_relaxed); }
    bool getGlobalEffectEnabled() const { return globalEffectEnabled.load(std::memory_order_relaxed); }
    void setGlobalEffectEnabled(bool flag) { globalEffectEnabled.store(flag, std::memory_order_relaxed); }
    std::shared_ptr<VisualEffect> getPerformanceBrightnessContrast() const { return performanceBrightnessContrast; }
    std::shared_ptr<VisualEffect> getPerformanceStrobe() const { return performanceStrobe; }
    std::shared_ptr<VisualEffect> getPerformanceSelectedEffect() const { return performanceSelectedEffect; }
    // Copy the given effect into the shared object, so every holder sees it.
    void setPerformanceBrightnessContrast(const VisualEffect* effect);
    void setPerformanceStrobe(const VisualEffect* effect);
    // Null disables the selected effect and zeroes its parameters.
    void setPerformanceSelectedEffect(const VisualEffect* effect);
    const std::vector<int>& getPerformanceIgnoreList() const { return performanceIgnoreList; }

    // Collections, edited in place by their callers.
    SequenceList& getSequences() { return sequences; }
    const SequenceList& getSequences() const { return sequences; }
    ZoneMap& getZones() { return zones; }
    CustomNameMap& getCustomNames() { return customNames; }
    DevicesByManufacturerMap& getDevicesByManufacturer() { return devicesByManufacturer; }
    std::vector<std::string>& getManufacturers() { return manufacturers; }
    DeviceList& getArtNetDevices() { return artNetDevices; }
    Zone* getDefaultZone() { return &defaultZone; }
    DeckCellSequenceMappings& getDeckCellSequenceMappings() { return deckCellSequenceMappings; }
    Deck& getDeckA() { return deckA; }
    Deck& getDeckB() { return deckB; }
    // Deck A for 0, deck B for any other value.
    Deck& getDeck(DeckID deck) { return deck == DECK_A ? deckA : deckB; }
    ControlMappableComponentMappings& getControlMappableComponentMappings() { return componentMappings; }
    void setControlMappableComponentMappings(ControlMappableComponentMappings mappings);
    KeyMappingTemplateMap& getKeyMappingTemplates() { return keyMappingTemplates; }
    TrellNetIdMap& getTrellNetIdsForUnique() { return trellNetIdsForUnique; }
    int getDeviceMapSize() const { return static_cast<int>(mappedDevices.size()); }
    // Held by whoever reads or changes the mapped devices, the Art-Net devices,
    // the custom device names or the Trell-Net id map: the device polling thread
    // applies the network's changes while the GUI thread edits and saves them.
    // Recursive; taken before any controller's own lock, never while joining a
    // thread that may need it.
    Lock& getDeviceLock() const { return deviceLock; }
    EffectList& getEffects() { return effects; }
    ColorList& getColors() { return colors; }

    // Appenders; each takes ownership. Null pointers are refused with an error.
    void addCue(Sequence* sequence);
    void addEffect(VisualEffect* effect);
    void addColor(led::RGBColor* color);

    // Sequences.
    Sequence* getProgrammingCue() const { return programmingCue; }
    void setProgrammingCue(Sequence* sequence) { programmingCue = sequence; }
    void activateSequence(Sequence* sequence) { programmingCue = sequence; }
    // The sequence of that name, else the first one, becomes the programming cue;
    // false only when there is no sequence.
    bool activateSequenceName(const std::string& name);
    Sequence* getSequenceByName(const std::string& name) const;
    // Sequences of the open project whose files could not be read, and their places.
    UnreadableSequences& getUnreadableSequences() { return unreadableSequences; }
    // The project's device file was there but could not be read: a copy of it
    // is kept before it is first written over.
    bool isDeviceFileUnread() const { return deviceFileUnread; }
    void setDeviceFileUnread(bool flag) { deviceFileUnread = flag; }
    std::vector<std::string> getCueNames() const;
    // Deletes the programming cue; the one before it (or the new first) follows.
    bool deleteActiveSequence();
    void setSequencesUsingZoneUpdated(long long zoneId);

    // Effects and colours.
    VisualEffect* getEffect(const std::string& name) const;
    VisualEffect* getEffect(int index) const;
    // An index outside the table gives white, with an error in the log.
    const led::RGBColor& getColor(int index) const;

    // Mapped devices, by unique id.
    Device* getMappedDevice(long long uniqueId) const;
    // Takes ownership; a device whose id is already mapped is deleted.
    void addMappedDevice(Device* device);
    void removeMappedDevice(long long uniqueId);
    // Replaces the device with the same unique id and takes ownership; when there
    // is none nothing happens and the caller keeps the device.
    void updateMappedDevice(Device* device);
    void clearMappedDevices();
    // Null for an index outside the map.
    Device* getMappedDeviceAt(int index) const;
    std::vector<long long> getDeviceIds() const;
    Device* getNextSegment(long long uniqueId) const;
    Device* getPreviousSegment(long long uniqueId) const;
    Device* getFirstSegment(long long uniqueId) const;
    int getSegmentStart(long long uniqueId) const;

private:
    Device* findSegment(long long uniqueId, int offset, bool absolute) const;

    bool sharedMapping;
    DeviceMap mappedDevices;
    DeviceList artNetDevices;
    SequenceList sequences;
    ColorList colors;
    ZoneMap zones;
    CustomNameMap customNames;
    DevicesByManufacturerMap devicesByManufacturer;
    std::vector<std::string> manufacturers;
    DeckCellSequenceMappings deckCellSequenceMappings;
    Deck deckA;
    Deck deckB;
    std::string patternsPath;
    std::string videosPath;
    std::atomic<int> outputFPS;
    std::atomic<int> beatsPerMinute;
    int cellsPerBeatIndex;
    bool snapToGrid;
    bool showGrid;
    bool latchMode;
    bool sequenceCellEditingMode;
    bool micOn;
    bool hideAllTooltips;
    std::vector<std::string> disabledDevices;
    bool midiChannel;
    int midiChannelValue;
    int deployedResourcesVersion;
    int deployedKeyMappingResourcesVersion;
    std::string currentProjectName;
    std::atomic<bool> freeze;
    std::atomic<bool> blackout;
    std::atomic<bool> globalEffectEnabled;
    ApplicationGeometry applicationGeometry;
    ControlMappableComponentMappings componentMappings;
    ControlMappingMode controlMappingMode;
    EffectList effects;
    std::string projectsLocation;
    const char* appPath;
    Sequence* programmingCue;
    UnreadableSequences unreadableSequences;
    bool deviceFileUnread = false;
    Zone defaultZone;
    std::shared_ptr<VisualEffect> performanceBrightnessContrast;
    std::shared_ptr<VisualEffect> performanceStrobe;
    std::shared_ptr<VisualEffect> performanceSelectedEffect;
    KeyMappingTemplateMap keyMappingTemplates;
    std::vector<int> performanceIgnoreList;
    TrellNetIdMap trellNetIdsForUnique;
    int universe;
    int subnet;
    mutable Lock deviceLock;
};
