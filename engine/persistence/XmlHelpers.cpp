/*
 * Holds the helpers the persisters share for TinyXML documents: text-element and attribute
 * conversions with strict integer parsing, checks on list lengths and entry lengths, and loading
 * and saving under a byte limit. Loading first checks that the file is a regular one within
 * maxBytes. It then scans nesting depth and attribute counts, and only after that does TinyXML
 * parse it. Saving writes a hidden temporary file beside the target, syncs it and renames it over
 * the target, so a failed save leaves the old file as it was. Sizes are measured by printing
 * through a counting stream, and a path fragment set for tests makes matching saves fail just
 * before the rename.
 */
#include "persistence/XmlHelpers.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <vector>

#include <tinyxml.h>

#include "core/StringTools.h"
#include "core/Trace.h"
#include "support/FileCopyBeside.h"
#include "support/XmlNesting.h"

namespace {

// Every save reads this and failXmlWritesForTesting sets it; the mutex keeps the two from racing
// on the string.
std::mutex failingWritesMutex;
std::string failingWritesPart;

// True when the test fragment is set and occurs anywhere in the path. An empty fragment matches
// nothing.
bool failsForTesting(const std::string& path) {
    std::lock_guard<std::mutex> guard(failingWritesMutex);
    return !failingWritesPart.empty() && path.find(failingWritesPart) != std::string::npos;
}

// The trailing slash is kept so a name can be appended directly. For example, "a/b.sxml" gives
// "a/", and a path with no slash gives "./".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Returns everything after the last slash. "dir/" gives an empty base, which saveXmlDocument
// refuses.
std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Reads the text of the first child element named name. The element counts as absent when it is
// empty or when it starts with a non-text node. On every false return, out is left untouched.
bool loadStringElement(TiXmlNode* node, const char* name, std::string& out) {
    if (!node || !name) return false;
    TiXmlNode* child = node->FirstChild(name);
    if (!child) return false;
    TiXmlNode* first = child->FirstChild();
    if (!first || !first->ToText()) return false;
    const char* value = first->Value();
    out = value ? value : "";
    return true;
}

// Unlike the attribute helpers, text that is present but not numeric still succeeds as 0. For
// example, "abc" gives true with out set to 0.
bool loadIntElement(TiXmlNode* node, const char* name, int& out) {
    std::string text;
    if (!loadStringElement(node, name, text)) return false;
    int value = 0;
    if (!parseLeadingInt(text.c_str(), value)) value = 0;
    out = value;
    return true;
}

// Any nonzero integer is true, so "2" and "-1" both load as true.
bool loadBoolElement(TiXmlNode* node, const char* name, bool& out) {
    int value = 0;
    if (!loadIntElement(node, name, value)) return false;
    out = value != 0;
    return true;
}

TiXmlElement* createTextElement(const char* name, const std::string& text) {
    TiXmlElement* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text.c_str()));
    return element;
}

// Sixteen bytes hold any 32-bit int in decimal: "-2147483648" is 11 characters plus the
// terminator.
TiXmlElement* createTextElementInt(const char* name, int value) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    return createTextElement(name, buffer);
}

TiXmlElement* createTextElementBool(const char* name, bool flag) { return createTextElementInt(name, flag ? 1 : 0); }

void appendAttributeInt(TiXmlElement* element, const char* name, int value) {
    if (!element) return;
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    element->SetAttribute(name, buffer);
}

// %f prints six decimals and never an exponent. So 0.0000001 is written as "0.000000", and the
// largest double prints about 316 characters, which fits the 512-byte buffer.
void appendAttributeDouble(TiXmlElement* element, const char* name, double value) {
    if (!element) return;
    char buffer[512];
    snprintf(buffer, sizeof buffer, "%f", value);
    element->SetAttribute(name, buffer);
}

void appendAttributeBool(TiXmlElement* element, const char* name, bool flag) {
    appendAttributeInt(element, name, flag ? 1 : 0);
}

void appendAttributeString(TiXmlElement* element, const char* name, const std::string& text) {
    if (!element) return;
    element->SetAttribute(name, text.c_str());
}

// When the element or the attribute is missing, out is left unchanged. An empty value still
// succeeds.
bool loadAttributeString(TiXmlElement* element, const char* name, std::string& out) {
    if (!element) return false;
    const char* value = element->Attribute(name);
    if (!value) return false;
    out = value;
    return true;
}

// Skips leading whitespace, allows one sign and then requires a digit; strtoll reads the rest and
// trailing text is ignored. So " 42px" gives 42, while "px42" and "-" fail.
bool parseLeadingInt(const char* text, int& out) {
    if (!text) return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    const char* sign = p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    // errno is cleared so that an ERANGE left over from an earlier call is not taken as this
    // call's.
    errno = 0;
    char* end = nullptr;
    long long value = strtoll(sign, &end, 10);
    // Values outside int range fail and are not cut down. "3000000000" is refused and out is left
    // untouched.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A missing attribute reaches parseLeadingInt as null, which fails and leaves out untouched.
bool queryIntAttribute(const TiXmlElement* element, const char* name, int& out) {
    if (!element) return false;
    return parseLeadingInt(element->Attribute(name), out);
}

// Only spaces and tabs are skipped, and no sign is accepted, so "-5" fails where strtoull would
// wrap it. "18446744073709551616" fails with ERANGE.
bool parseId(const std::string& text, unsigned long long& out) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = strtoull(p, &end, 10);
    if (errno == ERANGE) return false;
    out = value;
    return true;
}

