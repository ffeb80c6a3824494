// The 'EVNT' service. Controller input arrives on whatever thread the MIDI
// plug-in or the DMX input calls from and waits in a bounded queue; the
// program's polling thread takes it out in ProcessEvents and calls the
// registered callbacks there, so the program handles input on one thread of
// its own. Controller feedback goes straight on to the MIDI plug-in, whose
// calls are serialised here because the plug-in holds no lock of its own.
// DMX comes from the local OLA daemon while a DMX callback is registered.

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

#include "EventsServices.h"
#include "NotebridgeServices.h"
#include "PluginEntry.h"
#if LUMIVANE_EVENTS_OLA
#include "OlaDmxInput.h"
#endif

namespace {

EventsService gEventsService;

// Input is polled every 100 ms; this holds several seconds of a busy controller.
constexpr size_t kQueueLimit = 4096;
// Rejected input is reported this many times, then silently dropped.
constexpr int kRejectReportLimit = 10;

struct InputState {
    std::mutex mutex;  // guards everything below
    std::deque<controller_event> queue;
    ControllerEventCallback noteCallback = nullptr;
    ControllerEventCallback controlCallback = nullptr;
    ControllerEventCallback dmxCallback = nullptr;
    bool stopped = false;
    bool overflowReported = false;
};

struct FeedbackState {
    std::mutex mutex;  // serialises every call into the MIDI plug-in
    Notebridge* midi = nullptr;
    bool looked = false;
};

InputState gInput;
FeedbackState gFeedback;

#if LUMIVANE_EVENTS_OLA
// Names another DMX universe than the one the program registers for.
const char* const kUniverseVariable = "LUMIVANE_DMX_UNIVERSE";
// The RPC port of the local olad, when it is not OLA's default.
const char* const kOlaPortVariable = "LUMIVANE_OLA_PORT";

struct DmxState {
    std::mutex mutex;  // guards input; the input's own thread never takes it
    std::unique_ptr<OlaDmxInput> input;

