#pragma once

// A stand-in for the Trell-Net plug-in's 'TRLN' table that records every call
// it gets (one line each, "SaveMapping", "UpdateTrellNetInfo 2", ...) and
// answers from outputs and TrellForce nodes a test sets up. Its entries are
// plain functions over one process-wide instance, guarded by a mutex, so the
// polling and flashing threads may call it while a test reads the record.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "TrellNetServices.h"

class FakeTrellNet {
public:
    struct Output {
        TrellNetInfo info;
        std::string name;
        bool alive = true;
        int divisor = 1;
    };
    struct Node {
        uint32_t id = 0;
        uint32_t groupSize = 1;
        std::vector<uint32_t> widths;  // one per output
        std::vector<uint32_t> formats; // one per group
    };

    static FakeTrellNet& instance();

    // Forgets everything: no outputs, no nodes, no calls.
    void reset();
    // A table whose every entry reaches this instance.
    static TrellNetService table();

    // One output of a node (device id, output number, segment) with a size in
    // LEDs, placed on the canvas when mapped.
    static TrellNetInfo output(uint32_t device, int number, int segment, int width, int height, bool mapped);

    void setOutputs(const std::vector<Output>& list);
    void setNodes(const std::vector<Node>& list);
    void setServerState(int state);
    void setSaveResult(int result);
    void setMappingSize(int width, int height);
    // What UpdateSelectionBlinkCounters answers next, in order; then 0.
    void setBlinkAnswers(const std::vector<int>& answers);
    std::vector<Output> outputs();

    std::vector<std::string> calls();
    // Calls that start with prefix.
    int count(const std::string& prefix);
    bool called(const std::string& call);
    // Position of the first call equal to call, -1 when none.
    int indexOf(const std::string& call);
    void clearCalls();

    std::mutex mutex;
    std::vector<Output> outputList;
    std::vector<Node> nodeList;
    std::vector<std::string> callList;
    std::vector<int> blinkAnswers;
    int serverState = 1;
    int saveResult = 0;
    int mappingWidth = 320;
    int mappingHeight = 240;
    bool running = false;

    void record(const std::string& call) { callList.push_back(call); }
};
