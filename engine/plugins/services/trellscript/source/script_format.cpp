// The script library's internal string formatting (asCString::Format), put
// in place of its own at link time (-Wl,--wrap): the library's formats a text
// longer than 1023 bytes a second time from an argument list it has already
// used up, which reads stray memory and crashes. A script reaches it with a
// long name (a 2 KB function name, deeply nested lambdas whose generated
// names grow with each level, a call with hundreds of arguments in an error
// message), so even a small script could crash the compiler.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// The library's own asCString::Assign(const char*, size_t), which the replacement stores through.
extern "C" void _ZN9asCString6AssignEPKcm(void* self, const char* text, size_t length);

// asCString::Format(const char*, ...): formats into the string and returns its length.
extern "C" size_t __wrap__ZN9asCString6FormatEPKcz(void* self, const char* format, ...) {
    char small[1024];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) length = 0;
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(again);
        _ZN9asCString6AssignEPKcm(self, small, static_cast<size_t>(length));
        return static_cast<size_t>(length);
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    _ZN9asCString6AssignEPKcm(self, large.data(), static_cast<size_t>(length));
    return static_cast<size_t>(length);
}
