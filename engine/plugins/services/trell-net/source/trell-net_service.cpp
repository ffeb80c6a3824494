// Entry of the Trell-Net plug-in and its 'TRLN' service table. Every table
// function forwards to the one server and answers a fixed value while there is
// none. The host serialises every call (its wrapper holds one lock).

#include <dlfcn.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <string>
#include <vector>

#include "PluginEntry.h"
#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetServer.h"
#include "Server/stats/statistics.h"
#include "Server/time/SimpleTimer.h"
#include "TrellNetServices.h"
#include "log/TrellNetLog.h"
#include "services.h"

namespace {

// The table is shared with the entry helper, which writes the common head
// (version and communicator words) before the plug-in's own initialisation
// fills the functions over it.
union ServiceTableStorage {
    ServiceTable head;
    TrellNetService table;
};
// Zero-initialised, so every function slot is null until initTrellNet runs InitEmptyService.
ServiceTableStorage gEmptyServices = {};

// Null before Start and after Stop; every table function checks it before use.
TrellServer* gServer = nullptr;
// The output size last taken from a mapping's globals or from a frame; it starts at 256 by 192 and
// is what GetOutputWidth and GetOutputHeight report.
int gBufferWidth = 256;
int gBufferHeight = 192;
// Monotonic microseconds after which the next discovery goes out.
int64_t gNextDiscoveryTime = 0;
// One discovery cycle; LUMIVANE_TRELLNET_CYCLE_MS shortens it for test runs.
int64_t gCyclePeriod = 3000000;
// SendBitMapToPanels feeds variable 0 with each frame's processing time and variable 1 with the
// gap between frame starts.
Statistics* gStatistics = nullptr;
// Zero means no frame yet, so the first frame records no interval.
int64_t gLastSentToPanelTime = 0;
int64_t gBiggestDeltaTime = 0;
int gFrameCount = 0;

// A 512-byte buffer allocated by InitMapping; Start loads the mapping from it when it holds a
// path.
char* gMappingFile = nullptr;

// A mapping file that is there but could not be read holds the user's work in a
// form this server cannot take: it is not written over until the mapping is
// edited, and then a copy of it is kept beside the new one.
std::string gUnreadableMapping;
// Set by every entry that changes the mapping and cleared by each load; only once it is set may an
// unreadable file be written over.
bool gMappingEdited = false;
// Keeps the "not written" line to one per load.
bool gUnwrittenReported = false;

// Examples: "50" gives 100,000 µs, "5000" gives 3,000,000 µs, and text strtol cannot read gives 0,
// which is raised to 100 ms; unset or empty keeps 3 s.
int64_t cyclePeriodFromEnvironment() {
    const char* text = getenv("LUMIVANE_TRELLNET_CYCLE_MS");
    if (!text || !text[0]) return 3000000;
    const long ms = strtol(text, nullptr, 10);
    return (ms < 100 ? 100 : ms > 3000 ? 3000 : ms) * 1000L;
}

// The loader hands these the context it was given: gServer when a mapping is loaded through the
// server, null from InitMapping, where only the size is kept.
void LoaderGlobalsCallback(void* context, const TrellMappingGlobals& globals) {
    gBufferWidth = globals.width;
    gBufferHeight = globals.height;
    if (context) static_cast<TrellServer*>(context)->setMappingGlobals(globals);
}

void LoaderDeviceCallback(void* context, const TrellDeviceSetUp& setup) {
    if (context) static_cast<TrellServer*>(context)->addDeviceFromXML(setup);
}

void LoaderInterfaceCallback(void* context, const TrellInterfaceSetUp& setup) {
    if (context) static_cast<TrellServer*>(context)->addInterfaceFromXML(setup);
}

void mappingEdited() { gMappingEdited = true; }

int loadMappingFile(const char* path) {
    const int result =
        ::LoadMapping(LoaderGlobalsCallback, LoaderDeviceCallback, nullptr, LoaderInterfaceCallback, path, gServer);
    struct stat status;
    // Reset on every load so the state of an older file does not carry over to this one.
    gMappingEdited = false;
    gUnwrittenReported = false;
    gUnreadableMapping.clear();
    // A failed load of a file that exists marks it unreadable; a missing file leaves nothing to
    // protect.
    if (result != 0 && stat(path, &status) == 0) {
        gUnreadableMapping = path;
        TrellNetLog("Mapping file %s could not be read: it stays as it is until the mapping is edited\n", path);
    }
    return result;
}

int saveMappingFile(TrellServer* server, const char* path) {
    // The guard covers only the same path that failed to load; saving to any other path goes
    // ahead.
    if (!gUnreadableMapping.empty() && gUnreadableMapping == path) {
        if (!gMappingEdited) {
            if (!gUnwrittenReported)
                TrellNetLog("Mapping file %s not written: it could not be read and the mapping is unchanged\n", path);
            gUnwrittenReported = true;
            // Reports success so callers carry on, though nothing was written.
            return 0;
        }
        // The copy must succeed before the file is replaced; otherwise nothing is written and -1
        // is returned.
        if (KeepMappingFileCopy(path) != 0) return -1;
        // Cleared so later saves write straight through.
        gUnreadableMapping.clear();
    }
    return ::SaveMapping(server, path);
}

void SetMappingEventCallBack(TrellNotificationHeader* header) {
    // Needs the notifying server and a mapping path set by InitMapping.
    if (!header || !header->server || !gMappingFile || !gMappingFile[0]) return;
    TrellNetLog("Saving Mapping\n");
    // The mapping another server sent replaces this one's.
    mappingEdited();
    // Saves through the server named in the notification, not gServer.
    saveMappingFile(header->server, gMappingFile);
}

// The package nodes are updated with, from the installation's resource folder
// (found from this library's own path); none there, none offered.
void loadFirmwarePackage(TrellServer& server) {
    Dl_info info{};
    // Looking up this function's own address yields the path of the library file that holds it.
    if (!dladdr(reinterpret_cast<void*>(&loadFirmwarePackage), &info) || !info.dli_fname) return;
    const std::string folder = TrellNetResourceFolder(info.dli_fname);
    TrellForceFirmwarePackage package;
    // The package is set only when it loaded.
    if (TrellForceFirmwareLoad(folder.c_str(), package)) server.setFirmwarePackage(std::move(package));
}

void Start() {
    char path[1024];
    // The log opens before the already-running check, so a repeated Start still writes its line.
    if (TrellNetLogPath(path, sizeof path)) TrellNetStartLog(path);
    TrellNetLog("Trell-Net start...\n");
    // A second Start while a server runs does nothing more.
    if (gServer) return;
    char preferences[1024];
    // With no preferences folder the server gets an empty string.
    if (!TrellNetPreferencesFolder(preferences, sizeof preferences)) preferences[0] = 0;
    // nothrow: a failed allocation leaves gServer null, and every entry then answers its fixed
    // value.
    gServer = new (std::nothrow) TrellServer(preferences);
    if (!gServer) return;
    gServer->setServerName("Trelt-Net Server");
    loadFirmwarePackage(*gServer);
    gCyclePeriod = cyclePeriodFromEnvironment();
    // Half a cycle: with the default 3,000,000 µs the delay is 1,500,000 µs.
    gServer->setDiscoveryForwardDelay(gCyclePeriod / 2);
    TrellNotificationHeader header{};
    header.filter_id = 1005;
    // SetMappingEventCallBack then saves any mapping that arrives from another server.
    gServer->getServerPool().addNotification(SetMappingEventCallBack, header);
    // Loaded only after the server is set up, because the loader callbacks apply each entry to
    // gServer.
    if (gMappingFile && gMappingFile[0]) {
        TrellNetLog("Trell-Net initializing mapping with file %s\n", gMappingFile);
        loadMappingFile(gMappingFile);
    }
    // Kept if it already exists; Stop deletes it, so each fresh start builds it again.
    if (!gStatistics) {
        gStatistics = new (std::nothrow) Statistics();
        if (gStatistics) {
            gStatistics->addVariable("Processing Time");
            gStatistics->addVariable("global FPS");
        }
    }
    gFrameCount = 0;
    gLastSentToPanelTime = 0;
    // The first frame after now sends a discovery at once.
    gNextDiscoveryTime = SimpleTimer::now();
}

void Stop() {
    TrellNetLog("Trell-Net stop...\n");
    if (gServer) {
        gServer->getServerPool().sendQuitMessage();
        TrellNetFlushLog();
        delete gServer;
        gServer = nullptr;
    }
    // Made again by the next start.
    delete gStatistics;
    gStatistics = nullptr;
    // The log closes last, so lines written during server teardown still reach the file.
    TrellNetStopLog();
}

void SendBitMapToPanels(CBitMap* frame) {
    const int64_t start = SimpleTimer::now();
    // Interval samples start from the second frame.
    if (gStatistics && gLastSentToPanelTime != 0) gStatistics->addSample(1, (long long)(start - gLastSentToPanelTime));
    if (gLastSentToPanelTime != 0 && start - gLastSentToPanelTime > gBiggestDeltaTime)
        gBiggestDeltaTime = start - gLastSentToPanelTime;
    gLastSentToPanelTime = start;
    // Without a server, frames are still timed and counted.
    if (!gServer) {
        ++gFrameCount;
        return;
    }
    // Each frame either sends a discovery or drains replies, never both. Example with a 3 s cycle:
    // due at 10 s, a frame at 10.2 s sends and the next falls due at 13 s; after a pause, a frame
    // at 20 s moves it to 23 s.
    if (start > gNextDiscoveryTime) {
        gServer->sendDiscoveryMessage();
        gNextDiscoveryTime += gCyclePeriod;
        // After a long pause the cycles restart from now instead of catching up.
        if (gNextDiscoveryTime < start) gNextDiscoveryTime = start + gCyclePeriod;
    } else {
        // Bounded: a flood of datagrams cannot hold the frame call.
        for (int round = 0; round < 1000 && gServer->readOneBroadcastReply(); ++round) {
        }
    }
    // Device messages are read on every frame, whether or not a discovery went out.
    gServer->readDevicesMessages();
    if (frame) {
        const int width = frame->bounds.right - frame->bounds.left;
        const int height = frame->bounds.bottom - frame->bounds.top;
        // Empty or inverted bounds leave the size and devices as they were, but the frame is still
        // counted.
        if (width > 0 && height > 0) {
            gBufferWidth = width;
            gBufferHeight = height;
            gServer->setMappingGlobals({width, height, 0});
            gServer->updateDevices(frame);
        }
    }
    ++gFrameCount;
    gServer->idleInterServerCommunications();
    if (!gStatistics || !gServer) return;
    // The processing time runs from the frame's start to here: discovery or replies, device reads,
    // the device update and inter-server work.
    const int64_t duration = SimpleTimer::now() - start;
    // A zero duration adds no sample, but the frame is still counted.
    if (duration != 0) gStatistics->addSample(0, (long long)duration);
    gStatistics->incSampleCount();
    // Every 100th counted frame recomputes the statistics; the line is logged only when the server
    // is verbose and the line could be built.
    if (gStatistics->getSampleCount() % 100 == 0) {
        gStatistics->updateStats();
        char line[512];
        if (gServer->verbose() && TrellNetStatisticsLine(*gStatistics, line, sizeof line)) TrellNetLog("%s", line);
    }
}

int GetNumOutputs() { return gServer ? gServer->getNumOutputs() : 0; }

// Valid outputs run from 0 to one below getNumOutputs.
bool knownOutput(int output) { return gServer && output >= 0 && output < gServer->getNumOutputs(); }

int ReadTrellNetInfo(int output, TrellNetInfo* info) {
    if (!info || !knownOutput(output)) return -1;
    // The refusal is logged on every call for such an output.
    if (!gServer->outputUniqueIdFits(output)) {
        TrellNetLog("Trell-Net output %d not reported: its ids do not fit a unique id\n", output);
        return -1;
    }
    TrellDeviceSetUp s;
    // setDeviceOutputPosition fills s with the output's current set-up; a non-zero result leaves
    // info untouched.
    if (gServer->setDeviceOutputPosition(output, s) != 0) return -1;
    // Zeroed so that fields not set below read as 0.
    memset(info, 0, sizeof *info);
    info->sizeX = s.width;
    info->sizeY = s.height;
    info->centerX = s.center_x;
    info->centerY = s.center_y;
    info->rotation = s.rotation;
    info->flipVertical = s.vertical_flip;
    info->flipHorizontal = s.horizontal_flip;
    info->trellNetId = gServer->getDeviceOutputTrellNetID(output);
    info->manufacturerId = gServer->getOutputManufacturerID(output);
    info->outputId = gServer->getDeviceOutputID(output);
    info->outputNumber = s.output;
    info->segmentNumber = s.segment;
    int w = 0, h = 0;
    gServer->getOutputDeviceSize(output, w, h);
    // When the server knows no device size, the mapping's pixel size is reported instead.
    if (w == 0 && h == 0) {
        w = s.pixel_width;
        h = s.pixel_height;
    }
    info->deviceWidth = w;
    info->deviceHeight = h;
    info->uniqueId = gServer->getOutputUniqueID(output);
    return 0;
}

int UpdateTrellNetInfo(int output, TrellNetInfo* info) {
    if (!info || !knownOutput(output)) return -1;
    TrellDeviceSetUp s;
    // Read, change, write back: fields TrellNetInfo does not carry, such as the segment, keep the
    // server's values.
    if (gServer->setDeviceOutputPosition(output, s) != 0) return -1;
    s.width = info->sizeX;
    s.height = info->sizeY;
    s.center_x = info->centerX;
    s.center_y = info->centerY;
    s.rotation = info->rotation;
    s.vertical_flip = info->flipVertical;
    s.horizontal_flip = info->flipHorizontal;
    s.device_id = (int32_t)info->trellNetId;
    s.manufacturer_id = (int32_t)info->manufacturerId;
    s.output = info->outputNumber;
    s.pixel_width = info->deviceWidth;
    s.pixel_height = info->deviceHeight;
    // getDeviceOutputPosition takes the edited s back into the server.
    gServer->getDeviceOutputPosition(output, s);
    mappingEdited();
    // The output's window is recomputed from the new set-up.
    gServer->calcOutputWindowFromXMLDatas(output);
    return 0;
}

int LoadMapping(const char* path) {
    if (!gServer || !path) return -1;
    // The file's templates are not taken: templates come only from another server.
    return loadMappingFile(path);
}

int SaveMapping(const char* path) {
    if (!gServer || !path) return -1;
    // Goes through the guard that protects an unreadable mapping file.
    return saveMappingFile(gServer, path);
}

int GetOutputWidth() { return gBufferWidth; }
int GetOutputHeight() { return gBufferHeight; }

// Null without a server.
const char* GetIPAddress(int output) { return gServer ? gServer->getOutputSourceAddress(output) : nullptr; }

int GetDeviceNames(int output, TrellNetNames* names) {
    if (!names || !gServer) return -1;
    // Zeroed first, so fields the getters leave alone read as empty text.
    memset(names, 0, sizeof *names);
    gServer->getDeviceOutputManufacturerString(output, names->manufacturer, sizeof names->manufacturer);
    gServer->getDeviceOutputName(output, names->name, sizeof names->name);
    return 0;
}

int GetNumOfOutputs(int output) { return gServer ? gServer->getNumOfOutputs(output) : 0; }
int SetNumOfOutputs(int output, int count) {
    if (!gServer) return 0;
    // Marks the mapping edited only for a known output, but forwards any index.
    if (knownOutput(output)) mappingEdited();
    return gServer->setNumOfOutputs(output, count);
}

void SelectDeviceOutput(int output) {
    if (gServer) gServer->selectDeviceOutput(output);
}
void AddSelectDeviceOutput(int output) {
    if (gServer) gServer->addSelectDeviceOutput(output);
}
void UnselectDeviceOutput(int output) {
    if (gServer) gServer->unselectDeviceOutput(output);
}
void UnselectDevicesOutputs() {
    if (gServer) gServer->unselectDevicesOutputs();
}
int IsOutputSelected(int output) { return gServer ? gServer->isOutputSelected(output) : 0; }
int UpdateSelectionBlinkCounters() { return gServer ? gServer->updateSelectionBlinkCounters() : 0; }
int IsDeviceAlive(int output) { return gServer ? gServer->isDeviceOutputAlive(output) : 0; }
void SetSelectionMode(int mode) {
    if (gServer) gServer->setSelectionMode(mode);
}
void ClearDeviceList() {
    if (gServer) gServer->clearDevices();
}
int GetNumInterfaces() { return gServer ? gServer->getNumInterfaces() : 0; }

int GetInterfaceNames(int iface, TrellNetNames* names) {
    if (!names || !gServer) return -1;
    memset(names, 0, sizeof *names);
    gServer->getInterfaceManufacturerString(iface, names->manufacturer, sizeof names->manufacturer);
    gServer->getInterfaceName(iface, names->name, sizeof names->name);
    return 0;
}

int GetInterfaceOutputDescription(int iface, TrellNetInterfaceDecription* description) {
    if (!gServer || !description) return -1;
    // Filled in a local copy, so *description changes only on success.
    TrellNetInterfaceDecription d{};
    if (gServer->getInterfaceOutputDescription(iface, d.manufacturerId, d.nodeId, d.numOutputs, d.majorVersion,
                                               d.minorVersion, d.interfaceType) != 0)
        return -1;
    *description = d;
    return 0;
}

int GetInterfaceFormatMainDescription(int iface, TrellNetInterfaceFormat* format) {
    if (!gServer || !format) return -1;
    TrellNetInterfaceFormat f{};
    if (gServer->getInterfaceFormatDescription(iface, f.numFormats, f.groupSize) != 0) return -1;
    *format = f;
    return 0;
}

int GetInterfaceFormatIndexDescription(int iface, int index, TrellNetInterfaceFormatDesciption* format) {
    if (!gServer || !format) return -1;
    TrellNetInterfaceFormatDesciption f{};
    if (gServer->getInterfaceFormatIndexDescription(iface, index, f.formatId, f.description, sizeof f.description) != 0)
        return -1;
    *format = f;
    return 0;
}

int SetInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) {
    // A negative output is refused before the cast, where it would become a huge unsigned index.
    if (!gServer || !state || output < 0) return -1;
    const int result = gServer->setInterfaceOutputIndexState(iface, (uint32_t)output, state->width, state->height,
                                                             state->formatId);
    // Only a successful change marks the mapping edited.
    if (result == 0) mappingEdited();
    return result;
}

int GetInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) {
    if (!gServer || !state || output < 0) return -1;
    TrellNetInterfaceOutputState s{};
    if (gServer->getInterfaceOutputIndexState(iface, (uint32_t)output, s.width, s.height, s.formatId, s.meanPower,
                                              s.peakPower, s.state, s.stateDescription,
                                              sizeof s.stateDescription) != 0)
        return -1;
    *state = s;
    return 0;
}

int SplitDevice(int output, int at) {
    if (!gServer) return -1;
    if (!gServer->splitDevice(output, at)) return -1;
    mappingEdited();
    // Answers 1 on success, where most entries answer 0.
    return 1;
}

int TrellNetServerState() {
    if (!gServer) return 0;
    // 1 only while this server may stream and no other server is streaming.
    return gServer->streamingAllowed() && !gServer->getServerPool().areOtherServersStreaming() ? 1 : 0;
}

// Table entries wrapped by reads() only read the server, so the output list it
// builds for their lookups stays right until an entry wrapped by changes()
// runs: a full node table answers its 16,384 outputs without a walk per lookup.
template <auto Entry>
struct Wrapped;
// The specialisation takes the return and parameter types from the function pointer, so one
// template wraps every entry signature.
template <typename R, typename... A, R (*Entry)(A...)>
struct Wrapped<Entry> {
    static R reads(A... a) {
        if (gServer) gServer->keepOutputIndex(true);
        return Entry(a...);
    }
    // The index is dropped before the entry runs, even if the entry then fails.
    static R changes(A... a) {
        if (gServer) gServer->keepOutputIndex(false);
        return Entry(a...);
    }
};
#define TRELLNET_READS(name) Wrapped<name>::reads
#define TRELLNET_CHANGES(name) Wrapped<name>::changes

