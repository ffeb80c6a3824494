#pragma once

#include <memory>
#include <vector>

class Sequence;
class VisualPositionElement;

// Whether a sequence can still be saved once visuals are added to it (or
// replaced by larger ones): the sequence file has a bounded size, which its
// writer keeps to and its reader checks, and no edit may make a sequence its
// writer cannot write. Measuring
// takes the writer, which sits above the services: the composition root
// installs the measure; without one nothing is refused.
class SequenceRoom {
public:
    typedef std::vector<VisualPositionElement*> Visuals;

    virtual ~SequenceRoom() = default;

    // True when the sequence with the visuals added, and those removed taken
    // out, is written within the size its reader takes.
    virtual bool fits(Sequence& sequence, const Visuals& added, const Visuals& removed) = 0;
    // The most bytes a sequence file may hold.
    virtual long fileLimit() const = 0;

    static void install(const std::shared_ptr<SequenceRoom>& room);
    static std::shared_ptr<SequenceRoom> installed();

    // True when the edit may be made; otherwise says in the log why not and
    // shows the user that the sequence is full.
    static bool admits(Sequence* sequence, const Visuals& added, const Visuals& removed = Visuals());
};
