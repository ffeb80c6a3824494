#pragma once

// The pictures of the preview strips, the sequence grid and the cue panels
// live in resource files of their own, which a static library drops unless
// something registers them.
namespace PanelResources {

// Registers them once; any later call does nothing.
void init();

}  // namespace PanelResources
