#pragma once

// Registers the pictures of the performance page (cell pen, bank arrows,
// beat lamp, cell menu icons). Every widget that uses one calls it; only the
// first call does anything.
void ensurePerformanceResources();
