#pragma once

// A look over a script's text before the compiler gets it, for what the
// compiler cannot take. Its parser tries every type argument list twice (once
// as a scope, once as a type), so a type nested n levels deep costs it 2^n
// passes: a few hundred bytes of `array<array<...>>` would keep it busy for
// hours. And it compiles one statement in time that grows with the cube of
// its length (each operator's temporary looks through all the code of the
// statement so far): a few kilobytes of `x + x + ...` take minutes.

#include <string>

constexpr int kMaxTypeNesting = 8;
// Ten times the longest statement of any pattern; the slowest statement of
// this length compiles in under a second.
constexpr int kMaxStatementTokens = 1000;

struct ScriptFault {
    int row = 0;  // 1-based, as the compiler counts
    int col = 0;
    std::string message;
};

// True, with the place and a compiler-style message, when type arguments nest
// deeper than kMaxTypeNesting or a statement is longer than
// kMaxStatementTokens. Any word followed by '<' counts as opening an argument
// list, so a long chain of comparisons of bare names counts too; a statement
// ends at ';' outside parentheses, '{' and '}'.
bool FindScriptFault(const std::string& text, ScriptFault& fault);
