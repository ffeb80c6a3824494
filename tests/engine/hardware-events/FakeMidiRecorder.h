/*
 * Records every call the events plug-in makes into a fake 'MIDI' service table, for tests to
 * inspect. install points the table's entries at capture-less lambdas, which convert to plain
 * function pointers and so reach the single recorder only through get(). Each lambda appends under
 * the mutex, and the accessors return copies taken under the same lock. reset empties the lists
 * and forgets the manager but leaves the installed entries in place.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "NotebridgeServices.h"

// What the events plug-in passed on to the fake 'MIDI' table: its entries are
// filled with these recording functions before the events service is used.
struct FakeMidiRecorder {
    // Flattens one UpdateCellState call: the two states, the content and content type, then the
    // event's value, index, type and channel.
    struct CellCall {
        int state, playState, content, contentType;
        int value;
        long long index;
        int type;
        long long channel;
        bool operator==(const CellCall& o) const {
            return state == o.state && playState == o.playState && content == o.content &&
                   contentType == o.contentType && value == o.value && index == o.index && type == o.type &&
                   channel == o.channel;
        }
    };

    // A function-local static, created on first use and shared by every test in the process.
    static FakeMidiRecorder& get() {
        static FakeMidiRecorder recorder;
        return recorder;
    }

    void reset() {
        std::lock_guard<std::mutex> guard(mutex);
        calls.clear();
        cells.clear();
        manager = nullptr;
    }
    // The order of every entry called, by name.
    std::vector<std::string> callNames() {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    std::vector<CellCall> cellCalls() {
        std::lock_guard<std::mutex> guard(mutex);
        return cells;
    }
    EventsService* eventManager() {
        std::lock_guard<std::mutex> guard(mutex);
        return manager;
    }

    static void install(Notebridge* table) {
        table->StartMIDI = [] { get().add("StartMIDI"); };
        // Keeps the table last handed over. A null table is recorded under its own name, which is
        // how a stop shows in callNames.
        table->SetEventManager = [](EventsService* service) {
            FakeMidiRecorder& r = get();
            std::lock_guard<std::mutex> guard(r.mutex);
            r.calls.push_back(service ? "SetEventManager" : "SetEventManager(null)");
            r.manager = service;
        };
        table->StopMIDI = [] { get().add("StopMIDI"); };
        table->UpdateCellState = [](controller_event event, CellState state, CellPlayState playState,
                                    CellContent content, CellContentType contentType) {
            FakeMidiRecorder& r = get();
            std::lock_guard<std::mutex> guard(r.mutex);
            r.calls.push_back("UpdateCellState");
            r.cells.push_back(
                {state, playState, content, contentType, event.value, event.index, event.type, event.channel});
        };
        table->UpdateFeedback = [] { get().add("UpdateFeedback"); };
    }

private:
    void add(const char* name) {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back(name);
    }
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<CellCall> cells;
    EventsService* manager = nullptr;
};

// Lets gtest print a CellCall when an equality expectation on cell calls fails.
inline std::ostream& operator<<(std::ostream& out, const FakeMidiRecorder::CellCall& c) {
    return out << "{state " << c.state << ", play " << c.playState << ", content " << c.content << ", type "
               << c.contentType << ", event value " << c.value << " index " << c.index << " type " << c.type
               << " channel " << c.channel << "}";
}
