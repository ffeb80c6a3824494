#pragma once

// The pictures of the sequence grid live in a resource file of their own,
// which a static library drops unless something registers it.
namespace SequenceResources {

// Registers them once; any later call does nothing.
void init();

}  // namespace SequenceResources