void InitEmptyService() {
    TrellNetService& t = gEmptyServices.table;
    t.version = kTrellNetServiceVersion;
    for (int32_t& r : t.reserved) r = 0;
    t.Start = Start;
    t.Stop = Stop;
    // Counted as a change: each frame reads device messages and updates devices.
    t.SendBitMapToPanels = TRELLNET_CHANGES(SendBitMapToPanels);
    t.GetNumOutputs = TRELLNET_READS(GetNumOutputs);
    t.ReadTrellNetInfo = TRELLNET_READS(ReadTrellNetInfo);
    t.UpdateTrellNetInfo = TRELLNET_CHANGES(UpdateTrellNetInfo);
    t.LoadMapping = TRELLNET_CHANGES(LoadMapping);
    t.GetOutputWidth = TRELLNET_READS(GetOutputWidth);
    t.GetOutputHeight = TRELLNET_READS(GetOutputHeight);
    // Wrapped as a read: it writes a file but only reads the server.
    t.SaveMapping = TRELLNET_READS(SaveMapping);
    t.GetIPAddress = TRELLNET_READS(GetIPAddress);
    t.GetDeviceNames = TRELLNET_READS(GetDeviceNames);
    t.GetNumOfOutputs = TRELLNET_READS(GetNumOfOutputs);
    t.SetNumOfOutputs = TRELLNET_CHANGES(SetNumOfOutputs);
    t.SelectDeviceOutput = TRELLNET_CHANGES(SelectDeviceOutput);
    t.AddSelectDeviceOutput = TRELLNET_CHANGES(AddSelectDeviceOutput);
    t.UnselectDeviceOutput = TRELLNET_CHANGES(UnselectDeviceOutput);
    t.UnselectDevicesOutputs = TRELLNET_CHANGES(UnselectDevicesOutputs);
    t.IsOutputSelected = TRELLNET_READS(IsOutputSelected);
    // Wrapped as a change, since it updates the server's counters.
    t.UpdateSelectionBlinkCounters = TRELLNET_CHANGES(UpdateSelectionBlinkCounters);
    t.IsDeviceAlive = TRELLNET_READS(IsDeviceAlive);
    t.SetSelectionMode = TRELLNET_CHANGES(SetSelectionMode);
    t.ClearDeviceList = TRELLNET_CHANGES(ClearDeviceList);
    t.GetNumInterfaces = TRELLNET_READS(GetNumInterfaces);
    t.GetInterfaceNames = TRELLNET_READS(GetInterfaceNames);
    t.GetInterfaceOutputDescription = TRELLNET_READS(GetInterfaceOutputDescription);
    t.GetInterfaceFormatMainDescription = TRELLNET_READS(GetInterfaceFormatMainDescription);
    t.GetInterfaceFormatIndexDescription = TRELLNET_READS(GetInterfaceFormatIndexDescription);
    t.SetInterfaceOutputIndexState = TRELLNET_CHANGES(SetInterfaceOutputIndexState);
    t.GetInterfaceOutputIndexState = TRELLNET_READS(GetInterfaceOutputIndexState);
    t.SplitDevice = TRELLNET_CHANGES(SplitDevice);
    t.TrellNetServerState = TRELLNET_READS(TrellNetServerState);
}

