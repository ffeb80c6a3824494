#pragma once

// Texts that TinyXML nests far deeper than a quick look at their markup says,
// each by one of its reading rules, and texts full of '<' that nest shallowly:
// the table both nesting checks (the host's and the Trell-Net plug-in's) are
// tested with. Every deep text builds more than 256 levels; every shallow one
// parses, with `root` as its first element.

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
