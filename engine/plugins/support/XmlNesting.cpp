// Linked into the host's persistence layer and into every plug-in that reads
// XML, so all refuse exactly the same files; it depends on nothing but the C
// library, whose character classes both XML libraries use too (same locale,
// same answers).

#include "support/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Where TinyXML's reading functions hand back a null pointer: parsing ends.
constexpr size_t kEnd = SIZE_MAX;

enum class Encoding { Unknown, Utf8, Legacy };

enum class Markup { Declaration, Comment, CData, Unknown, Element };

// What TinyXML collects of an attribute value: only the start matters (the
// encoding's name), as the C string it becomes.
struct Collected {
    std::string text;
    void add(char c) {
        if (text.size() < 8) text += c;
    }
};

// TinyXML (version 1).
class Reader {
public:
    Reader(const char* text, size_t size) : text(text), size(size) {}

    XmlExtent extent(int nestingAbove, int attributesAbove);

private:
    // The byte TinyXML sees at index i: zeros after the text.
    unsigned char at(size_t i) const { return i < size ? static_cast<unsigned char>(text[i]) : 0; }

    static bool white(unsigned char c) { return isspace(c) || c == '\n' || c == '\r'; }
    // Bytes from 127 up are letters to TinyXML.
    static bool alpha(unsigned char c) { return c < 127 ? isalpha(c) != 0 : true; }
    static bool alnum(unsigned char c) { return c < 127 ? isalnum(c) != 0 : true; }
    // TinyXML lowers a plain (signed) char.
    static int lower(unsigned char c) { return tolower(static_cast<int>(static_cast<char>(c))); }
    // The length TinyXML gives a UTF-8 lead byte; 1 for anything invalid.
    static size_t utf8Length(unsigned char c) { return c < 0xc2 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : c < 0xf5 ? 4 : 1; }

    bool startsWith(size_t p, const char* tag, bool ignoreCase = false) const;
    // Whether a C string starts with tag, ignoring case.
    static bool namedAs(const char* s, const char* tag);
    size_t skipWhite(size_t p) const;
    size_t readName(size_t p) const;
    size_t entity(size_t p, Collected* value) const;
    size_t character(size_t p, Collected* value) const;
    size_t readText(size_t p, const char* endTag, bool trim, Collected* value) const;
    size_t attribute(size_t p, Collected* value) const;
    Markup identify(size_t p) const;
    size_t declaration(size_t p, Collected* encodingName) const;
    size_t nonElement(Markup markup, size_t p, Collected* encodingName) const;
    size_t element(size_t p, int nestingAbove, int attributesAbove);

    const char* text;
    size_t size;
    Encoding encoding = Encoding::Unknown;
    int deepest = 0;
    int most = 0;
    // The names of the elements open, as spans of the text.
    std::vector<std::pair<size_t, size_t>> open;
};

bool Reader::startsWith(size_t p, const char* tag, bool ignoreCase) const {
    if (!at(p)) return false;
    for (; at(p) && *tag; ++p, ++tag) {
        const unsigned char t = static_cast<unsigned char>(*tag);
        if (ignoreCase ? lower(at(p)) != lower(t) : at(p) != t) return false;
    }
    return *tag == 0;
}

bool Reader::namedAs(const char* s, const char* tag) {
    for (; *s && *tag; ++s, ++tag)
        if (lower(static_cast<unsigned char>(*s)) != lower(static_cast<unsigned char>(*tag))) return false;
    return *tag == 0;
}

size_t Reader::skipWhite(size_t p) const {
    if (p == kEnd || !at(p)) return kEnd;
    while (at(p)) {
        // In UTF-8 the byte-order mark and U+FFFE, U+FFFF count as white space.
        if (encoding == Encoding::Utf8 && at(p) == 0xef &&
            ((at(p + 1) == 0xbb && at(p + 2) == 0xbf) || (at(p + 1) == 0xbf && (at(p + 2) == 0xbe || at(p + 2) == 0xbf)))) {
            p += 3;
            continue;
        }
        if (!white(at(p))) break;
        ++p;
    }
    return p;
}

size_t Reader::readName(size_t p) const {
    if (p == kEnd || !at(p) || !(alpha(at(p)) || at(p) == '_')) return kEnd;
    while (at(p) && (alnum(at(p)) || at(p) == '_' || at(p) == '-' || at(p) == '.' || at(p) == ':')) ++p;
    return p;
}