int initTrellNet(EffectCommunicator*) {
    InitEmptyService();
    return 0;
}

// Pairs the service id with the table head and initTrellNet, which fills the table when the
// plug-in initialises.
const ServicePluginDefinition kDefinition = {kServiceTrellNet, &gEmptyServices.head, nullptr, initTrellNet};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)

// Entry points outside the table, kept for hosts that bind them by name.
#define TRELLNET_EXPORT extern "C" __attribute__((visibility("default")))

TRELLNET_EXPORT int InitMapping(const wchar_t* path) {
    TrellNetLog("Trell-Net InitMapping\n");
    // Allocated once and reused by every later call.
    if (!gMappingFile) gMappingFile = static_cast<char*>(calloc(1, 512));
    if (!gMappingFile) return 0;
    // Cleared so a null path leaves no file name.
    gMappingFile[0] = 0;
    if (path) {
        mbstate_t state{};
        const wchar_t* from = path;
        // Converted with the current locale into at most 511 bytes; a character that cannot be
        // converted empties the name.
        const size_t n = wcsrtombs(gMappingFile, &from, 511, &state);
        if (n == (size_t)-1) gMappingFile[0] = 0;
        // wcsrtombs leaves no terminator when it stops at the limit, so the last byte is set by
        // hand.
        gMappingFile[511] = 0;
    }
    // Only the resolution is taken here; the server reads the rest when it starts.
    if (gMappingFile[0]) ::LoadMapping(LoaderGlobalsCallback, nullptr, nullptr, nullptr, gMappingFile, nullptr);
    return 0;
}

