/*
 * Implements a built-in video visual: it is constructed with the internal video type, dispatches
 * itself to visitors and copies itself through clone.
 */
#include "model/InternalVideoFile.h"

#include "model/VisualVisitor.h"

InternalVideoFile::InternalVideoFile(const std::string& name) : VideoFile(VISUAL_TYPE_INTERNAL_VIDEO, name) {}

// A null visitor is ignored.
void InternalVideoFile::acceptVisit(VisualVisitor* visitor) {
    if (visitor) {
        visitor->visit(this);
    }
}

VisualPositionElement* InternalVideoFile::clone() const {
    return new InternalVideoFile(*this);
}
