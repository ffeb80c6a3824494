#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Sequence;
class VisualPositionElement;

// Whether a sequence can still be saved once visuals are added to it, changed
// (moved, resized, their settings edited) or a zone they use takes another
// name: the sequence file has a bounded size, which its writer keeps to and
// its reader checks, and no edit may make a sequence its writer cannot write.
// Measuring
// takes the writer, which sits above the services: the composition root
// installs the measure; without one nothing is refused.
class SequenceRoom {
public:
    typedef std::vector<VisualPositionElement*> Visuals;

    virtual ~SequenceRoom() = default;

    // True when the sequence with the visuals added (each to the layer of its
    // index), and those removed (its own) taken out, is written within the
    // size its reader takes, exactly as the reader counts it.
    virtual bool fits(Sequence& sequence, const Visuals& added, const Visuals& removed) = 0;
    // True when the sequence, whose visuals `made` were changed from their
    // copies `before` (in the same order), is written within that size once
    // each is in the layer of its index.
    virtual bool fitsMade(Sequence& sequence, const Visuals& made, const Visuals& before) = 0;
    // True when the sequence is written within that size with every visual
    // of the zone written under the name given; a sequence with no visual
    // written under the zone's name is not measured.
    virtual bool fitsWithZoneNamed(Sequence& sequence, long long zoneId, const std::string& name) = 0;
    // The most bytes a sequence file may hold.
    virtual long fileLimit() const = 0;

    static void install(const std::shared_ptr<SequenceRoom>& room);
    static std::shared_ptr<SequenceRoom> installed();

    // True when the edit may be made; otherwise says in the log why not and
    // shows the user that the sequence is full.
    static bool admits(Sequence* sequence, const Visuals& added, const Visuals& removed = Visuals());
    // As admits, for the visuals each changed as `change` does to a copy of
    // the visual and its index in `visuals`; nothing is changed here.
    static bool admitsChange(Sequence* sequence, const Visuals& visuals,
                             const std::function<void(VisualPositionElement& copy, size_t index)>& change);
    // As admitsChange, for a change the visuals already show (a drag makes
    // it as it goes): `undo` gives a copy of each visual back as it was.
    static bool admitsMade(Sequence* sequence, const Visuals& visuals,
                           const std::function<void(VisualPositionElement& copy, size_t index)>& undo);
    // As admits, for every sequence written with the zone's visuals under the
    // name given (its new name, or the default zone's once it is removed).
    static bool admitsZoneName(const std::vector<Sequence*>& sequences, long long zoneId, const std::string& name);
};