// At a '&': a character reference ends at the first ';' and must be all digits
// back to its '#' (or 'x'), else parsing ends; a named entity is taken whole;
// anything else is the '&' alone, which TinyXML leaves out of the value.
size_t Reader::entity(size_t p, Collected* value) const {
    if (at(p + 1) == '#' && at(p + 2)) {
        const bool hex = at(p + 2) == 'x';
        size_t q = hex ? p + 3 : p + 2;
        if (!at(q)) return kEnd;
        while (at(q) && at(q) != ';') ++q;
        if (!at(q)) return kEnd;
        const size_t delta = q - p;
        unsigned long code = 0;
        unsigned mult = 1;
        for (--q; at(q) != (hex ? 'x' : '#'); --q) {
            const unsigned char c = at(q);
            unsigned digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return kEnd;
            code += mult * digit;
            mult *= hex ? 16 : 10;
        }
        if (value) value->add(static_cast<char>(code));
        return p + delta + 1;
    }
    static const struct {
        const char* name;
        char c;
    } named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& n : named)
        if (startsWith(p, n.name)) {
            if (value) value->add(n.c);
            return p + std::char_traits<char>::length(n.name);
        }
    return p + 1;
}

// One character of a text or attribute value: in UTF-8 as many bytes as the
// lead byte says, whatever they are (a quote or '<' among them is stepped over,
// and so may the end of the text be).
size_t Reader::character(size_t p, Collected* value) const {
    const size_t length = encoding == Encoding::Utf8 ? utf8Length(at(p)) : 1;
    if (length != 1) return p + length;
    if (at(p) == '&') return entity(p, value);
    if (value) value->add(static_cast<char>(at(p)));
    return p + 1;
}

size_t Reader::readText(size_t p, const char* endTag, bool trim, Collected* value) const {
    if (trim) p = skipWhite(p);
    while (p != kEnd && at(p) && !startsWith(p, endTag)) p = trim && white(at(p)) ? p + 1 : character(p, value);
    if (p != kEnd && at(p)) p += std::char_traits<char>::length(endTag);
    return p != kEnd && at(p) ? p : kEnd;
}

// name = "value", 'value' or a bare value up to white space, '/' or '>' (a
// quote in it ends parsing). Answers where the attribute ends.
size_t Reader::attribute(size_t p, Collected* value) const {
    p = skipWhite(p);
    if (p == kEnd || !at(p)) return kEnd;
    p = readName(p);
    if (p == kEnd || !at(p)) return kEnd;
    p = skipWhite(p);
    if (p == kEnd || at(p) != '=') return kEnd;
    p = skipWhite(p + 1);
    if (p == kEnd || !at(p)) return kEnd;
    if (at(p) == '\'') return readText(p + 1, "'", false, value);
    if (at(p) == '"') return readText(p + 1, "\"", false, value);
    while (at(p) && !white(at(p)) && at(p) != '/' && at(p) != '>') {
        if (at(p) == '\'' || at(p) == '"') return kEnd;
        if (value) value->add(static_cast<char>(at(p)));
        ++p;
    }
    return p;
}

// What TinyXML makes of markup at a '<'.
Markup Reader::identify(size_t p) const {
    if (startsWith(p, "<?xml", true)) return Markup::Declaration;
    if (startsWith(p, "<!--")) return Markup::Comment;
    if (startsWith(p, "<![CDATA[")) return Markup::CData;
    if (startsWith(p, "<!")) return Markup::Unknown;
    if (alpha(at(p + 1)) || at(p + 1) == '_') return Markup::Element;
    return Markup::Unknown;
}

// "<?xml" then attributes and other words up to a '>' outside their values.
// The value of the last "encoding" attribute goes to encodingName, if given.
size_t Reader::declaration(size_t p, Collected* encodingName) const {
    p += 5;
    while (p != kEnd && at(p)) {
        if (at(p) == '>') return p + 1;
        p = skipWhite(p);
        if (p == kEnd || !at(p)) break;
        if (startsWith(p, "version", true) || startsWith(p, "standalone", true)) {
            p = attribute(p, nullptr);
        } else if (startsWith(p, "encoding", true)) {
            Collected value;
            p = attribute(p, encodingName ? &value : nullptr);
            if (encodingName) *encodingName = value;
        } else {
            while (at(p) && at(p) != '>' && !white(at(p))) ++p;
        }
    }
    return kEnd;
}