// Stops counting as soon as the count passes maxItems, so an oversized list is refused after
// maxItems+1 steps. A null list has no items and passes.
bool listWithinBounds(const TiXmlElement* list, const char* item, size_t maxItems, const std::string& path) {
    size_t count = 0;
    for (const TiXmlElement* element = list ? list->FirstChildElement(item) : nullptr; element;
         element = element->NextSiblingElement(item)) {
        if (++count > maxItems) {
            T_StaticSingleton<Trace>::Instance().UserError("File '%s' has more than %zu '%s' elements in '%s'",
                                                           path.c_str(), maxItems, item, list->Value());
            return false;
        }
    }
    return true;
}

// Returns how many entries were too long, whether each was cut through StringTools::cutUtf8 or had
// its element removed. For example, with maxBytes 4, a value "abcdef" counts as one.
size_t fitListEntries(TiXmlElement* list, const char* item, const char* attribute, size_t maxBytes,
                      OverlongEntry overlong, const std::string& path) {
    size_t fitted = 0;
    for (TiXmlElement* element = list ? list->FirstChildElement(item) : nullptr; element;) {
        // The next sibling is taken first because RemoveChild deletes the element it removes.
        TiXmlElement* next = element->NextSiblingElement(item);
        const char* value = element->Attribute(attribute);
        // strnlen stops at maxBytes+1, so a very long value is not read to its end just to learn
        // that it is too long.
        if (value && strnlen(value, maxBytes + 1) > maxBytes) {
            ++fitted;
            if (overlong == OverlongEntry::Cut)
                element->SetAttribute(attribute, StringTools::cutUtf8(value, maxBytes).c_str());
            else
                list->RemoveChild(element);
        }
        element = next;
    }
    // One summary message covers the whole list, not one per entry.
    if (fitted)
        T_StaticSingleton<Trace>::Instance().UserError(
            "File '%s' has %zu '%s' elements whose %s is longer than %zu bytes: %s, the rest is read", path.c_str(),
            fitted, item, attribute, maxBytes,
            overlong == OverlongEntry::Cut ? "cut to fit" : "left out");
    return fitted;
}

// Reads the whole file into memory itself so its size, nesting and attribute count can be checked
// before parsing. No message is logged when the file cannot be opened, is not a regular file or
// fails to parse.
bool loadXmlDocument(TiXmlDocument& document, const std::string& path, long maxBytes) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat status;
    // fstat on the open handle checks the same file that is read, so a directory or device at the
    // path is refused.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        fclose(file);
        return false;
    }
    // The size is checked before the buffer is allocated, so an oversized file is never loaded
    // into memory.
    if (status.st_size > maxBytes) {
        fclose(file);
        T_StaticSingleton<Trace>::Instance().UserError("File '%s' is too large to be read (over %ld bytes)",
                                                       path.c_str(), maxBytes);
        return false;
    }
    // TinyXML steps over a UTF-8 character by the length its lead byte gives,
    // so a lead byte at the very end would carry it past one terminator: the
    // zeros after the text leave it room to stop. It can step over a zero
    // inside the file as well, so the scan reads every byte read.
    const size_t kTerminators = 8;
    std::vector<char> text(static_cast<size_t>(status.st_size) + kTerminators, 0);
    // A short read leaves zeros in the rest of the buffer, and only the bytes actually read are
    // scanned.
    size_t read = fread(text.data(), 1, static_cast<size_t>(status.st_size), file);
    fclose(file);
    const XmlExtent extent = xmlExtent(text.data(), read);
    // The nesting and attribute limits are checked on the raw bytes before TinyXML builds any
    // node.
    if (extent.nesting > kMaxXmlNesting) {
        T_StaticSingleton<Trace>::Instance().UserError("File '%s' nests too deeply to be read", path.c_str());
        return false;
    }
    if (extent.attributes > kMaxXmlAttributes) {
        T_StaticSingleton<Trace>::Instance().UserError("File '%s' has an element with too many attributes to be read",
                                                       path.c_str());
        return false;
    }
    // Clearing first ensures no nodes or error left from an earlier use of the document mix with
    // the new parse.
    document.Clear();
    document.ClearError();
    document.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

