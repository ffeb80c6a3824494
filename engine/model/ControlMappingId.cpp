#include "model/ControlMappingId.h"

// -1 cast to MappingType is a value none of the three part kinds uses.
ControlMappingId::ControlMappingId() : type(static_cast<MappingType>(-1)) {}

ControlMappingId::ControlMappingId(const ControlMappingIdGroup& group, MappingType type) : group(group), type(type) {}
