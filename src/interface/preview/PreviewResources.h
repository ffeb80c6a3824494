#pragma once

// The pictures of the preview widgets live in a resource file of their own,
// which a static library drops unless something registers it.
namespace PreviewResources {

// Registers them once; any later call does nothing.
void init();

}  // namespace PreviewResources
