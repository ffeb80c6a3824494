#pragma once

// Texts that TinyXML nests far deeper than a quick look at their markup says,
// each by one of its reading rules, and texts full of '<' that nest shallowly:
// the table the readers' scan (the host's and the plug-ins') is tested with.
// Every deep text builds more than 256 levels; every shallow one parses, with
// `root` as its first element. Likewise texts with an element of more than 256
// attributes, and texts that either XML library reads with at most 256 on any
// element, however many attribute-like marks they hold.

#include <string>
#include <vector>

#include "RepeatedText.h"

struct XmlNestingCase {
    const char* name;
    std::string text;
};

inline std::vector<XmlNestingCase> deepXmlDisguises(const std::string& root) {
    const int n = 300;
    const std::string open = "<" + root + " resolution=\"64,32\">";
    const std::string close = repeated("</n>", n) + "</" + root + ">\n";
    const std::string levels = repeated("<n>", n);
    // No encoding named: TinyXML reads the rest as UTF-8, a character at a time
    // as long as its lead byte says.
    const std::string utf8 = "<?xml version=\"1.0\" ?>\n";
    return {
        {"an unknown <? tag ends at its first >, not at ?>", "<?q >" + open + levels + "?>" + close},
        {"a declaration ends at its first > outside a value", "<?xml version=\"1.0\" x>" + open + levels + "?>" + close},
        {"a < before a digit starts no element, its quote opens nothing",
         open + "<1 '>" + levels + "'>" + close},
        {"end tags at the top level are unknown markup", repeated("</n>", n) + open + levels + close},
        {"a UTF-8 character takes the < of a comment", utf8 + open + "\xe2<!--" + levels + "-->" + close},
        {"a UTF-8 character takes the < of a CDATA section", utf8 + open + "\xe2<![CDATA[" + levels + "]]>" + close},
        {"UTF-8 characters take the < of <! tags", utf8 + open + repeated("\xc3<! <n>", n) + close},
        {"a UTF-8 character takes the < of a tag with a quote", utf8 + open + "\xe2<x a=\"" + levels + "\">" + close},
        {"a UTF-8 character in a value takes its closing quote, and the \"/>\" after it",
         utf8 + open + repeated("<n x=\"\xc3\"/>\" >", n) + close},
        {"a byte-order mark makes the text UTF-8", "\xef\xbb\xbf" + open + "\xe2<!--" + levels + "-->" + close},
        {"a UTF-8 character takes a zero byte", utf8 + open + "\xc3" + std::string(1, '\0') + levels + close},
    };
}

inline std::vector<XmlNestingCase> shallowXmlWithManyMarks(const std::string& root) {
    const int n = 2000;
    const std::string open = "<?xml version=\"1.0\" ?>\n<" + root + " resolution=\"64,32\">";
    const std::string close = "</" + root + ">\n";
    const std::string levels = repeated("<n>", n);
    return {
        {"elements in a comment", open + "<!--" + levels + "-->" + close},
        {"elements in a CDATA section", open + "<![CDATA[" + levels + "]]>" + close},
        {"elements in quoted attribute values", open + "<v a=\"" + levels + "\" b='" + levels + "'/>" + close},
        {"elements in unknown tags and processing instructions",
         "<?pi " + repeated("<n ", n) + "?>\n<!DOCTYPE x>\n<" + root + ">" + repeated("<? <n ?><!<n >", n) + close},
        {"siblings, empty and closed", open + repeated("<n/><n a='1' /><n></n>", n) + close},
        {"UTF-8 text and values", open + repeated("<n a=\"\xc3\xa9\">\xe2\x82\xac</n>", n) + close},
        {"escaped elements in text", open + "<t>" + repeated("&lt;n&gt;&#60;n&#x3e;", n) + "</t>" + close},
        {"256 levels", open + repeated("<n>", 255) + repeated("</n>", 255) + close},
    };
}

// ` a0="0" a1="1" ..`, count of them; with a quote of ' or none (unquoted
// values, which only TinyXML version 1 reads).
inline std::string xmlAttributes(int count, const std::string& quote = "\"") {
    std::string text;
    text.reserve(static_cast<size_t>(count) * 16);
    for (int k = 0; k < count; ++k) text += " a" + std::to_string(k) + "=" + quote + std::to_string(k) + quote;
    return text;
}

