// The nesting check against the parsers it guards: each input is parsed with
// TinyXML as the host and the Trell-Net plug-in parse their files, and the
// document built must nest no deeper than the check said, also when the check
// stops early at a limit. Inputs are short, so that the parser's recursion on
// them is harmless. The TinyXML-2 readers (shape libraries, MIDI feedback
// files) rely on that library's own depth limit: the same input must not
// build a deeper TinyXML-2 document than that limit either.

#include <tinyxml.h>
#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "persistence/XmlNesting.h"

namespace {

constexpr size_t kLongestInput = 4096;

// Deepest element nesting of a tree, walked without recursion.
template <typename Node, typename FirstChild, typename Next, typename IsElement>
int depthOf(const Node* root, FirstChild firstChild, Next next, IsElement isElement) {
    int deepest = 0;
    std::vector<std::pair<const Node*, int>> pending;
    for (const Node* child = firstChild(root); child; child = next(child)) pending.emplace_back(child, 0);
    while (!pending.empty()) {
        auto [node, above] = pending.back();
        pending.pop_back();
        const int depth = above + (isElement(node) ? 1 : 0);
        if (depth > deepest) deepest = depth;
        for (const Node* child = firstChild(node); child; child = next(child)) pending.emplace_back(child, depth);
    }
    return deepest;
}

[[noreturn]] void fail(const char* what, int built, int checked) {
    fprintf(stderr, "%s: the document nests %d deep, the check said %d\n", what, built, checked);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLongestInput) return 0;
    // As the loaders hand it over: the file's bytes, then zeros.
    std::vector<char> text(data, data + size);
    text.resize(size + 8, 0);

    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UNKNOWN);
    const int built = depthOf<TiXmlNode>(
        &document, [](const TiXmlNode* n) { return n->FirstChild(); },
        [](const TiXmlNode* n) { return n->NextSibling(); }, [](const TiXmlNode* n) { return n->ToElement() != nullptr; });

    const int checked = xmlNestingDepth(text.data(), size, static_cast<int>(size) + 1);
    if (built > checked) fail("TinyXML", built, checked);
    // Stopping at a limit the document passes still tells that it passes.
    if (built > 0) {
        const int limit = built - 1;
        const int stopped = xmlNestingDepth(text.data(), size, limit);
        if (stopped <= limit) fail("TinyXML, check stopping early", built, stopped);
    }

    tinyxml2::XMLDocument other;
    other.Parse(text.data(), size);
    const int built2 = depthOf<tinyxml2::XMLNode>(
        &other, [](const tinyxml2::XMLNode* n) { return n->FirstChild(); },
        [](const tinyxml2::XMLNode* n) { return n->NextSibling(); },
        [](const tinyxml2::XMLNode* n) { return n->ToElement() != nullptr; });
    if (built2 > TINYXML2_MAX_ELEMENT_DEPTH) fail("TinyXML-2", built2, TINYXML2_MAX_ELEMENT_DEPTH);
    return 0;
}
