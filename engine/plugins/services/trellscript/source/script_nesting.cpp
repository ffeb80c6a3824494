/*
 * Walks a script's text once, keeping the row and column, and counts two things: tokens since the
 * last statement end, and how many type argument lists are open after a word. It stops at the
 * first count past its limit. Comments, whitespace and string literals are skipped whole, so
 * nothing inside them counts. Every token that cannot belong to a type closes all open lists at
 * once.
 */
#include "script_nesting.h"

#include <cctype>
#include <utility>

namespace {

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads the script as the compiler's tokenizer would, as far as the count
// needs: comments and string literals are skipped whole.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text(text) {}

    // Returns true at the first fault, with fault filled in, and false once the text ends without
    // one.
    bool scan(ScriptFault& fault) {
        while (at < text.size()) {
            char c = text[at];
            if (c == '\n' || c == ' ' || c == '\t' || c == '\r') {
                advance(1);
            } else if (startsWith("//")) {
                while (at < text.size() && text[at] != '\n') advance(1);
            } else if (startsWith("/*")) {
                // An unterminated comment runs to the end of the text; advance stops there, so the
                // extra steps past the end do nothing.
                advance(2);
                while (at < text.size() && !startsWith("*/")) advance(1);
                advance(2);
                other();
            } else if (++tokens > kMaxStatementTokens) {
                return report(fault, "A statement longer than " + std::to_string(kMaxStatementTokens) + " tokens");
            } else if (startsWith("\"\"\"")) {
                advance(3);
                while (at < text.size() && !startsWith("\"\"\"")) advance(1);
                advance(3);
                other();
            } else if (c == '"' || c == '\'') {
                advance(1);
                while (at < text.size() && text[at] != c && text[at] != '\n') advance(text[at] == '\\' ? 2 : 1);
                advance(1);
                other();
            } else if (isWordStart(c)) {
                while (at < text.size() && isWordPart(text[at])) advance(1);
                // Only a word makes the next '<' open an argument list.
                afterWord = true;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                while (at < text.size() && (isWordPart(text[at]) || text[at] == '.')) advance(1);
                other();
            } else if (c == '<' && !startsWith("<=") && !startsWith("<<")) {
                if (!afterWord) {
                    other();
                    advance(1);
                    continue;
                }
                // The ninth nested list is the first one refused, reported at the '<' itself since
                // nothing has been advanced past it yet.
                if (++depth > kMaxTypeNesting)
                    return report(fault, "Type arguments nest deeper than " + std::to_string(kMaxTypeNesting) + " levels");
                advance(1);
                afterWord = false;
            } else if (c == '>') {
                // A run of '>' closes that many lists, so with depth 3 a ">>" leaves 1. A run
                // longer than the depth stops at 0. A run followed by '=' is a shift-assignment
                // and closes everything.
                size_t run = 0;
                while (at + run < text.size() && text[at + run] == '>') ++run;
                bool assignment = at + run < text.size() && text[at + run] == '=';
                advance(run + (assignment ? 1 : 0));
                if (assignment) {
                    other();
                } else {
                    depth = run >= static_cast<size_t>(depth) ? 0 : depth - static_cast<int>(run);
                    afterWord = false;
                }
            } else if (startsWith("::") || c == ',' || c == '@' || c == '[' || c == ']' || (c == '&' && !startsWith("&&"))) {
                // These may stand inside a type's argument list.
                advance(startsWith("::") ? 2 : 1);
                // These keep the open lists open but need a new word before the next '<' nests.
                afterWord = false;
            } else {
                // A statement ends, or a block starts or ends, at these; the
                // semicolons of a for loop's head end nothing.
                if (c == '(') ++parentheses;
                if (c == ')' && parentheses > 0) --parentheses;
                // Inside a for loop's parentheses a semicolon does not reset the count. A brace
                // resets both the count and the parentheses, so an unclosed '(' cannot hold the
                // count open past its block.
                if ((c == ';' && parentheses == 0) || c == '{' || c == '}') tokens = 0;
                if (c == '{' || c == '}') parentheses = 0;
                advance(1);
                other();
            }
        }
        return false;
    }

private:
    // The place recorded is where the scan stands, which is the start of the offending token.
    bool report(ScriptFault& fault, std::string message) const {
        fault.row = row;
        fault.col = col;
        fault.message = std::move(message);
        return true;
    }

    // Near the end of the text the compared part is shorter than the prefix, so it does not match.
    bool startsWith(const char* prefix) const { return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0; }

    // Columns count bytes, and a newline starts the next row at column 1.
    void advance(size_t count) {
        for (; count > 0 && at < text.size(); --count, ++at) {
            if (text[at] == '\n') {
                ++row;
                col = 1;
            } else {
                ++col;
            }
        }
    }

    // A token that cannot stand in a type ends every argument list open.
    void other() {
        // Closes every open list: a later '<' after a word starts again at depth 1.
        depth = 0;
        afterWord = false;
    }

    const std::string& text;
    size_t at = 0;
    int row = 1;
    int col = 1;
    int depth = 0;
    bool afterWord = false;
    int tokens = 0;
    int parentheses = 0;
};

}  // namespace

bool FindScriptFault(const std::string& text, ScriptFault& fault) { return Scanner(text).scan(fault); }
