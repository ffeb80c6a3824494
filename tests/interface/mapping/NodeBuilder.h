/*
 * Builds TrellForceNode values for tests from zeroed records, as the Trell-Net service hands them
 * over. Each text is copied into its fixed field with one byte held back, so a long name or
 * description is cut and the field stays zero-terminated. node() sets a fixed manufacturer, adds
 * the given formats, then turns each Group into a TrellForceNodeGroup whose outputs are keyed by
 * list position, apart from each Output's own number.
 */
#pragma once

// TrellForce nodes for the tests, as the Trell-Net service describes them:
// formats by id and description, groups of outputs with their LED counts.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/TrellForceNode.h"

struct NodeBuilder {
    // Every field goes into the output record; there is no height here because output() always
    // sets it to 1.
    struct Output {
        unsigned number, width, state;
        std::string description;
        unsigned peakPower;
    };
    struct Group {
        unsigned format;
        std::vector<Output> outputs;
    };

    static TrellForceNodeFormat format(unsigned id, const std::string& description) {
        TrellNetInterfaceFormatDesciption record{};
        record.formatId = id;
        std::strncpy(record.description, description.c_str(), sizeof record.description - 1);
        return TrellForceNodeFormat(record);
    }

    static TrellForceNodeOutputState output(const Output& output) {
        TrellNetInterfaceOutputState record{};
        record.width = output.width;
        record.height = 1;
        record.state = output.state;
        record.peakPower = output.peakPower;
        // Cut to the record's field, which stays zero-terminated.
        const size_t length = std::min(output.description.size(), sizeof record.stateDescription - 1);
        std::memcpy(record.stateDescription, output.description.data(), length);
        return TrellForceNodeOutputState(output.number, record);
    }

    static TrellForceNode node(unsigned id, const std::string& name, const std::vector<Group>& groups = {},
                               const std::vector<TrellForceNodeFormat>& formats = {}) {
        TrellNetNames names{};
        std::strncpy(names.name, name.c_str(), sizeof names.name - 1);
        std::strncpy(names.manufacturer, "Zandrel", sizeof names.manufacturer - 1);
        TrellNetInterfaceDecription description{};
        description.nodeId = id;
        TrellForceNode node(names, description, TrellNetInterfaceFormat{});
        for (const TrellForceNodeFormat& f : formats) node.addFormat(f);
        for (const Group& g : groups) {
            TrellForceNodeGroup group(g.format);
            // Keys restart at 0 in each group and follow list order, so outputs numbered 2 and 3
            // in one group are still keyed 0 and 1.
            unsigned key = 0;
            for (const Output& o : g.outputs) group.addOutputState(key++, output(o));
            node.addGroup(group);
        }
        return node;
    }
};