size_t Reader::nonElement(Markup markup, size_t p, Collected* encodingName) const {
    switch (markup) {
    case Markup::Declaration:
        return declaration(p, encodingName);
    case Markup::Comment:
        for (p += 4; at(p) && !startsWith(p, "-->"); ++p) {
        }
        return at(p) ? p + 3 : p;
    case Markup::CData:
        for (p += 9; at(p) && !startsWith(p, "]]>"); ++p) {
        }
        return readText(p, "]]>", false, nullptr);
    case Markup::Unknown:
    case Markup::Element:
        break;
    }
    // Anything else TinyXML does not know ends at the first '>'.
    for (++p; at(p) && at(p) != '>'; ++p) {
    }
    return at(p) == '>' ? p + 1 : p;
}

// From the '<' of an element to just past its end, through every element
// inside it; kEnd where TinyXML would give up.
size_t Reader::element(size_t p, int nestingAbove, int attributesAbove) {
    open.clear();
    bool startTag = true;
    for (;;) {
        if (startTag) {
            startTag = false;
            if (static_cast<int>(open.size()) + 1 > deepest) deepest = static_cast<int>(open.size()) + 1;
            if (deepest > nestingAbove) return kEnd;
            const size_t name = skipWhite(p + 1);
            p = readName(name);
            if (p == kEnd || !at(p)) return kEnd;
            open.emplace_back(name, p - name);
            bool empty = false;
            int attributes = 0;
            for (;;) {
                p = skipWhite(p);
                if (p == kEnd || !at(p)) return kEnd;
                if (at(p) == '/') {
                    if (at(p + 1) != '>') return kEnd;
                    p += 2;
                    empty = true;
                    break;
                }
                if (at(p) == '>') {
                    ++p;
                    break;
                }
                // Counted before it is read: the parser has built it by the
                // time it finds a fault after it.
                if (++attributes > most) most = attributes;
                if (most > attributesAbove) return kEnd;
                p = attribute(p, nullptr);
                if (p == kEnd || !at(p)) return kEnd;
            }
            if (empty) {
                open.pop_back();
                if (open.empty()) return p;
            }
            continue;
        }
        // The content of the innermost open element, one node at a time.
        p = skipWhite(p);
        if (p == kEnd || !at(p)) return kEnd;
        if (at(p) != '<') {
            // A text runs to the next '<' it lands on, not counting the last one.
            p = readText(p, "<", true, nullptr);
            if (p != kEnd) --p;
            continue;
        }
        if (startsWith(p, "</")) {
            // Only the open element's own name may follow, then white space and '>'.
            const auto [name, length] = open.back();
            for (size_t k = 0; k < length; ++k)
                if (at(p + 2 + k) != static_cast<unsigned char>(text[name + k])) return kEnd;
            p = skipWhite(p + 2 + length);
            if (p == kEnd || at(p) != '>') return kEnd;
            ++p;
            open.pop_back();
            if (open.empty()) return p;
            continue;
        }
        const Markup markup = identify(p);
        if (markup == Markup::Element)
            startTag = true;
        else
            p = nonElement(markup, p, nullptr);
    }
}

XmlExtent Reader::extent(int nestingAbove, int attributesAbove) {
    if (!at(0)) return {};
    if (at(0) == 0xef && at(1) == 0xbb && at(2) == 0xbf) encoding = Encoding::Utf8;
    size_t p = skipWhite(0);
    // The document's top level: a text here ends the document without error.
    while (p != kEnd && at(p) == '<') {
        const Markup markup = identify(p);
        if (markup == Markup::Element) {
            p = element(p, nestingAbove, attributesAbove);
            if (deepest > nestingAbove || most > attributesAbove) break;
        } else if (markup == Markup::Declaration && encoding == Encoding::Unknown) {
            // The first declaration tells the encoding of the rest.
            Collected name;
            p = nonElement(markup, p, &name);
            const char* value = name.text.c_str();
            encoding = !*value || namedAs(value, "UTF-8") || namedAs(value, "UTF8") ? Encoding::Utf8
                                                                                     : Encoding::Legacy;
        } else {
            p = nonElement(markup, p, nullptr);
        }
        p = skipWhite(p);
    }
    return {deepest, most};
}

// TinyXML-2, which reads the text as a C string and a byte at a time: "<?"
// opens a declaration up to "?>", "<!" anything but a comment or CDATA up to
// the first '>', a text runs to the next '<', and an end tag is read like a
// start tag, attributes and all. Where it stops (a zero, markup left open, a
// name missing) the reading stops too; a mismatched end tag is not looked
// for, which can only make the count larger.
class Reader2 {
public:
    Reader2(const char* text, size_t size) : text(text), size(size) {}

