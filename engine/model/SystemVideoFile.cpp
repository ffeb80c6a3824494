/*
 * A file-system video visual: it hands itself to the visitor's SystemVideoFile overload, ignores a
 * null visitor, and clones itself by copy.
 */
#include "model/SystemVideoFile.h"

#include "model/VisualVisitor.h"

SystemVideoFile::SystemVideoFile(const std::string& name) : VideoFile(VISUAL_TYPE_SYSTEM_VIDEO, name) {}

void SystemVideoFile::acceptVisit(VisualVisitor* visitor) {
    if (visitor) {
        visitor->visit(this);
    }
}

VisualPositionElement* SystemVideoFile::clone() const {
    return new SystemVideoFile(*this);
}
