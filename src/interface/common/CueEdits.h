#pragma once

#include <vector>

class VisualPositionElement;

// The posts the cue commands share. Cues go to the sequence as fresh copies,
// keeping their ids, so a command's own copies outlive any number of undos.
namespace CueEdits {

// RemoveCues with the ids of the cues.
void remove(const std::vector<const VisualPositionElement*>& cues);
// InsertCues with copies of the cues.
void insert(const std::vector<const VisualPositionElement*>& cues);
// The one cue out, the other in and selected: one change, which the sequence
// takes whole or not at all.
void replace(const VisualPositionElement* out, const VisualPositionElement* in);

}  // namespace CueEdits