TRELLNET_EXPORT void CloseMapping() {}

TRELLNET_EXPORT void SendPixelsToPanels(unsigned char* pixels) {
    // The 32767 limit keeps the size within the int16_t bounds given to the bitmap.
    if (!pixels || gBufferWidth <= 0 || gBufferHeight <= 0 || gBufferWidth > 32767 || gBufferHeight > 32767) return;
    // Rows of 24-bit pixels, packed; the cycle runs over a 32-bit copy.
    const size_t count = (size_t)gBufferWidth * (size_t)gBufferHeight;
    std::vector<uint8_t> frame(count * 4, 0);
    // Each 3-byte pixel fills the first three bytes of a 4-byte slot, and the fourth stays 0; 256
    // by 192 gives 49,152 pixels in 196,608 bytes.
    for (size_t i = 0; i < count; ++i) memcpy(&frame[i * 4], pixels + i * 3, 3);
    CBitMap map{};
    map.data = frame.data();
    map.bitsPerPixel = 32;
    map.bounds = {0, 0, (int16_t)gBufferHeight, (int16_t)gBufferWidth};
    map.rowBytes = gBufferWidth * 4;
    const int width = gBufferWidth, height = gBufferHeight;
    // Dropped here by hand because this call bypasses the Wrapped changes path.
    if (gServer) gServer->keepOutputIndex(false);
    SendBitMapToPanels(&map);
    // The frame call sets the sizes from the frame's bounds; they are put back so the next call
    // copies with the same layout.
    gBufferWidth = width;
    gBufferHeight = height;
}

// Exported with no parameters: the count is 0 and the rest do nothing.
TRELLNET_EXPORT int GetParameterCount() { return 0; }
TRELLNET_EXPORT const char* GetParameterName() { return nullptr; }
TRELLNET_EXPORT double GetParameterDefaultValue() { return 0.0; }
TRELLNET_EXPORT void SetParameterValue() {}

// Despite the name, this hands setup to the server and marks the mapping edited; the index is
// dropped before the range check.
TRELLNET_EXPORT int GetDeviceOutputPosition(int output, const TrellDeviceSetUp& setup) {
    if (!gServer) return -1;
    gServer->keepOutputIndex(false);
    if (output < 0 || output >= gServer->getNumOutputs()) return -1;
    mappingEdited();
    return gServer->getDeviceOutputPosition(output, setup);
}

// Fills setup with the output's current set-up; it neither marks the mapping edited nor drops the
// index.
TRELLNET_EXPORT int setDeviceOutputPosition(int output, TrellDeviceSetUp& setup) {
    if (!gServer || output < 0 || output >= gServer->getNumOutputs()) return -1;
    return gServer->setDeviceOutputPosition(output, setup);
}
