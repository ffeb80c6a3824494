// The scan against the parsers it guards: each input is parsed with TinyXML as
// the host and the Trell-Net plug-in parse their files, and with TinyXML-2 as
// the shape library and MIDI feedback readers do; neither document may nest
// deeper, nor hold an element with more attributes, than the scan said, also
// when the scan stops early at a limit. Inputs are short, so that the parsers'
// recursion on them is harmless.

#include <tinyxml.h>
#include <tinyxml2.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/XmlNesting.h"

namespace {

constexpr size_t kLongestInput = 4096;

// Deepest element nesting and most attributes on one element of a tree,
// walked without recursion.
template <typename Node, typename FirstChild, typename Next, typename Attributes>
XmlExtent extentOf(const Node* root, FirstChild firstChild, Next next, Attributes attributes) {
    XmlExtent found;
    std::vector<std::pair<const Node*, int>> pending;
    for (const Node* child = firstChild(root); child; child = next(child)) pending.emplace_back(child, 0);
    while (!pending.empty()) {
        auto [node, above] = pending.back();
        pending.pop_back();
        const int count = attributes(node);
        const int depth = above + (count >= 0 ? 1 : 0);
        if (depth > found.nesting) found.nesting = depth;
        if (count > found.attributes) found.attributes = count;
        for (const Node* child = firstChild(node); child; child = next(child)) pending.emplace_back(child, depth);
    }
    return found;
}

// The attributes of an element, -1 for any other node.
int attributesOf(const TiXmlNode* node) {
    const TiXmlElement* element = node->ToElement();
    if (!element) return -1;
    int count = 0;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++count;
    return count;
}

int attributesOf(const tinyxml2::XMLNode* node) {
    const tinyxml2::XMLElement* element = node->ToElement();
    if (!element) return -1;
    int count = 0;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++count;
    return count;
}

[[noreturn]] void fail(const char* library, const char* what, int built, int scanned) {
    fprintf(stderr, "%s: the document's %s is %d, the scan said %d\n", library, what, built, scanned);
    abort();
}

// The built extent against the scan's, and the scan stopping just below each
// measure the document reaches must still tell that it passes.
void check(const char* library, const XmlExtent& built, const std::vector<char>& text, size_t size) {
    const XmlExtent scanned = xmlExtent(text.data(), size, INT_MAX - 1, INT_MAX - 1);
    if (built.nesting > scanned.nesting) fail(library, "nesting", built.nesting, scanned.nesting);
    if (built.attributes > scanned.attributes)
        fail(library, "most attributes on an element", built.attributes, scanned.attributes);
    if (built.nesting > 0) {
        const int limit = built.nesting - 1;
        const XmlExtent stopped = xmlExtent(text.data(), size, limit, INT_MAX - 1);
        if (stopped.nesting <= limit) fail(library, "nesting, scan stopping early", built.nesting, stopped.nesting);
        const int alone = xmlNestingDepth(text.data(), size, limit);
        if (alone <= limit) fail(library, "nesting alone, scan stopping early", built.nesting, alone);
    }
    if (built.attributes > 0) {
        const int limit = built.attributes - 1;
        const XmlExtent stopped = xmlExtent(text.data(), size, INT_MAX - 1, limit);
        if (stopped.attributes <= limit)
            fail(library, "most attributes, scan stopping early", built.attributes, stopped.attributes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLongestInput) return 0;
    // As the loaders hand it over: the file's bytes, then zeros.
    std::vector<char> text(data, data + size);
    text.resize(size + 8, 0);

    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UNKNOWN);
    check("TinyXML",
          extentOf<TiXmlNode>(
              &document, [](const TiXmlNode* n) { return n->FirstChild(); },
              [](const TiXmlNode* n) { return n->NextSibling(); }, [](const TiXmlNode* n) { return attributesOf(n); }),
          text, size);

    tinyxml2::XMLDocument other(true, tinyxml2::PRESERVE_WHITESPACE);
    other.Parse(text.data(), size);
    check("TinyXML-2",
          extentOf<tinyxml2::XMLNode>(
              &other, [](const tinyxml2::XMLNode* n) { return n->FirstChild(); },
              [](const tinyxml2::XMLNode* n) { return n->NextSibling(); },
              [](const tinyxml2::XMLNode* n) { return attributesOf(n); }),
          text, size);
    return 0;
}
