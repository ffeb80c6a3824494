#pragma once

#include <cstddef>

// TinyXML parses, prints and frees elements recursively, one call per level;
// our files nest four levels deep, so a file nesting anywhere near this is
// hostile and would only exhaust the stack.
constexpr int kMaxXmlNesting = 256;

// Both XML libraries look each new attribute up among the element's earlier
// ones, so an element takes time growing with the square of its attributes.
// Our own files carry a few dozen on one element at most. Kept small: the
// scan's worst case per file grows with the file's size times this bound.
constexpr int kMaxXmlAttributes = 256;

// What the scan found: the deepest element nesting and the most attributes on
// one element (an end tag's included, which TinyXML-2 reads like a start tag's).
struct XmlExtent {
    int nesting = 0;
    int attributes = 0;
};

// The extent of what TinyXML (version 1, parsing with TIXML_ENCODING_UNKNOWN
// as the host and the Trell-Net plug-in do) and TinyXML-2 (parsing the text as
// a C string, as the shape library and the MIDI feedback readers do) build
// from `text`: `size` bytes, followed in memory by at least four zero bytes,
// zeros inside included. Each library's lexing is followed step by step and
// without recursion, and the larger answer of the two taken, so that neither
// builds more than the scan says; where a parser would stop on an error the
// count may go on (a repeated attribute). Reading stops once the nesting passes
// `nestingAbove` or an element's attributes pass `attributesAbove`; that
// answer is then the bound + 1.
XmlExtent xmlExtent(const char* text, size_t size, int nestingAbove = kMaxXmlNesting,
                    int attributesAbove = kMaxXmlAttributes);

// The nesting alone, read to the end however many attributes an element has.
int xmlNestingDepth(const char* text, size_t size, int stopAbove = kMaxXmlNesting);

// Why the text must not be handed to a parser ("nests elements more than 256
// deep", "has an element with more than 256 attributes"), or null when it may.
const char* xmlBeyondLimits(const char* text, size_t size);