    // The input's thread must not outlive the library's code.
    ~DmxState() {
        std::lock_guard<std::mutex> guard(mutex);
        input.reset();
    }
};
#else
struct DmxState {
    std::mutex mutex;
    bool reported = false;
};
#endif

// After gInput: the DMX input's thread posts into it until it is joined.
DmxState gDmx;
// Held while callbacks run, so that Stop can wait for a delivery in progress.
// Recursive: a callback may stop the service or poll again on the same thread.
std::recursive_mutex gDeliveryMutex;
std::atomic<int> gRejected{0};

__attribute__((format(printf, 1, 2))) void reject(const char* format, ...) {
    if (gRejected.fetch_add(1) >= kRejectReportLimit) return;
    va_list arguments;
    va_start(arguments, format);
    plugin_entry::vlogf(format, arguments);
    va_end(arguments);
}

// Finds the MIDI plug-in once and makes this service the receiver of its input.
// Called with gFeedback.mutex held.
Notebridge* midiLocked() {
    if (!gFeedback.looked) {
        gFeedback.looked = true;
        gFeedback.midi = static_cast<Notebridge*>(plugin_entry::lookupService(kServiceMidi));
        if (!gFeedback.midi)
            plugin_entry::log("Events: no MIDI service; no MIDI input and no controller feedback\n");
        else if (gFeedback.midi->SetEventManager)
            gFeedback.midi->SetEventManager(&gEventsService);
    }
    return gFeedback.midi;
}

void PostDMXValue(int index, int value);

#if LUMIVANE_EVENTS_OLA
// A whole decimal number from 0 to high, nothing else around it.
bool wholeNumber(const char* text, unsigned long long high, unsigned long long* number) {
    if (!text || !*text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || value > high) return false;
    *number = value;
    return true;
}
#endif

// Joins a running DMX input; nothing reaches the queue from it afterwards.
void stopDmx() {
#if LUMIVANE_EVENTS_OLA
    std::lock_guard<std::mutex> guard(gDmx.mutex);
    gDmx.input.reset();
#endif
}

// Starts DMX input for the universe the program registered, unless the user
// names another one. A setting that is not a universe switches DMX input off
// rather than listening where the user did not ask.
void startDmx(int registeredUniverse) {
    std::lock_guard<std::mutex> guard(gDmx.mutex);
#if LUMIVANE_EVENTS_OLA
    gDmx.input.reset();
    unsigned long long universe = 0;
    const char* named = std::getenv(kUniverseVariable);
    if (named && *named) {
        if (!wholeNumber(named, UINT_MAX, &universe)) {
            plugin_entry::logf("Events: %s=\"%.40s\" is not a DMX universe (0 to %u); DMX input off\n", kUniverseVariable, named,
                    UINT_MAX);
            return;
        }
    } else if (registeredUniverse < 0) {
        plugin_entry::logf("Events: DMX universe %d is not a universe; DMX input off\n", registeredUniverse);
        return;
    } else {
        universe = static_cast<unsigned long long>(registeredUniverse);
    }
    unsigned long long port = OlaDmxInput::kDefaultPort;
    const char* portText = std::getenv(kOlaPortVariable);
    if (portText && *portText && (!wholeNumber(portText, 65535, &port) || port == 0)) {
        plugin_entry::logf("Events: %s=\"%.40s\" is not a port (1 to 65535); DMX input off\n", kOlaPortVariable, portText);
        return;
    }
    gDmx.input = std::make_unique<OlaDmxInput>(static_cast<unsigned>(universe), static_cast<uint16_t>(port),
                                               &PostDMXValue, &plugin_entry::log);
    gDmx.input->start();
#else
    (void)registeredUniverse;
    if (!gDmx.reported) {
        gDmx.reported = true;
        plugin_entry::log("Events: built without the OLA client library (libola); no DMX input\n");
    }
#endif
}

ControllerEventCallback callbackFor(int32_t type) {
    switch (type) {
    case kControllerEventNote:
        return gInput.noteCallback;
    case kControllerEventControl:
        return gInput.controlCallback;
    case kControllerEventDmx:
        return gInput.dmxCallback;
    default:
        return nullptr;
    }
}

void enqueue(const controller_event& event) {
    std::lock_guard<std::mutex> guard(gInput.mutex);
    // Input nobody listens for is not kept.
    if (gInput.stopped || !callbackFor(event.type)) return;
    if (gInput.queue.size() >= kQueueLimit) {
        if (!gInput.overflowReported) {
            gInput.overflowReported = true;
            plugin_entry::log("Events: input queue full; newest events dropped until the next poll\n");
        }
        return;
    }
    gInput.queue.push_back(event);
}

controller_event makeEvent(int32_t type, int64_t index, int value, int64_t channel) {
    controller_event event{};
    event.value = static_cast<uint8_t>(value);
    event.index = index;
    event.type = type;
    event.channel = channel;
    event.reserved = 0;
    return event;
}

bool midiInRange(int number, int value, int channel) {
    return number >= 0 && number <= kMidiDataMax && value >= 0 && value <= kMidiDataMax && channel >= 0 &&
           channel <= kMidiChannelMax;
}

// ---- table entries ----

int ProcessEvents() {
    std::lock_guard<std::recursive_mutex> delivering(gDeliveryMutex);
    std::deque<controller_event> batch;
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        if (gInput.stopped) return 0;
        batch.swap(gInput.queue);
        gInput.overflowReported = false;
    }
    int delivered = 0;
    for (const controller_event& event : batch) {
        ControllerEventCallback callback;
        {
            std::lock_guard<std::mutex> guard(gInput.mutex);
            if (gInput.stopped) break;
            callback = callbackFor(event.type);
        }
        // Called without any lock but the delivery one: callbacks post into the
        // program, whose listeners may call back into this service.
        if (callback) {
            callback(event, nullptr);
            ++delivered;
        }
    }
    return delivered;
}

int SetMIDICallback(ControllerEventCallback callback, int type, int, int, int, int) {
    if (type != kControllerEventNote && type != kControllerEventControl) return -1;
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        if (gInput.stopped) return -1;
        (type == kControllerEventNote ? gInput.noteCallback : gInput.controlCallback) = callback;
    }
    // The program listens from now on: have the MIDI plug-in deliver to us.
    std::lock_guard<std::mutex> guard(gFeedback.mutex);
    midiLocked();
    return 0;
}

// DMX input is delivered with the type kControllerEventDmx whatever type is
// given; the last argument is the universe to listen to.
int SetDMXCallback(ControllerEventCallback callback, int, int, int, int, int universe) {
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        if (gInput.stopped) return -1;
        gInput.dmxCallback = callback;
    }
    // Outside the input lock: a running input may be waiting for it while it is joined.
    if (callback)
        startDmx(universe);
    else
        stopDmx();
    return 0;
}

