/*
 * Declares the records and function-pointer signatures that the host and the Trell-Net plug-in
 * exchange, and gathers the functions into one table that both sides read at fixed offsets. A
 * caller passes a pointer to one of the plain records, such as TrellNetNames for GetDeviceNames or
 * TrellNetInterfaceOutputState for the output-state calls, and the callee fills or reads it. The
 * static_asserts at the end pin every size and offset. A build whose padding or pointer width
 * differs therefore fails to compile instead of misreading the table.
 */
#ifndef LUMIVANE_PLUGIN_HEADERS_TRELLNETSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_TRELLNETSERVICES_H

// The 'TRLN' service table of the Trell-Net plug-in and the records that cross
// it. Unlike the other tables it has no communicator word: its functions start
// right after the version and five reserved words. Every offset and size below
// is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "TrellNetInfo.h"
#include "bitmap.h"

// Names of one output or node: both NUL-terminated.
typedef struct TrellNetNames {
    // Each array holds at most 63 characters, since the terminating NUL shares its 64 bytes. The
    // two arrays sit back to back with no padding.
    char manufacturer[64];
    char name[64];
} TrellNetNames;

// One TrellForce node (an "interface" of the service).
typedef struct TrellNetInterfaceDecription {
    // Six uint32 fields at consecutive 4-byte offsets, filled through
    // GetInterfaceOutputDescription for one interface index.
    uint32_t nodeId;
    uint32_t manufacturerId;
    uint32_t numOutputs;
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t interfaceType;
} TrellNetInterfaceDecription;

// Filled through GetInterfaceFormatMainDescription. The record for a single format comes from
// GetInterfaceFormatIndexDescription, which takes an index beside the interface.
typedef struct TrellNetInterfaceFormat {
    uint32_t numFormats;
    uint32_t groupSize;
} TrellNetInterfaceFormat;

// formatId uses the same byte order as fourCharCode in com.h, so the characters ABCD give
// 0x41424344. The 64-byte description follows it directly, which makes the record 68 bytes.
typedef struct TrellNetInterfaceFormatDesciption {
    uint32_t formatId;  // four ASCII characters read as a big-endian number
    char description[64];
} TrellNetInterfaceFormatDesciption;

// Read with GetInterfaceOutputIndexState and written with SetInterfaceOutputIndexState. Both take
// the same interface and output indices along with this record.
typedef struct TrellNetInterfaceOutputState {
    uint32_t state;  // 1 when the node reports short circuits or dropped frames
    // width and height both count LEDs, so an output of 32 by 8 spans 256 LEDs.
    uint32_t width;  // LEDs
    uint32_t height;
    uint32_t meanPower;
    uint32_t peakPower;
    uint32_t formatId;
    // Holds at most 15 characters plus the NUL. It ends at byte 40, so the record has no tail
    // padding.
    char stateDescription[16];
} TrellNetInterfaceOutputState;

// Outputs a TrellForce node has at most.
constexpr int kTrellNetMaxNodeOutputs = 32;

// Every entry type uses only ints, C strings and pointers to the records in this header or
// bitmap.h, so each side needs only these headers to call the other.
typedef void (*TrellNetStartFunc)();
typedef void (*TrellNetStopFunc)();
typedef void (*TrellNetSendBitMapFunc)(CBitMap* frame);
typedef int (*TrellNetGetIntFunc)();
// Shared by ReadTrellNetInfo and UpdateTrellNetInfo: both take an output index and a TrellNetInfo
// record.
typedef int (*TrellNetInfoFunc)(int output, TrellNetInfo* info);
typedef int (*TrellNetPathFunc)(const char* path);
typedef const char* (*TrellNetGetIPAddressFunc)(int output);
// Shared by GetDeviceNames and GetInterfaceNames, each filling a TrellNetNames for the given
// index.
typedef int (*TrellNetGetNamesFunc)(int index, TrellNetNames* names);
typedef int (*TrellNetOutputIntFunc)(int output);
// The output index comes first and the new count second.
typedef int (*TrellNetSetNumOfOutputsFunc)(int output, int count);
typedef void (*TrellNetOutputVoidFunc)(int output);
typedef void (*TrellNetVoidFunc)();
typedef void (*TrellNetSetSelectionModeFunc)(int mode);
// The interface calls take the interface index first; the format-index and output-state calls add
// a second index after it.
typedef int (*TrellNetInterfaceDescriptionFunc)(int iface, TrellNetInterfaceDecription* description);
typedef int (*TrellNetInterfaceFormatFunc)(int iface, TrellNetInterfaceFormat* format);
typedef int (*TrellNetInterfaceFormatIndexFunc)(int iface, int index, TrellNetInterfaceFormatDesciption* format);
typedef int (*TrellNetInterfaceOutputStateFunc)(int iface, int output, TrellNetInterfaceOutputState* state);
typedef int (*TrellNetSplitDeviceFunc)(int output, int at);

