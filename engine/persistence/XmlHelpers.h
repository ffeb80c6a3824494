#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// Small helpers over TinyXML shared by the writers and readers of the user's
// files. Numbers are written as "%d", flags as "0"/"1", doubles as "%f".

// The text of the first child of that name; an element without text reads as
// absent and leaves out as it was.
bool loadStringElement(TiXmlNode* node, const char* name, std::string& out);
// The leading decimal integer of the element's text (no digits give 0); true
// only when the element had text.
bool loadIntElement(TiXmlNode* node, const char* name, int& out);
bool loadBoolElement(TiXmlNode* node, const char* name, bool& out);

// New elements, owned by the caller until linked into a document.
TiXmlElement* createTextElement(const char* name, const std::string& text);
TiXmlElement* createTextElementInt(const char* name, int value);
TiXmlElement* createTextElementBool(const char* name, bool flag);

void appendAttributeInt(TiXmlElement* element, const char* name, int value);
void appendAttributeDouble(TiXmlElement* element, const char* name, double value);
void appendAttributeBool(TiXmlElement* element, const char* name, bool flag);
void appendAttributeString(TiXmlElement* element, const char* name, const std::string& text);
bool loadAttributeString(TiXmlElement* element, const char* name, std::string& out);

// The leading decimal integer of a text, as TinyXML's integer query takes it
// ("12abc" is 12), but a value beyond the int range is refused rather than
// wrapped. False, with out unchanged, when there is no number.
bool parseLeadingInt(const char* text, int& out);
// An integer attribute over a default: out changes only when the attribute is
// present and holds an integer in range.
bool queryIntAttribute(const TiXmlElement* element, const char* name, int& out);
// A 64-bit unsigned decimal id; false for text that is no such number.
bool parseId(const std::string& text, unsigned long long& out);

// The largest file loadXmlDocument reads. The program's biggest files (a
// sequence of thousands of visuals, the names of every node's outputs) stay
// well below it; above it the parser's time and memory, which grow with every
// element, would stall the program.
constexpr long kMaxXmlFileSize = 2L * 1024 * 1024;

// Reads and parses a file with TinyXML's encoding detection. Files that are too
// large or nest too deeply for the recursive parser are refused before parsing.
bool loadXmlDocument(TiXmlDocument& document, const std::string& path);
// Writes the document to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so a reader sees either the old file or
// the new one, never half of one. A failure is logged and leaves the old file.
bool saveXmlDocument(const TiXmlDocument& document, const std::string& path);
// Whether something (a file, a folder) is there under path.
bool pathExists(const std::string& path);
// Keeps a copy of the file at path beside it, under the first free name of
// "<path>.bak", "<path>.bak2" ... "<path>.bak99", flushed to disk before it
// takes that name; the file itself stays as it is. The copy is logged; false,
// logged, when none could be made.
bool keepFileCopy(const std::string& path);
// Whether path holds an XML document whose first element is named root.
bool readableXmlFile(const std::string& path, const char* root);

// Stands for a full or read-only disk, which tests running as root cannot make
// with permissions: while set, every save to a path containing pathPart fails
// as a full disk would, after its temporary file was written. Empty turns it off.
void failXmlWritesForTesting(const std::string& pathPart);
