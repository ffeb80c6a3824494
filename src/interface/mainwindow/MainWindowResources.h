#pragma once

// Registers the pictures of the toolbar's status widgets (the idle activity
// lamp, the microphone). Every user calls it; only the first call does anything.
void ensureMainWindowResources();