// The fields must stay in this order, because each side finds a function only by its offset, as
// checked below.
typedef struct TrellNetService {
    // Expected to equal kTrellNetServiceVersion.
    int32_t version;  // 0x00010000
    // The version and five reserved words take 4 + 5 × 4 = 24 bytes. Start therefore lands at
    // 0x18, an 8-byte boundary, with no padding before it.
    int32_t reserved[5];
    TrellNetStartFunc Start;
    TrellNetStopFunc Stop;
    TrellNetSendBitMapFunc SendBitMapToPanels;
    // GetNumOutputs takes no argument, unlike GetNumOfOutputs, which takes an output index. They
    // are separate entries at 0x30 and 0x78.
    TrellNetGetIntFunc GetNumOutputs;
    TrellNetInfoFunc ReadTrellNetInfo;
    TrellNetInfoFunc UpdateTrellNetInfo;
    TrellNetPathFunc LoadMapping;
    // GetOutputWidth and GetOutputHeight take no argument either.
    TrellNetGetIntFunc GetOutputWidth;
    TrellNetGetIntFunc GetOutputHeight;
    TrellNetPathFunc SaveMapping;
    TrellNetGetIPAddressFunc GetIPAddress;
    TrellNetGetNamesFunc GetDeviceNames;
    TrellNetOutputIntFunc GetNumOfOutputs;
    TrellNetSetNumOfOutputsFunc SetNumOfOutputs;
    // SelectDeviceOutput, AddSelectDeviceOutput and UnselectDeviceOutput share one signature, an
    // output index with no return value. UnselectDevicesOutputs takes no argument.
    TrellNetOutputVoidFunc SelectDeviceOutput;
    TrellNetOutputVoidFunc AddSelectDeviceOutput;
    TrellNetOutputVoidFunc UnselectDeviceOutput;
    TrellNetVoidFunc UnselectDevicesOutputs;
    TrellNetOutputIntFunc IsOutputSelected;
    TrellNetGetIntFunc UpdateSelectionBlinkCounters;
    TrellNetOutputIntFunc IsDeviceAlive;
    TrellNetSetSelectionModeFunc SetSelectionMode;
    TrellNetVoidFunc ClearDeviceList;
    TrellNetGetIntFunc GetNumInterfaces;
    TrellNetGetNamesFunc GetInterfaceNames;
    TrellNetInterfaceDescriptionFunc GetInterfaceOutputDescription;
    TrellNetInterfaceFormatFunc GetInterfaceFormatMainDescription;
    TrellNetInterfaceFormatIndexFunc GetInterfaceFormatIndexDescription;
    // Set and Get of the output state share one type, so swapping the two entries would still
    // compile. Only their offsets tell them apart.
    TrellNetInterfaceOutputStateFunc SetInterfaceOutputIndexState;
    TrellNetInterfaceOutputStateFunc GetInterfaceOutputIndexState;
    TrellNetSplitDeviceFunc SplitDevice;
    // The last of the 32 entries, at 0x110.
    TrellNetGetIntFunc TrellNetServerState;
} TrellNetService;

constexpr int32_t kTrellNetServiceVersion = 0x00010000;