struct XmlAttributesCase {
    const char* name;
    std::string text;
    int attributes;  // the most on one element of what the libraries build (or read, for an end tag)
};

// Each with an element of more than 256 attributes, by one library's reading.
inline std::vector<XmlAttributesCase> manyXmlAttributes(const std::string& root) {
    const std::string open = "<" + root + " resolution=\"64,32\">";
    const std::string close = "</" + root + ">\n";
    return {
        {"257 on the root", "<?xml version=\"1.0\" ?>\n<" + root + xmlAttributes(257) + ">" + close, 257},
        {"100,000 on the root", "<" + root + xmlAttributes(100000) + "/>\n", 100000},
        {"257 on an element 50 levels deep",
         open + repeated("<n>", 49) + "<n" + xmlAttributes(257, "'") + "/>" + repeated("</n>", 49) + close, 257},
        {"257 with unquoted values", open + "<n" + xmlAttributes(257, "") + "/>" + close, 257},
        {"257 on an end tag, which TinyXML-2 reads as a start tag",
         open + "<n></n" + xmlAttributes(257) + ">" + close, 257},
        {"257 after a <? tag that TinyXML ends at its first >, TinyXML-2 at ?>",
         "<?pi x>y?>" + open + "<n" + xmlAttributes(257) + "/>" + close, 257},
        {"257 after a UTF-8 character that takes the < of a comment",
         "<?xml version=\"1.0\" ?>\n" + open + "\xe2<!--<n" + xmlAttributes(257) + "/>-->" + close, 257},
    };
}

// Each read by both libraries, with root as its first element and at most 256
// attributes on any element.
inline std::vector<XmlAttributesCase> fewXmlAttributesManyMarks(const std::string& root) {
    const std::string open = "<?xml version=\"1.0\" ?>\n<" + root + " resolution=\"64,32\">";
    const std::string close = "</" + root + ">\n";
    const std::string many = "<n" + xmlAttributes(2000) + "/>";
    return {
        {"256 on the root", "<" + root + xmlAttributes(256) + ">" + close, 256},
        {"256 on an element 50 levels deep",
         open + repeated("<n>", 49) + "<n" + xmlAttributes(256, "'") + "/>" + repeated("</n>", 49) + close, 256},
        {"256 on each of many siblings", open + repeated("<n" + xmlAttributes(256) + "/>", 50) + close, 256},
        {"attributes in a comment", open + "<!--" + many + "-->" + close, 1},
        {"attributes in a CDATA section", open + "<![CDATA[" + many + "]]>" + close, 1},
        {"attributes in quoted values",
         open + "<v a=\"" + xmlAttributes(2000, "'") + "\" b='" + xmlAttributes(2000) + "'/>" + close, 2},
        {"attributes in text", open + "<t>" + xmlAttributes(2000) + "</t>" + close, 1},
        {"attributes in a declaration and unknown tags",
         "<?xml version=\"1.0\"" + xmlAttributes(2000) + " ?>\n<!DOCTYPE x" + xmlAttributes(2000) + ">\n<" + root +
             ">" + "<!x" + xmlAttributes(2000) + ">" + close,
         0},
    };
}

// A text that a reader of either library refuses before parsing, with the
// reason its log line gives.
struct XmlRefusedCase {
    const char* name;
    std::string text;
    std::string reason;
};

// The texts of manyXmlAttributes and deepXmlDisguises up to maxBytes long (a
// reader refuses larger ones for their size before it reads them).
inline std::vector<XmlRefusedCase> xmlCasesBeyondLimits(const std::string& root, size_t maxBytes = std::string::npos) {
    std::vector<XmlRefusedCase> cases;
    for (XmlAttributesCase& c : manyXmlAttributes(root))
        if (c.text.size() <= maxBytes)
            cases.push_back({c.name, std::move(c.text), "has an element with more than 256 attributes"});
    for (XmlNestingCase& c : deepXmlDisguises(root))
        if (c.text.size() <= maxBytes) cases.push_back({c.name, std::move(c.text), "nests elements more than 256 deep"});
    return cases;
}
