#pragma once

// A look over a script's text before the compiler gets it, for what the
// compiler cannot take: its parser tries every type argument list twice (once
// as a scope, once as a type), so a type nested n levels deep costs it 2^n
// passes, and a few hundred bytes of `array<array<...>>` would keep it busy
// for hours.

#include <cstddef>
#include <string>

constexpr int kMaxTypeNesting = 8;

struct NestingFault {
    int row = 0;  // 1-based, as the compiler counts
    int col = 0;
};

// True, with the place of the first argument list past the limit, when type
// arguments nest deeper than kMaxTypeNesting. Counts any word followed by '<'
// as opening one, so a long chain of comparisons of bare names counts too.
bool FindDeepTypeNesting(const std::string& text, NestingFault& fault);
