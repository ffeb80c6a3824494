#pragma once

#include <cstdint>

// The compiler recurses once or more for every level of every nesting
// construct (brackets, blocks, statements without braces, chains of
// assignments and of ?:, calls in calls), so a script's size bounds the stack
// its compilation takes, and the time: some nesting costs the compiler time
// that grows with the square of its depth. Patterns are a kilobyte or two;
// this is room for eight times that. Larger files are refused.
constexpr uintmax_t kMaxScriptBytes = 16u * 1024u;

// The shape library beside a script holds a few dozen shapes of a few kilobytes;
// a larger "shapes.xml" is refused before the parser, whose time and memory
// grow with every element, would hold up the script's loading.
constexpr uintmax_t kMaxShapesFileBytes = 4u * 1024u * 1024u;
