#ifndef LUMIVANE_PLUGIN_HEADERS_EVENTSSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_EVENTSSERVICES_H

// The 'EVNT' hardware-events service: controller events travel from the MIDI
// plug-in (and DMX input) through this table to the callbacks the program
// registers, and the program's controller feedback travels back through it to
// the MIDI plug-in. Every offset and width below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "services.h"

// One controller event as the program, the events service and the MIDI plug-in
// pass it between them.
struct controller_event {
    uint8_t value;  // velocity, controller value or DMX level
    uint8_t padding0[7];
    int64_t index;  // note or controller number 0..127, or the DMX channel counted from 0
    int32_t type;   // kControllerEventNote, kControllerEventControl or kControllerEventDmx
    int32_t padding1;
    int64_t channel;   // MIDI channel 0..15 (16: any channel, in feedback only)
    int64_t reserved;  // always 0
};

static_assert(sizeof(controller_event) == 40, "controller_event is 40 bytes");
static_assert(offsetof(controller_event, value) == 0, "controller_event::value");
static_assert(offsetof(controller_event, index) == 8, "controller_event::index");
static_assert(offsetof(controller_event, type) == 16, "controller_event::type");
static_assert(offsetof(controller_event, channel) == 24, "controller_event::channel");
static_assert(offsetof(controller_event, reserved) == 32, "controller_event::reserved");

constexpr int32_t kControllerEventNote = 1;
constexpr int32_t kControllerEventControl = 2;
// The type under which DMX input is registered and delivered.
constexpr int32_t kControllerEventDmx = 10;

// Ranges of what crosses the table; anything outside is dropped.
constexpr int kMidiDataMax = 127;
constexpr int kMidiChannelMax = 15;
constexpr int kMidiChannelAny = 16;
constexpr int kDmxChannelCount = 512;
constexpr int kDmxValueMax = 255;

// The feedback enumerations; 0 always means "undefined" (keep what is stored).
enum CellState : int32_t { StateUndefined = 0, StateOff = 1, StateOn = 2 };
enum CellPlayState : int32_t { PlayStateUndefined = 0, PlayStateRun = 1, PlayStatePause = 2 };
enum CellContent : int32_t { ContentUndefined = 0, ContentEmpty = 1, ContentOccupied = 2 };
enum CellContentType : int32_t { ContentTypeUndefined = 0, ContentTypeVideo = 1, ContentTypeParameter = 2 };

static_assert(sizeof(CellState) == 4 && sizeof(CellPlayState) == 4 && sizeof(CellContent) == 4 &&
                  sizeof(CellContentType) == 4,
              "feedback enumerations are 32-bit");

// A program callback; called on the thread that runs ProcessEvents.
typedef void (*ControllerEventCallback)(const controller_event& event, void* userData);

// Delivers the pending events to the registered callbacks on the calling thread;
// answers how many were delivered.
typedef int (*EventsProcessEventsFunc)();
// Registers the callback of one event type (the first int); the other ints are
// kept for the caller's bookkeeping, except that the DMX registration's last int
// is the universe to listen to. A null callback unregisters. Answers 0, or -1
// for a type the service does not carry or a stopped service.
typedef int (*EventsSetCallbackFunc)(ControllerEventCallback callback, int type, int a, int b, int c, int d);
// Input side, called by the MIDI plug-in on its own thread for every note-on,
// note-off (velocity 0) and control change; channel is 0..15.
typedef void (*EventsPostMIDINoteFunc)(int note, int velocity, int channel);
typedef void (*EventsPostMIDIControlFunc)(int controller, int value, int channel);
// DMX input: channel index counted from 0, level 0..255.
typedef void (*EventsPostDMXValueFunc)(int index, int value);
// After Stop no callback is called and no input is queued.
typedef void (*EventsStopFunc)();
// Controller feedback for the control named by the event (its type and index).
typedef void (*EventsUpdateCellStateFunc)(CellState state, CellPlayState playState, CellContent content,
                                          CellContentType contentType, controller_event event);

struct EventsService {
    ServiceTable head;
    EventsProcessEventsFunc ProcessEvents;
    EventsSetCallbackFunc SetMIDICallback;
    EventsSetCallbackFunc SetDMXCallback;
    EventsPostMIDINoteFunc PostMIDINote;
    EventsPostMIDIControlFunc PostMIDIControl;
    EventsPostDMXValueFunc PostDMXValue;
    EventsStopFunc Stop;
    EventsUpdateCellStateFunc UpdateCellState;
};

static_assert(sizeof(EventsService) == 0x60, "EventsService is 96 bytes");
static_assert(offsetof(EventsService, head.version) == 0x00, "EventsService version word");
static_assert(offsetof(EventsService, head.communicator) == 0x18, "EventsService communicator");
static_assert(offsetof(EventsService, ProcessEvents) == 0x20, "EventsService::ProcessEvents");
static_assert(offsetof(EventsService, SetMIDICallback) == 0x28, "EventsService::SetMIDICallback");
static_assert(offsetof(EventsService, SetDMXCallback) == 0x30, "EventsService::SetDMXCallback");
static_assert(offsetof(EventsService, PostMIDINote) == 0x38, "EventsService::PostMIDINote");
static_assert(offsetof(EventsService, PostMIDIControl) == 0x40, "EventsService::PostMIDIControl");
static_assert(offsetof(EventsService, PostDMXValue) == 0x48, "EventsService::PostDMXValue");
static_assert(offsetof(EventsService, Stop) == 0x50, "EventsService::Stop");
static_assert(offsetof(EventsService, UpdateCellState) == 0x58, "EventsService::UpdateCellState");

#endif