// Each record is checked member by member, so reordering or resizing a field breaks the build
// here.
static_assert(sizeof(TrellNetNames) == 128, "TrellNetNames is 128 bytes");
static_assert(offsetof(TrellNetNames, manufacturer) == 0, "TrellNetNames::manufacturer");
static_assert(offsetof(TrellNetNames, name) == 64, "TrellNetNames::name");
static_assert(sizeof(TrellNetInterfaceDecription) == 24, "TrellNetInterfaceDecription is six uint32");
static_assert(offsetof(TrellNetInterfaceDecription, nodeId) == 0, "TrellNetInterfaceDecription::nodeId");
static_assert(offsetof(TrellNetInterfaceDecription, manufacturerId) == 4, "TrellNetInterfaceDecription::manufacturerId");
static_assert(offsetof(TrellNetInterfaceDecription, numOutputs) == 8, "TrellNetInterfaceDecription::numOutputs");
static_assert(offsetof(TrellNetInterfaceDecription, majorVersion) == 12, "TrellNetInterfaceDecription::majorVersion");
static_assert(offsetof(TrellNetInterfaceDecription, minorVersion) == 16, "TrellNetInterfaceDecription::minorVersion");
static_assert(offsetof(TrellNetInterfaceDecription, interfaceType) == 20, "TrellNetInterfaceDecription::interfaceType");
static_assert(sizeof(TrellNetInterfaceFormat) == 8, "TrellNetInterfaceFormat is two uint32");
static_assert(offsetof(TrellNetInterfaceFormat, numFormats) == 0, "TrellNetInterfaceFormat::numFormats");
static_assert(offsetof(TrellNetInterfaceFormat, groupSize) == 4, "TrellNetInterfaceFormat::groupSize");
static_assert(sizeof(TrellNetInterfaceFormatDesciption) == 68, "TrellNetInterfaceFormatDesciption is 68 bytes");
static_assert(offsetof(TrellNetInterfaceFormatDesciption, formatId) == 0, "TrellNetInterfaceFormatDesciption::formatId");
static_assert(offsetof(TrellNetInterfaceFormatDesciption, description) == 4,
              "TrellNetInterfaceFormatDesciption::description");
// Six uint32 words take 24 bytes, and the 16-byte description ends at 40.
static_assert(sizeof(TrellNetInterfaceOutputState) == 40, "TrellNetInterfaceOutputState is 40 bytes");
static_assert(offsetof(TrellNetInterfaceOutputState, state) == 0, "TrellNetInterfaceOutputState::state");
static_assert(offsetof(TrellNetInterfaceOutputState, width) == 4, "TrellNetInterfaceOutputState::width");
static_assert(offsetof(TrellNetInterfaceOutputState, height) == 8, "TrellNetInterfaceOutputState::height");
static_assert(offsetof(TrellNetInterfaceOutputState, meanPower) == 12, "TrellNetInterfaceOutputState::meanPower");
static_assert(offsetof(TrellNetInterfaceOutputState, peakPower) == 16, "TrellNetInterfaceOutputState::peakPower");
static_assert(offsetof(TrellNetInterfaceOutputState, formatId) == 20, "TrellNetInterfaceOutputState::formatId");
static_assert(offsetof(TrellNetInterfaceOutputState, stateDescription) == 24,
              "TrellNetInterfaceOutputState::stateDescription");

