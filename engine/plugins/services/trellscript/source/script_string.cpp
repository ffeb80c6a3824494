/*
 * Registers the script language's string type as a value type backed by std::string. Its
 * operators, search, edit, formatting and parsing functions are bound to free functions that take
 * the object as their last argument. Every operation that can enlarge a string goes through grow,
 * which charges the expected heap bytes to the script's memory budget before changing the text and
 * settles the difference afterwards; destruct refunds what the string still holds. A refused
 * charge sets a script exception on the active context and leaves the text as it was, so callers
 * return an empty or unchanged string. Numbers are written and read in the C locale. Literals come
 * from one process-wide factory that shares each distinct text among all engines.
 */
#include "script_string.h"

#include <locale.h>

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "script_memory.h"
#include "script_system.h"

using namespace AngelScript;

namespace {

using String = std::string;

const char kOutOfMemory[] = "Out of memory: the script's strings outgrow its memory limit";
const char kOutOfRange[] = "Out of range";

// Outside a running script (no active context) the error is dropped silently, so the caller's
// empty or unchanged result is the only sign of it.
void raise(const char* text) {
    if (asIScriptContext* context = asGetActiveContext()) context->SetException(text);
}

// Heap bytes a string holds; short ones live inside the object itself.
size_t heapBytes(const String& text) {
    // The capacity of a default-constructed string is taken as the inline buffer size. Any
    // capacity above it counts with one extra byte for the terminator; anything at or below it
    // counts as zero.
    static const size_t kInline = String().capacity();
    return text.capacity() > kInline ? text.capacity() + 1 : 0;
}

// Runs a change that leaves text at most length characters long, charging
// its growth to the running script beforehand; refused with a script
// exception (text unchanged) when the script cannot afford it.
template <typename Change>
bool grow(String& text, size_t length, Change&& change) {
    // The full length plus terminator is charged up front, minus what the string already holds;
    // max_size caps the sum so that length + 1 cannot overflow.
    size_t before = heapBytes(text);
    size_t needed = length < text.max_size() ? length + 1 : text.max_size();
    size_t charged = needed > before ? needed - before : 0;
    if (!ChargeScriptStrings(charged)) {
        raise(kOutOfMemory);
        return false;
    }
    // Example: an empty inline string growing to 10 characters is charged 11; if it stays inline,
    // after is 0 and owed is 0, so all 11 are refunded below.
    change();
    // Settle with what the change really took (the library may round up).
    size_t after = heapBytes(text);
    size_t owed = after > before ? after - before : 0;
    // If the library allocated more than was charged, the excess is forced through, since the
    // change has already happened; otherwise the unused part of the advance is returned.
    if (owed > charged)
        ForceChargeScriptStrings(owed - charged);
    else
        RefundScriptStrings(charged - owed);
    // A change that left less heap than before also returns the difference, on top of the refunded
    // advance.
    if (before > after) RefundScriptStrings(before - after);
    return true;
}

// Builds a fresh string under the same budget check; when the charge is refused the result is
// empty and a script exception is pending.
template <typename Build>
String made(size_t length, Build&& build) {
    String text;
    grow(text, length, [&] { build(text); });
    return text;
}

// Numbers as text in the "C" locale, whatever the program's locale says.
locale_t cLocale() {
    // Created once and kept for the process; if newlocale fails it is null and formatting falls
    // back to the thread's current locale.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

int formatC(char* buffer, size_t size, const char* format, ...) {
    // uselocale switches only this thread and returns the previous locale, which is restored after
    // formatting, so other threads keep theirs.
    locale_t saved = cLocale() ? uselocale(cLocale()) : nullptr;
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (saved) uselocale(saved);
    return length;
}

// The text of a formatted value, sized first so that a huge width is charged
// (and refused) before it is made.
template <typename... A>
String formatted(const char* format, A... values) {
    // A null buffer with size 0 makes vsnprintf only count; a result of 0 (empty output) or a
    // negative error gives an empty string without charging anything.
    int length = formatC(nullptr, 0, format, values...);
    if (length <= 0) return String();
    return made(static_cast<size_t>(length), [&](String& text) {
        text.resize(static_cast<size_t>(length));
        // Size + 1 lets vsnprintf write its terminator into the slot std::string keeps after the
        // last character; the same format and values give the measured length again.
        formatC(text.data(), text.size() + 1, format, values...);
    });
}

// %g keeps at most six significant digits, e.g. 3.14159265 becomes "3.14159" and 1e20 becomes
// "1e+20".
String text(double value) { return formatted("%g", value); }
String text(float value) { return formatted("%g", static_cast<double>(value)); }
String text(int64_t value) { return formatted("%" PRId64, value); }
String text(uint64_t value) { return formatted("%" PRIu64, value); }
String text(bool value) { return value ? "true" : "false"; }

// --- behaviours and methods (the object comes last) ---

void constructEmpty(String* memory) { new (memory) String(); }

// The string is constructed empty first, so the destructor has a valid object to refund even if
// the charge for the copy is refused; in that case the string stays empty.
void constructCopy(const String& other, String* memory) {
    String* text = new (memory) String();
    grow(*text, other.size(), [&] { *text = other; });
}

void destruct(String* text) {
    // Refunds exactly what heapBytes counts, which matches the net amount grow charged, before the
    // memory is freed.
    RefundScriptStrings(heapBytes(*text));
    text->~String();
}

String& assign(const String& other, String& self) {
    grow(self, other.size(), [&] { self = other; });
    return self;
}

String& addAssign(const String& other, String& self) {
    // Charged for the combined length; a refusal leaves self unchanged.
    grow(self, self.size() + other.size(), [&] { self += other; });
    return self;
}

bool equals(const String& other, const String& self) { return self == other; }

int compare(const String& other, const String& self) {
    int result = self.compare(other);
    // Collapsed to -1, 0 or 1 because std::string::compare may return any negative or positive
    // value.
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

String add(const String& other, const String& self) {
    return made(self.size() + other.size(), [&](String& text) {
        // Reserving the final size first lets the copy and the append share one allocation, close
        // to the amount charged.
        text.reserve(self.size() + other.size());
        text = self;
        text += other;
    });
}

// Each value is turned into text first and then handled as an ordinary string operand.
template <typename T>
String& assignValue(T value, String& self) {
    return assign(text(value), self);
}

template <typename T>
String& addAssignValue(T value, String& self) {
    return addAssign(text(value), self);
}

template <typename T>
String addValue(T value, const String& self) {
    return add(text(value), self);
}

template <typename T>
String addValueBefore(T value, const String& self) {
    // Swapped operands put the value's text before the string, for value + string in scripts.
    return add(self, text(value));
}

// Clamped to the 32-bit uint the script sees; longer strings report UINT32_MAX.
asUINT length(const String& self) { return static_cast<asUINT>(std::min<size_t>(self.size(), UINT32_MAX)); }

void resize(asUINT length, String& self) {
    // Growing fills the new positions with zero bytes; shrinking charges nothing, since needed
    // stays below what is already held.
    grow(self, length, [&] { self.resize(length); });
}

bool isEmpty(const String& self) { return self.empty(); }

char* charAt(asUINT index, String& self) {
    // An out-of-range index sets a script exception and returns null in place of a reference.
    if (index >= self.size()) {
        raise(kOutOfRange);
        return nullptr;
    }
    return &self[index];
}

String substring(asUINT start, int count, const String& self) {
    // Example: "hello" with start 1 and count 10 is clamped to the 4 remaining bytes and gives
    // "ello". A negative count also runs to the end, and a start at or past the end gives an empty
    // string.
    if (start >= self.size() || count == 0) return String();
    size_t length = std::min<size_t>(count < 0 ? String::npos : static_cast<size_t>(count), self.size() - start);
    return made(length, [&](String& text) { text.assign(self, start, length); });
}

// Not found becomes -1.
int position(size_t found) { return found == String::npos ? -1 : static_cast<int>(found); }

// A start beyond the end finds nothing and yields -1.
int findFirst(const String& sub, asUINT start, const String& self) { return position(self.find(sub, start)); }
int findFirstOf(const String& sub, asUINT start, const String& self) {
    return position(self.find_first_of(sub, start));
}
int findFirstNotOf(const String& sub, asUINT start, const String& self) {
    return position(self.find_first_not_of(sub, start));
}
// A negative start searches from the end.
size_t fromEnd(int start) { return start < 0 ? String::npos : static_cast<size_t>(start); }
// Example: on "banana", findLast("a", -1) searches from the end and gives 5; with start 3 it gives
// 3.
int findLast(const String& sub, int start, const String& self) { return position(self.rfind(sub, fromEnd(start))); }
int findLastOf(const String& sub, int start, const String& self) {
    return position(self.find_last_of(sub, fromEnd(start)));
}
int findLastNotOf(const String& sub, int start, const String& self) {
    return position(self.find_last_not_of(sub, fromEnd(start)));
}

void insert(asUINT at, const String& other, String& self) {
    // A position equal to the length is allowed and appends; only a later position is refused.
    if (at > self.size()) {
        raise(kOutOfRange);
        return;
    }
    grow(self, self.size() + other.size(), [&] { self.insert(at, other); });
}

void erase(asUINT at, int count, String& self) {
    if (at > self.size()) {
        raise(kOutOfRange);
        return;
    }
    // Erasing never needs more memory, so it bypasses the budget; std::string clamps a count that
    // runs past the end.
    self.erase(at, count < 0 ? String::npos : static_cast<size_t>(count));
}

// --- global functions ---

String flags(const String& options) {
    // Flags come out in a fixed order whatever order the options use: "0l" gives "-0", where 'l'
    // means left-justify.
    String out;
    if (options.find('l') != String::npos) out += '-';
    if (options.find('+') != String::npos) out += '+';
    if (options.find(' ') != String::npos) out += ' ';
    if (options.find('0') != String::npos) out += '0';
    return out;
}

// A width or precision the script could not afford is refused before the
// text is even measured (counting out millions of padding bytes takes time).
bool affordable(size_t bytes) {
    // A charge followed at once by a refund only tests whether the bytes would fit; nothing stays
    // charged.
    if (!ChargeScriptStrings(bytes)) {
        raise(kOutOfMemory);
        return false;
    }
    RefundScriptStrings(bytes);
    return true;
}

// Capped at the memory cap so that the value fits the int that a * width or precision takes.
int printfWidth(asUINT width) { return static_cast<int>(std::min<asUINT>(width, kScriptMemoryCap)); }

// "h" and "H" ask for lower- and upper-case hexadecimal, anything else for decimal.
template <typename Integer>
String formatInteger(Integer value, const String& options, asUINT width, const char* decimal) {
    if (!affordable(width)) return String();
    // Example: formatInt(255, "h", 4) builds "%*" PRIx64 and gives "  ff"; with "H" it gives "
    // FF". 'h' is tested first when both are present.
    const char* kind = options.find('h') != String::npos   ? PRIx64
                       : options.find('H') != String::npos ? PRIX64
                                                           : decimal;
    String format = "%" + flags(options) + "*" + kind;
    return formatted(format.c_str(), printfWidth(width), value);
}

String formatInt(int64_t value, const String& options, asUINT width) {
    return formatInteger(value, options, width, PRId64);
}

String formatUInt(uint64_t value, const String& options, asUINT width) {
    return formatInteger(value, options, width, PRIu64);
}

String formatFloat(double value, const String& options, asUINT width, asUINT precision) {
    // Width and precision are probed together, since either one can pad the output.
    if (!affordable(size_t{width} + precision)) return String();
    // Example: formatFloat(3.14159, "", 0, 2) uses "%*.*f" and gives "3.14"; the default precision
    // 0 gives "3". 'e' and 'E' select exponent form, with 'e' tested first.
    const char* kind = options.find('e') != String::npos ? "e" : options.find('E') != String::npos ? "E" : "f";
    String format = "%" + flags(options) + "*.*" + kind;
    return formatted(format.c_str(), printfWidth(width), printfWidth(precision), value);
}

// Decimal or hexadecimal digits after an optional sign; other bases read nothing.
uint64_t parseDigits(const String& text, asUINT base, bool allowSign, bool& negative, asUINT* byteCount) {
    negative = false;
    size_t at = 0;
    uint64_t value = 0;
    // Any base other than 10 or 16 leaves the value at 0 and the byte count at 0.
    if (base == 10 || base == 16) {
        if (allowSign && at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
        for (; at < text.size(); ++at) {
            char c = text[at];
            int digit = c >= '0' && c <= '9'                ? c - '0'
                        : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
            if (digit < 0) break;
            // Example: "-1aZ" in base 16 reads the sign, then 1 and a, stops at Z, and returns 26
            // with negative set and a count of 3. Digits beyond 64 bits wrap around, as unsigned
            // arithmetic does.
            value = value * base + static_cast<uint64_t>(digit);
        }
    }
    if (byteCount) *byteCount = static_cast<asUINT>(std::min<size_t>(at, UINT32_MAX));
    return value;
}

int64_t parseInt(const String& text, asUINT base, asUINT* byteCount) {
    bool negative;
    uint64_t value = parseDigits(text, base, true, negative, byteCount);
    // Negation is done on the unsigned value before the cast, so "-9223372036854775808" gives the
    // smallest int64.
    return static_cast<int64_t>(negative ? 0 - value : value);
}

uint64_t parseUInt(const String& text, asUINT base, asUINT* byteCount) {
    bool negative;
    // No sign is read here, so "-5" stops at once with a count of 0.
    return parseDigits(text, base, false, negative, byteCount);
}

double parseFloat(const String& text, asUINT* byteCount) {
    char* end = nullptr;
    // strtod skips leading white space and also reads forms such as hex floats, inf and nan. The
    // count includes the skipped space, and it is 0 when nothing converts, since end then points
    // at the start.
    double value = cLocale() ? strtod_l(text.c_str(), &end, cLocale()) : std::strtod(text.c_str(), &end);
    if (byteCount) *byteCount = static_cast<asUINT>(end - text.c_str());
    return value;
}

// String literals, shared by every script of the process.
class StringFactory : public asIStringFactory {
public:
    // Each distinct text is stored once as a map key, with a count of its users. The returned
    // pointer points at that key, which stays in place across rehashing because unordered_map
    // never moves its nodes. Literals come through here rather than through grow, so they are not
    // charged to any script.
    const void* GetStringConstant(const char* data, asUINT length) override {
        std::lock_guard<std::mutex> guard(mutex);
        auto [entry, added] = constants.try_emplace(String(data, length), 0);
        ++entry->second;
        return &entry->first;
    }

    // The entry is looked up by value, so any pointer to an equal text releases the same entry. It
    // is erased only when its count reaches zero, and an unknown text reports asERROR.
    int ReleaseStringConstant(const void* constant) override {
        if (!constant) return asERROR;
        std::lock_guard<std::mutex> guard(mutex);
        auto entry = constants.find(*static_cast<const String*>(constant));
        if (entry == constants.end()) return asERROR;
        if (--entry->second == 0) constants.erase(entry);
        return asSUCCESS;
    }

    // Copies the bytes without a terminator; a null data pointer only reports the length, so the
    // caller can size a buffer first.
    int GetRawStringData(const void* constant, char* data, asUINT* length) const override {
        if (!constant) return asERROR;
        const auto* text = static_cast<const String*>(constant);
        if (length) *length = static_cast<asUINT>(text->size());
        if (data) std::memcpy(data, text->data(), text->size());
        return asSUCCESS;
    }

private:
    // Both lookups and updates lock this mutex, since one factory serves every engine of the
    // process.
    std::mutex mutex;
    std::unordered_map<String, int> constants;
};

StringFactory* factory() {
    // Kept for the process: engines may release their literals late.
    static StringFactory* instance = new StringFactory();
    return instance;
}

// Binds declarations to free functions and logs each failed registration with its declaration,
// without stopping the remaining registrations.
struct Registrar {
    asIScriptEngine* engine;

    void check(int result, const char* declaration) {
        // A null context sends the message to standard output as well as the log file.
        if (result < 0) ScriptDumpLogMessage(nullptr, "Error %d registering function or property %s", result, declaration);
    }
    void method(const char* declaration, const asSFuncPtr& function) {
        // asCALL_CDECL_OBJLAST is why every method above takes the string as its last parameter.
        check(engine->RegisterObjectMethod("string", declaration, function, asCALL_CDECL_OBJLAST), declaration);
    }
    void global(const char* declaration, const asSFuncPtr& function) {
        check(engine->RegisterGlobalFunction(declaration, function, asCALL_CDECL), declaration);
    }

    template <typename T>
    void values(const char* type) {
        const std::string name(type);
        method(("string &opAssign(" + name + ")").c_str(), asFUNCTION(assignValue<T>));
        method(("string &opAddAssign(" + name + ")").c_str(), asFUNCTION(addAssignValue<T>));
        method(("string opAdd(" + name + ") const").c_str(), asFUNCTION(addValue<T>));
        method(("string opAdd_r(" + name + ") const").c_str(), asFUNCTION(addValueBefore<T>));
    }
};

}  // namespace

void RegisterScriptString(asIScriptEngine* engine) {
    Registrar r{engine};
    // The type must exist before the factory, behaviours and methods name it; asGetTypeTraits
    // derives the constructor, destructor and copy flags from std::string.
    r.check(engine->RegisterObjectType("string", sizeof(String), asOBJ_VALUE | asGetTypeTraits<String>()), "string");
    r.check(engine->RegisterStringFactory("string", factory()), "string factory");
    r.check(engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(constructEmpty),
                                            asCALL_CDECL_OBJLAST),
            "string()");
    r.check(engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f(const string &in)",
                                            asFUNCTION(constructCopy), asCALL_CDECL_OBJLAST),
            "string(const string &in)");
    // Registering destruct makes each script string refund its heap bytes when the script frees
    // it.
    r.check(engine->RegisterObjectBehaviour("string", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(destruct),
                                            asCALL_CDECL_OBJLAST),
            "~string()");
    r.method("string &opAssign(const string &in)", asFUNCTION(assign));
    r.method("string &opAddAssign(const string &in)", asFUNCTION(addAssign));
    r.method("bool opEquals(const string &in) const", asFUNCTION(equals));
    r.method("int opCmp(const string &in) const", asFUNCTION(compare));
    r.method("string opAdd(const string &in) const", asFUNCTION(add));
    r.method("uint length() const", asFUNCTION(length));
    r.method("void resize(uint)", asFUNCTION(resize));
    r.method("bool isEmpty() const", asFUNCTION(isEmpty));
    // Both index forms share charAt; the const form hands back the same byte, read-only in the
    // script.
    r.method("uint8 &opIndex(uint)", asFUNCTION(charAt));
    r.method("const uint8 &opIndex(uint) const", asFUNCTION(charAt));
    r.values<double>("double");
    r.values<float>("float");
    r.values<int64_t>("int64");
    r.values<uint64_t>("uint64");
    r.values<bool>("bool");
    r.method("string substr(uint start = 0, int count = -1) const", asFUNCTION(substring));
    r.method("int findFirst(const string &in, uint start = 0) const", asFUNCTION(findFirst));
    r.method("int findFirstOf(const string &in, uint start = 0) const", asFUNCTION(findFirstOf));
    r.method("int findFirstNotOf(const string &in, uint start = 0) const", asFUNCTION(findFirstNotOf));
    r.method("int findLast(const string &in, int start = -1) const", asFUNCTION(findLast));
    r.method("int findLastOf(const string &in, int start = -1) const", asFUNCTION(findLastOf));
    r.method("int findLastNotOf(const string &in, int start = -1) const", asFUNCTION(findLastNotOf));
    r.method("void insert(uint pos, const string &in other)", asFUNCTION(insert));
    r.method("void erase(uint pos, int count = -1)", asFUNCTION(erase));
    // Formatting and parsing are global functions rather than string methods, so they use plain
    // asCALL_CDECL.
    r.global("string formatInt(int64 val, const string &in options = \"\", uint width = 0)", asFUNCTION(formatInt));
    r.global("string formatUInt(uint64 val, const string &in options = \"\", uint width = 0)", asFUNCTION(formatUInt));
    r.global("string formatFloat(double val, const string &in options = \"\", uint width = 0, uint precision = 0)",
             asFUNCTION(formatFloat));
    r.global("int64 parseInt(const string &in, uint base = 10, uint &out byteCount = 0)", asFUNCTION(parseInt));
    r.global("uint64 parseUInt(const string &in, uint base = 10, uint &out byteCount = 0)", asFUNCTION(parseUInt));
    r.global("double parseFloat(const string &in, uint &out byteCount = 0)", asFUNCTION(parseFloat));
}