// Never writes the target in place. On every failure it logs a message, removes the temporary file
// and returns false.
bool saveXmlDocument(const TiXmlDocument& document, const std::string& path, long maxBytes) {
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    std::string folder = folderOf(path);
    std::string base = baseOf(path);
    if (base.empty()) {
        trace.UserError("Unable to write '%s': no file name", path.c_str());
        return false;
    }
    // Hidden and short, so that folder listings never take it for a file of ours.
    std::string pattern = folder + "." + base.substr(0, 64) + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back(0);
    // mkstemp replaces the six X characters and creates the file exclusively, so it never opens an
    // existing file.
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        trace.UserError("Unable to write '%s': %s", path.c_str(), strerror(errno));
        return false;
    }
    struct stat status;
    mode_t mode = 0644;
    // An existing regular target keeps its permission bits through the rename. A new file gets
    // 0644 exactly, since fchmod ignores the umask.
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) mode = status.st_mode & 07777;
    fchmod(fd, mode);

    FILE* file = fdopen(fd, "w");
    if (!file) {
        int error = errno;
        close(fd);
        unlink(temporary.data());
        trace.UserError("Unable to write '%s': %s", path.c_str(), strerror(error));
        return false;
    }
    bool ok = document.SaveFile(file);
    ok = fflush(file) == 0 && ok;
    ok = !ferror(file) && ok;
    // A failure that left errno at 0 is reported as EIO.
    int error = ok ? 0 : (errno ? errno : EIO);
    // After the flush, ftell gives the bytes written. A file over maxBytes is refused by the same
    // comparison loadXmlDocument makes, so every saved file can be read back at that limit.
    const long written = ftell(file);
    if (ok && written > maxBytes) {
        fclose(file);
        unlink(temporary.data());
        trace.UserError("Unable to write '%s': its %ld bytes are more than the %ld it is read at; the file is left "
                        "as it was",
                        path.c_str(), written, maxBytes);
        return false;
    }
    // The data is synced before the rename so the new name never points at contents that are not
    // yet on disk.
    if (ok && fsync(fileno(file)) != 0) {
        ok = false;
        error = errno;
    }
    // fclose also closes fd. Its error counts only when nothing has failed before it.
    if (fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The test fragment fails the save as a full disk would. The temporary file is then removed
    // and the target is never touched.
    if (ok && failsForTesting(path)) {
        ok = false;
        error = ENOSPC;
    }
    // rename replaces the target in one step; if it fails, the target stays as it was.
    if (ok && rename(temporary.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.data());
        trace.UserError("Unable to write '%s': %s", path.c_str(), strerror(error));
        return false;
    }
    // Makes the rename itself durable.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened or synced does not fail the save, because the file is already
    // in place.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// Any kind of entry counts, a folder included. The result is also false when stat fails for
// another reason, such as permissions.
bool pathExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// keepFileCopyBeside signals failure with an empty name and sets error. Either outcome is logged.
bool keepFileCopy(const std::string& path) {
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    int error = 0;
    const std::string kept = keepFileCopyBeside(path, error);
    if (kept.empty()) {
        trace.UserError("No copy of '%s' could be kept: %s", path.c_str(), strerror(error));
        return false;
    }
    trace.UserLog("'%s' kept as '%s'", path.c_str(), kept.c_str());
    return true;
}

namespace {

// Prints through a stream that only counts, as SaveFile prints to a file.
template <typename Print>
long printedSize(Print print) {
    // The stream has only a write function. It adds each chunk's size to the long the cookie
    // points at and reports every byte as taken.
    cookie_io_functions_t counting = {};
    counting.write = [](void* cookie, const char*, size_t size) -> ssize_t {
        *static_cast<long*>(cookie) += static_cast<long>(size);
        return static_cast<ssize_t>(size);
    };
    long size = 0;
    FILE* file = fopencookie(&size, "w", counting);
    if (!file) return -1;
    // fclose flushes the stream's buffer, so the count is final only after it. A failed print or
    // flush gives -1.
    const bool ok = print(file);
    const bool flushed = fclose(file) == 0;
    return ok && flushed ? size : -1;
}

}  // namespace

// Uses the same SaveFile(FILE*) call that saveXmlDocument uses, so the count matches what it would
// write.
long xmlDocumentSize(const TiXmlDocument& document) {
    return printedSize([&](FILE* file) { return document.SaveFile(file); });
}

// Print is indented for depth and reports no error, so only the final flush can fail.
long xmlElementSize(const TiXmlElement& element, int depth) {
    return printedSize([&](FILE* file) {
        element.Print(file, depth);
        return true;
    });
}

// True only when the file loads within maxBytes and its first element is named root. A null root
// never matches.
bool readableXmlFile(const std::string& path, const char* root, long maxBytes) {
    TiXmlDocument document;
    if (!loadXmlDocument(document, path, maxBytes)) return false;
    TiXmlElement* first = document.FirstChildElement();
    return first && root && strcmp(first->Value(), root) == 0;
}

// Loads without passing a byte limit, so the declaration's default applies. Returns false when the
// file does not load, the root differs or the attribute is absent.
bool rootAttributeLongerThan(const std::string& path, const char* root, const char* attribute, size_t maxBytes) {
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) return false;
    TiXmlElement* first = document.FirstChildElement();
    const char* value = first && root && strcmp(first->Value(), root) == 0 ? first->Attribute(attribute) : nullptr;
    return value && strnlen(value, maxBytes + 1) > maxBytes;
}

// Setting an empty part turns the failing off again.
void failXmlWritesForTesting(const std::string& pathPart) {
    std::lock_guard<std::mutex> guard(failingWritesMutex);
    failingWritesPart = pathPart;
}