// With 8-byte function pointers, 0x18 + 32 × 8 = 24 + 256 = 280 bytes. Adding an entry means
// raising the 32 and adding its offset check.
static_assert(sizeof(TrellNetService) == 0x18 + 32 * 8, "TrellNetService is the head and 32 functions");
static_assert(offsetof(TrellNetService, version) == 0x00, "TrellNetService::version");
static_assert(offsetof(TrellNetService, reserved) == 0x04, "TrellNetService::reserved");
// From here on, each entry lies 8 bytes past the one before it.
static_assert(offsetof(TrellNetService, Start) == 0x18, "TrellNetService::Start");
static_assert(offsetof(TrellNetService, Stop) == 0x20, "TrellNetService::Stop");
static_assert(offsetof(TrellNetService, SendBitMapToPanels) == 0x28, "TrellNetService::SendBitMapToPanels");
static_assert(offsetof(TrellNetService, GetNumOutputs) == 0x30, "TrellNetService::GetNumOutputs");
static_assert(offsetof(TrellNetService, ReadTrellNetInfo) == 0x38, "TrellNetService::ReadTrellNetInfo");
static_assert(offsetof(TrellNetService, UpdateTrellNetInfo) == 0x40, "TrellNetService::UpdateTrellNetInfo");
static_assert(offsetof(TrellNetService, LoadMapping) == 0x48, "TrellNetService::LoadMapping");
static_assert(offsetof(TrellNetService, GetOutputWidth) == 0x50, "TrellNetService::GetOutputWidth");
static_assert(offsetof(TrellNetService, GetOutputHeight) == 0x58, "TrellNetService::GetOutputHeight");
static_assert(offsetof(TrellNetService, SaveMapping) == 0x60, "TrellNetService::SaveMapping");
static_assert(offsetof(TrellNetService, GetIPAddress) == 0x68, "TrellNetService::GetIPAddress");
static_assert(offsetof(TrellNetService, GetDeviceNames) == 0x70, "TrellNetService::GetDeviceNames");
static_assert(offsetof(TrellNetService, GetNumOfOutputs) == 0x78, "TrellNetService::GetNumOfOutputs");
static_assert(offsetof(TrellNetService, SetNumOfOutputs) == 0x80, "TrellNetService::SetNumOfOutputs");
static_assert(offsetof(TrellNetService, SelectDeviceOutput) == 0x88, "TrellNetService::SelectDeviceOutput");
static_assert(offsetof(TrellNetService, AddSelectDeviceOutput) == 0x90, "TrellNetService::AddSelectDeviceOutput");
static_assert(offsetof(TrellNetService, UnselectDeviceOutput) == 0x98, "TrellNetService::UnselectDeviceOutput");
static_assert(offsetof(TrellNetService, UnselectDevicesOutputs) == 0xA0, "TrellNetService::UnselectDevicesOutputs");
static_assert(offsetof(TrellNetService, IsOutputSelected) == 0xA8, "TrellNetService::IsOutputSelected");
static_assert(offsetof(TrellNetService, UpdateSelectionBlinkCounters) == 0xB0,
              "TrellNetService::UpdateSelectionBlinkCounters");
static_assert(offsetof(TrellNetService, IsDeviceAlive) == 0xB8, "TrellNetService::IsDeviceAlive");
static_assert(offsetof(TrellNetService, SetSelectionMode) == 0xC0, "TrellNetService::SetSelectionMode");
static_assert(offsetof(TrellNetService, ClearDeviceList) == 0xC8, "TrellNetService::ClearDeviceList");
static_assert(offsetof(TrellNetService, GetNumInterfaces) == 0xD0, "TrellNetService::GetNumInterfaces");
static_assert(offsetof(TrellNetService, GetInterfaceNames) == 0xD8, "TrellNetService::GetInterfaceNames");
static_assert(offsetof(TrellNetService, GetInterfaceOutputDescription) == 0xE0,
              "TrellNetService::GetInterfaceOutputDescription");
static_assert(offsetof(TrellNetService, GetInterfaceFormatMainDescription) == 0xE8,
              "TrellNetService::GetInterfaceFormatMainDescription");
static_assert(offsetof(TrellNetService, GetInterfaceFormatIndexDescription) == 0xF0,
              "TrellNetService::GetInterfaceFormatIndexDescription");
static_assert(offsetof(TrellNetService, SetInterfaceOutputIndexState) == 0xF8,
              "TrellNetService::SetInterfaceOutputIndexState");
static_assert(offsetof(TrellNetService, GetInterfaceOutputIndexState) == 0x100,
              "TrellNetService::GetInterfaceOutputIndexState");
static_assert(offsetof(TrellNetService, SplitDevice) == 0x108, "TrellNetService::SplitDevice");
// 0x110 + 8 = 0x118, which is 280, matching the size check above.
static_assert(offsetof(TrellNetService, TrellNetServerState) == 0x110, "TrellNetService::TrellNetServerState");

#endif
