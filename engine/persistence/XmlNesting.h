#pragma once

#include <cstddef>

// TinyXML parses, prints and frees elements recursively, one call per level;
// our files nest four levels deep, so a file nesting anywhere near this is
// hostile and would only exhaust the stack. The host and the Trell-Net plug-in
// both refuse such files before parsing them.
constexpr int kMaxXmlNesting = 256;

// The deepest element nesting TinyXML (version 1) builds when it parses `text`
// with TIXML_ENCODING_UNKNOWN, as both the host and the plug-in do: `size`
// bytes, followed in memory by at least four zero bytes, zeros inside included.
// It reads the text by TinyXML's own rules, step by step and without
// recursion: where a declaration, an unknown "<?" or "<!" tag, a comment, CDATA,
// a quoted or unquoted attribute value, a text or an end tag ends, the
// multi-byte steps it takes in text once a byte-order mark or a declaration
// made the document UTF-8, and where it gives up. Where the parser would stop on
// an error the count may go on (a repeated attribute), so it is never less than
// what the parser builds. Reading stops once the nesting passes `stopAbove`;
// the answer is then stopAbove + 1.
int xmlNestingDepth(const char* text, size_t size, int stopAbove = kMaxXmlNesting);