void PostMIDINote(int note, int velocity, int channel) {
    if (!midiInRange(note, velocity, channel)) {
        reject("Events: MIDI note out of range dropped (note %d, velocity %d, channel %d)\n", note, velocity, channel);
        return;
    }
    enqueue(makeEvent(kControllerEventNote, note, velocity, channel));
}

void PostMIDIControl(int controller, int value, int channel) {
    if (!midiInRange(controller, value, channel)) {
        reject("Events: MIDI control change out of range dropped (controller %d, value %d, channel %d)\n",
               controller, value, channel);
        return;
    }
    enqueue(makeEvent(kControllerEventControl, controller, value, channel));
}

void PostDMXValue(int index, int value) {
    if (index < 0 || index >= kDmxChannelCount || value < 0 || value > kDmxValueMax) {
        reject("Events: DMX value out of range dropped (channel index %d, value %d)\n", index, value);
        return;
    }
    enqueue(makeEvent(kControllerEventDmx, index, value, 0));
}

void Stop() {
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        gInput.stopped = true;
        gInput.queue.clear();
        gInput.noteCallback = gInput.controlCallback = gInput.dmxCallback = nullptr;
    }
    stopDmx();
    // Wait for a delivery that is running on another thread to finish.
    { std::lock_guard<std::recursive_mutex> delivering(gDeliveryMutex); }
    std::lock_guard<std::mutex> guard(gFeedback.mutex);
    if (Notebridge* midi = gFeedback.midi) {
        if (midi->SetEventManager) midi->SetEventManager(nullptr);
        // Switches the controllers' feedback LEDs off and closes the ports.
        if (midi->StopMIDI) midi->StopMIDI();
    }
    gFeedback.midi = nullptr;
    gFeedback.looked = true;
}

bool feedbackValueInRange(int32_t value) { return value >= 0 && value <= 2; }

void UpdateCellState(CellState state, CellPlayState playState, CellContent content, CellContentType contentType,
                     controller_event event) {
    if ((event.type != kControllerEventNote && event.type != kControllerEventControl) || event.index < 0 ||
        event.index > kMidiDataMax || event.channel < 0 || event.channel > kMidiChannelAny) {
        reject("Events: feedback for an unknown control dropped (type %d, index %lld, channel %lld)\n", event.type,
               static_cast<long long>(event.index), static_cast<long long>(event.channel));
        return;
    }
    if (!feedbackValueInRange(state) || !feedbackValueInRange(playState) || !feedbackValueInRange(content) ||
        !feedbackValueInRange(contentType)) {
        reject("Events: feedback with an unknown cell state dropped (%d, %d, %d, %d)\n", state, playState, content,
               contentType);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        if (gInput.stopped) return;
    }
    std::lock_guard<std::mutex> guard(gFeedback.mutex);
    Notebridge* midi = midiLocked();
    if (!midi) return;
    if (midi->UpdateCellState) midi->UpdateCellState(event, state, playState, content, contentType);
    if (midi->UpdateFeedback) midi->UpdateFeedback();
}

int initEvents(EffectCommunicator*) {
    // A library loaded again into the same process starts afresh.
    stopDmx();
    {
        std::lock_guard<std::mutex> guard(gInput.mutex);
        gInput.queue.clear();
        gInput.noteCallback = gInput.controlCallback = gInput.dmxCallback = nullptr;
        gInput.stopped = false;
        gInput.overflowReported = false;
    }
    {
        std::lock_guard<std::mutex> guard(gFeedback.mutex);
        gFeedback.midi = nullptr;
        gFeedback.looked = false;
    }
    gRejected.store(0);
    gEventsService.ProcessEvents = &ProcessEvents;
    gEventsService.SetMIDICallback = &SetMIDICallback;
    gEventsService.SetDMXCallback = &SetDMXCallback;
    gEventsService.PostMIDINote = &PostMIDINote;
    gEventsService.PostMIDIControl = &PostMIDIControl;
    gEventsService.PostDMXValue = &PostDMXValue;
    gEventsService.Stop = &Stop;
    gEventsService.UpdateCellState = &UpdateCellState;
    return 0;
}

// Initialised after the MIDI plug-in, whose table it hands its own.
const int32_t kReferences[] = {kServiceMidi, 0};

const ServicePluginDefinition kDefinition = {kServiceEvents, &gEventsService.head, kReferences, &initEvents};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
