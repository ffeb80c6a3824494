#pragma once

// The pictures of the mapping page live in a resource file of their own, which
// a static library drops unless something registers it.
namespace MappingResources {

// Registers them once; any later call does nothing.
void init();

}  // namespace MappingResources
