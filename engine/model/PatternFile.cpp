/*
 * A pattern visual: it is built with the pattern type tag, dispatches itself to a visitor, and
 * clones by copy.
 */
#include "model/PatternFile.h"

#include "model/VisualVisitor.h"

PatternFile::PatternFile(const std::string& scriptName) : VisualPositionElement(VISUAL_TYPE_PATTERN, scriptName) {}

void PatternFile::acceptVisit(VisualVisitor* visitor) {
    // A null visitor is ignored.
    if (visitor) {
        visitor->visit(this);
    }
}

VisualPositionElement* PatternFile::clone() const {
    return new PatternFile(*this);
}
