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

// The largest file of each kind that its reader takes. Each lies above the
// largest file the program writes from anything that reader accepts (the
// counts and name lengths the readers check, the tables of fixed size, the
// written size a sequence is checked for), so that whatever is read can be
// saved and read again; above it the parser's time and memory, which grow
// with every element, would stall the program. Settings and key-mapping
// templates take the general limit.
constexpr long kMaxXmlFileSize = 2L * 1024 * 1024;
constexpr long kMaxProjectFileSize = 4L * 1024 * 1024;
constexpr long kMaxDeviceFileSize = 12L * 1024 * 1024;
constexpr long kMaxSequenceFileSize = 16L * 1024 * 1024;

// Whether list (none counts as empty) holds at most maxItems child elements
// named item. Otherwise a line naming the file at path says which bound it
// passes: a reader refuses such a file whole.
bool listWithinBounds(const TiXmlElement* list, const char* item, size_t maxItems, const std::string& path);

// What a reader does with an entry whose text is longer than the program
// writes: the text is cut at a UTF-8 character boundary, or the entry is left
// out where a shorter text would name something else.
enum class OverlongEntry { Cut, LeftOut };
// Fits each child element named item of list (none counts as empty) whose
// attribute is longer than maxBytes, as overlong says, so that the rest of the
// file is read as it is. One line naming the file at path tells how many
// entries were fitted; their number is returned.
size_t fitListEntries(TiXmlElement* list, const char* item, const char* attribute, size_t maxBytes,
                      OverlongEntry overlong, const std::string& path);

// Reads and parses a file with TinyXML's encoding detection. Files larger than
// maxBytes or nesting too deeply for the recursive parser are refused before
// parsing.
bool loadXmlDocument(TiXmlDocument& document, const std::string& path, long maxBytes = kMaxXmlFileSize);
// Writes the document to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so a reader sees either the old file or
// the new one, never half of one. A failure is logged and leaves the old file;
// so does a text larger than maxBytes, which its reader would refuse.
bool saveXmlDocument(const TiXmlDocument& document, const std::string& path, long maxBytes = kMaxXmlFileSize);
// The bytes saveXmlDocument writes for the document, and for an element that
// lies depth levels into it (its own line's indentation included); -1 when it
// cannot be printed.
long xmlDocumentSize(const TiXmlDocument& document);
long xmlElementSize(const TiXmlElement& element, int depth);
// Whether something (a file, a folder) is there under path.
bool pathExists(const std::string& path);
// Keeps a copy of the file at path beside it, under the first free name of
// "<path>.bak", "<path>.bak2" ... "<path>.bak99", flushed to disk before it
// takes that name; the file itself stays as it is. The copy is logged; false,
// logged, when none could be made.
bool keepFileCopy(const std::string& path);
// Whether path holds an XML document whose first element is named root.
bool readableXmlFile(const std::string& path, const char* root, long maxBytes = kMaxXmlFileSize);
// Whether path holds an XML document whose first element is named root and
// has the attribute longer than maxBytes.
bool rootAttributeLongerThan(const std::string& path, const char* root, const char* attribute, size_t maxBytes);

// Stands for a full or read-only disk, which tests running as root cannot make
// with permissions: while set, every save to a path containing pathPart fails
// as a full disk would, after its temporary file was written. Empty turns it off.
void failXmlWritesForTesting(const std::string& pathPart);
