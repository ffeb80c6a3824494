/*
 * Passes the type and name straight to VisualPositionElement and adds no state of its own.
 */
#include "model/VideoFile.h"

VideoFile::VideoFile(VisualPositionElementType type, const std::string& name)
    : VisualPositionElement(type, name) {}