    XmlExtent extent(int nestingAbove, int attributesAbove);

private:
    unsigned char at(size_t i) const { return i < size ? static_cast<unsigned char>(text[i]) : 0; }
    // Bytes from 128 up are never white space to TinyXML-2, whatever the locale says.
    static bool white(unsigned char c) { return c < 0x80 && isspace(c); }
    static bool nameStart(unsigned char c) { return c >= 128 || isalpha(c) || c == ':' || c == '_'; }
    static bool nameChar(unsigned char c) { return nameStart(c) || isdigit(c) || c == '.' || c == '-'; }

    bool startsWith(size_t p, const char* tag) const {
        for (; *tag; ++p, ++tag)
            if (at(p) != static_cast<unsigned char>(*tag)) return false;
        return true;
    }
    size_t skipWhite(size_t p) const {
        while (white(at(p))) ++p;
        return p;
    }
    // Just past the first endTag from p; kEnd when the text ends first.
    size_t past(size_t p, const char* endTag) const {
        for (; at(p); ++p)
            if (startsWith(p, endTag)) return p + std::char_traits<char>::length(endTag);
        return kEnd;
    }
    size_t name(size_t p) const {
        if (!nameStart(at(p))) return kEnd;
        while (nameChar(at(++p))) {
        }
        return p;
    }

    const char* text;
    size_t size;
};

XmlExtent Reader2::extent(int nestingAbove, int attributesAbove) {
    XmlExtent found;
    size_t p = skipWhite(0);
    if (startsWith(p, "\xef\xbb\xbf")) p += 3;
    int open = 0;
    while (p != kEnd && at(p)) {
        const size_t q = skipWhite(p);
        if (!at(q)) break;
        if (at(q) != '<') {
            p = past(q, "<");
            if (p != kEnd) --p;
            continue;
        }
        if (startsWith(q, "<?")) {
            p = past(q + 2, "?>");
        } else if (startsWith(q, "<!--")) {
            p = past(q + 4, "-->");
        } else if (startsWith(q, "<![CDATA[")) {
            p = past(q + 9, "]]>");
        } else if (startsWith(q, "<!")) {
            p = past(q + 2, ">");
        } else {
            p = skipWhite(q + 1);
            const bool endTag = at(p) == '/';
            p = name(endTag ? p + 1 : p);
            int attributes = 0;
            bool closed = false;
            while (p != kEnd) {
                p = skipWhite(p);
                if (nameStart(at(p))) {
                    if (++attributes > found.attributes) found.attributes = attributes;
                    if (found.attributes > attributesAbove) return found;
                    p = skipWhite(name(p));
                    if (at(p) != '=') return found;
                    p = skipWhite(p + 1);
                    if (at(p) != '"' && at(p) != '\'') return found;
                    const char quote[2] = {static_cast<char>(at(p)), 0};
                    p = past(p + 1, quote);
                } else if (at(p) == '>') {
                    ++p;
                    break;
                } else if (at(p) == '/' && at(p + 1) == '>') {
                    p += 2;
                    closed = true;
                    break;
                } else {
                    return found;
                }
            }
            if (p == kEnd) break;
            if (endTag && !closed) {
                // An end tag at the top level ends the document.
                if (open == 0) break;
                --open;
                continue;
            }
            // "</name/>" is an element of its own, closed at once.
            if (open + 1 > found.nesting) found.nesting = open + 1;
            if (found.nesting > nestingAbove) return found;
            if (!closed) ++open;
        }
    }
    return found;
}

}  // namespace

XmlExtent xmlExtent(const char* text, size_t size, int nestingAbove, int attributesAbove) {
    if (!text) return {};
    const XmlExtent first = Reader(text, size).extent(nestingAbove, attributesAbove);
    if (first.nesting > nestingAbove || first.attributes > attributesAbove) return first;
    const XmlExtent second = Reader2(text, size).extent(nestingAbove, attributesAbove);
    return {std::max(first.nesting, second.nesting), std::max(first.attributes, second.attributes)};
}

int xmlNestingDepth(const char* text, size_t size, int stopAbove) {
    return xmlExtent(text, size, stopAbove, INT_MAX).nesting;
}

const char* xmlBeyondLimits(const char* text, size_t size) {
    const XmlExtent extent = xmlExtent(text, size);
    static_assert(kMaxXmlNesting == 256 && kMaxXmlAttributes == 256, "the texts below name the limits");
    if (extent.nesting > kMaxXmlNesting) return "nests elements more than 256 deep";
    if (extent.attributes > kMaxXmlAttributes) return "has an element with more than 256 attributes";
    return nullptr;
}
